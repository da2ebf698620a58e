// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the script parser and the option parser with arbitrary bytes: as the text
// of a script file, and split at NUL bytes into command-line arguments. Neither may
// crash or overflow; every refusal is one line of printable text; every script line
// that parses holds codes a key can put into the buffer, and its moves keep the
// pointer on the screen.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices/mouse_driver.h"
#include "platform/devices/mouse_driver_feed.h"
#include "platform/harness/script.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "platform/text/printable.h"

namespace {

PlatformOptions Headless() {
  PlatformOptions options;
  options.headless = true;
  return options;
}

void Check(bool ok, const char* what, const std::string& detail) {
  if (ok) return;
  std::fprintf(stderr, "script_options_fuzz: %s: %s\n", what, Printable(detail).c_str());
  std::abort();
}

// One line, nothing a terminal would act on: no control byte, no C1 control in UTF-8.
bool IsOneLine(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return false;
  }
  return true;
}

void CheckRefusal(const std::string& error) {
  Check(!error.empty(), "a refusal without a message", error);
  Check(IsOneLine(error), "a message that is not one printable line", error);
  Check(Printable(error) == error, "a message that escapes again differently", error);
}

bool ValidKey(const std::vector<int>& codes) {
  if (codes.size() == 1) return codes[0] == -1 || (codes[0] >= 1 && codes[0] <= 255);  // -1: CTRL-BREAK
  return codes.size() == 2 && codes[0] == 0 && codes[1] >= 1 && codes[1] <= 255;
}

void FuzzScript(const std::string& text) {
  std::string error;
  const std::optional<std::vector<ScriptLine>> lines = ParseScript(text, "fuzz.txt", error);
  if (!lines) {
    CheckRefusal(error);
    Check(error.rfind("fuzz.txt:", 0) == 0, "a message that does not name the file", error);
    return;
  }
  bool reset = false;
  for (const ScriptLine& line : *lines) {
    switch (line.kind) {
      case ScriptLine::Kind::Keys:
      case ScriptLine::Kind::Type:
        Check(!line.keys.empty(), "a key line without keys", text);
        for (const std::vector<int>& codes : line.keys) Check(ValidKey(codes), "a key no keyboard gives", text);
        break;
      case ScriptLine::Kind::Wait:
        Check(line.ms >= 0, "a negative wait", text);
        break;
      case ScriptLine::Kind::MouseMove: {
        // The driver afresh, its pointer at the centre of a closed screen (640 x 480).
        if (!reset) ResetPlatform(Headless());
        reset = true;
        MouseDriverMove(line.dx, line.dy);
        MouseRegistersType regs;
        regs.AX = 3;
        MouseDriverCall(regs);
        Check(regs.CX < 640 && regs.DX < 480, "a pointer off the screen", text);
        break;
      }
      case ScriptLine::Kind::MouseDown:
      case ScriptLine::Kind::MouseUp:
      case ScriptLine::Kind::MouseClick:
        Check(line.button >= 0 && line.button <= 2, "a button the mouse does not have", text);
        break;
      case ScriptLine::Kind::Shot:
      case ScriptLine::Kind::Dump:
        Check(!line.file.empty(), "a shot or dump without a file", text);
        break;
    }
  }
}

void FuzzOptions(const std::string& text) {
  std::vector<std::string> args;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\0') {
      if (i > start || i < text.size()) args.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  std::string error;
  const std::optional<PlatformOptions> options = ParseOptions(args, error);
  if (!options) {
    CheckRefusal(error);
    return;
  }
  Check(options->ticksPerSecond >= 1 && options->ticksPerSecond <= 100000, "a pace out of range", text);
  Check(options->heapLimit == -1 || options->heapLimit >= 1, "an empty heap", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  FuzzScript(text);
  FuzzOptions(text);
  // Escaping is safe on any bytes and settled after one pass.
  const std::string printable = Printable(text);
  Check(IsOneLine(printable) && Printable(printable) == printable, "escaping that leaves controls", text);
  return 0;
}
