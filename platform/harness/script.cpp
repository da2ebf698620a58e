// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/harness/script.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <string_view>
#include <utility>

#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard_feed.h"
#include "platform/devices/mouse_driver_feed.h"
#include "platform/files/whole_file.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/harness/png.h"
#include "platform/runtime/halt.h"
#include "platform/text/cp437.h"
#include "platform/text/printable.h"
#include "platform/world/input_feed.h"

namespace {

// ---- Parsing ---------------------------------------------------------------

constexpr int kBreakCode = -1;

}  // namespace

const std::vector<NamedKey>& NamedKeys() {
  static const std::vector<NamedKey> keys = {
      {"RET", {kKeyEnter}},                {"ESC", {kKeyEscape}},               {"SPACE", {kKeySpace}},
      {"BS", {kKeyBackspace}},             {"TAB", {kKeyTab}},                  {"F1", {0, kScanF1}},
      {"F2", {0, kScanF2}},                {"F3", {0, kScanF3}},                {"F4", {0, kScanF4}},
      {"F5", {0, kScanF5}},                {"F6", {0, kScanF6}},                {"F7", {0, kScanF7}},
      {"F8", {0, kScanF8}},                {"F9", {0, kScanF9}},                {"F10", {0, kScanF10}},
      {"UP", {0, kScanUp}},                {"DOWN", {0, kScanDown}},            {"LEFT", {0, kScanLeft}},
      {"RIGHT", {0, kScanRight}},          {"PGUP", {0, kScanPgUp}},            {"PGDN", {0, kScanPgDn}},
      {"HOME", {0, kScanHome}},            {"END", {0, kScanEnd}},              {"INS", {0, kScanIns}},
      {"DEL", {0, kScanDel}},              {"CTRL-LEFT", {0, kScanCtrlLeft}},   {"CTRL-RIGHT", {0, kScanCtrlRight}},
      {"CTRL-HOME", {0, kScanCtrlHome}},   {"CTRL-END", {0, kScanCtrlEnd}},     {"CTRL-PGUP", {0, kScanCtrlPgUp}},
      {"CTRL-PGDN", {0, kScanCtrlPgDn}},   {"CTRL-BREAK", {kBreakCode}},
  };
  return keys;
}

namespace {

// Splits UTF-8 into code points; false on a malformed sequence.
bool DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
  for (std::size_t i = 0; i < text.size();) {
    const cp437::Utf8Sequence seq = cp437::ReadUtf8(text.substr(i));
    if (!seq.Valid()) return false;
    out.push_back(seq.cp);
    i += seq.length;
  }
  return true;
}

// The buffer code of the key that types code point cp, or -1 if no key types it.
// A code below 32 or 127 may also be named by the picture it shows (☺, §, ⌂).
int CharacterCode(char32_t cp) {
  int code = cp437::FromUnicode(cp);
  if (code < 0) code = cp437::FromGlyph(cp);
  return code >= 1 && code <= 255 ? code : -1;  // 0 would read as the start of an extended key
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

template <typename Number>
bool ParseInteger(std::string_view text, Number& value) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

int ButtonBit(std::string_view name) {
  if (name == "left") return 0;
  if (name == "right") return 1;
  if (name == "middle") return 2;
  return -1;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Parses one command line; false with message set when it cannot be parsed.
bool ParseLine(std::string_view line, ScriptLine& out, std::string& message) {
  const std::vector<std::string_view> words = Words(line);
  const std::string_view command = words[0];
  const std::size_t args = words.size() - 1;

  if (command == "wait") {
    out.kind = ScriptLine::Kind::Wait;
    if (args != 1 || !ParseInteger(words[1], out.ms) || out.ms < 0) {
      message = "wait needs one number of milliseconds";
      return false;
    }
    return true;
  }
  if (command == "key") {
    out.kind = ScriptLine::Kind::Keys;
    if (args == 0) {
      message = "key needs at least one key name";
      return false;
    }
    for (std::size_t i = 1; i < words.size(); ++i) {
      std::vector<int> codes = KeyNameCodes(std::string(words[i]));
      if (codes.empty()) {
        message = "unknown key " + Quoted(words[i]);
        return false;
      }
      out.keys.push_back(std::move(codes));
    }
    return true;
  }
  if (command == "type") {
    out.kind = ScriptLine::Kind::Type;
    // The text is the rest of the line after the one blank that follows the command.
    const std::string_view text = line.size() > 5 ? line.substr(5) : std::string_view();
    std::vector<char32_t> points;
    if (text.empty()) {
      message = "type needs a text";
      return false;
    }
    if (!DecodeUtf8(text, points)) {
      message = "type: the text is not valid UTF-8";
      return false;
    }
    for (char32_t cp : points) {
      const int code = CharacterCode(cp);
      if (code < 0) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
        message = std::string("type: no key types the character ") + hex;
        return false;
      }
      out.keys.push_back({code});
    }
    return true;
  }
  if (command == "mouse") {
    const std::string_view action = args >= 1 ? words[1] : std::string_view();
    if (action == "move") {
      out.kind = ScriptLine::Kind::MouseMove;
      if (args != 3 || !ParseInteger(words[2], out.dx) || !ParseInteger(words[3], out.dy)) {
        message = "mouse move needs two whole numbers DX DY";
        return false;
      }
      return true;
    }
    if (action == "down" || action == "up" || action == "click") {
      out.kind = action == "down" ? ScriptLine::Kind::MouseDown
                 : action == "up" ? ScriptLine::Kind::MouseUp
                                  : ScriptLine::Kind::MouseClick;
      out.button = args == 2 ? ButtonBit(words[2]) : -1;
      if (out.button < 0) {
        message = "mouse " + std::string(action) + " needs one button: left, right or middle";
        return false;
      }
      return true;
    }
    message = "mouse needs move, down, up or click";
    return false;
  }
  if (command == "shot" || command == "dump") {
    out.kind = command == "shot" ? ScriptLine::Kind::Shot : ScriptLine::Kind::Dump;
    if (args != 1) {
      message = std::string(command) + " needs one file name";
      return false;
    }
    out.file = std::string(words[1]);
    return true;
  }
  message = "unknown command " + Quoted(command);
  return false;
}

// ---- Running ---------------------------------------------------------------

struct ScriptState {
  std::vector<ScriptLine> lines;
  std::string shots = ".";  // the folder that shots and dumps go into
  std::size_t next = 0;  // the first line that has not run
  // The lines after a wait are held back until this time (ms on the run's clock).
  double holdUntil = std::numeric_limits<double>::lowest();
  // When everything was first seen used up; the run ends at a later look.
  double usedUpAt = -1.0;
  // When the last line ran.
  double finishedAt = -1.0;
  // Keys or clicks of the script were still waiting at the last look.
  bool inputPending = false;
  bool active = false;
  bool running = false;  // a shot or dump must not step the script again
};

ScriptState script;
std::function<std::string()> dumpWriter;

std::string OutputPath(const std::string& file) { return script.shots + "/" + file; }

// The screen a shot shows. While the graphics screen is closed (before graphics
// start-up, or back in text mode) it is the blank screen, at the adapter's size.
bool WriteShot(const std::string& path) {
  if (GraphicsOpen()) return WritePng(path, ScreenWidth(), ScreenHeight(), ScreenPixels());
  const int width = 640;
  const int height = DetectedAdapter() == Adapter::CGA ? 200 : DetectedAdapter() == Adapter::EGA ? 350 : 480;
  return WritePng(path, width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0));
}

void PushKeyCodes(const std::vector<int>& codes) {
  if (codes.size() == 1 && codes[0] == kBreakCode) {
    SignalBreak();
  } else if (codes.size() == 2) {
    PushExtendedKey(static_cast<std::uint8_t>(codes[1]));
  } else if (codes.size() == 1) {
    PushKey(static_cast<std::uint8_t>(codes[0]));
  }
}

void RunLine(const ScriptLine& line, double now) {
  switch (line.kind) {
    case ScriptLine::Kind::Wait:
      script.holdUntil = now + static_cast<double>(line.ms);
      break;
    case ScriptLine::Kind::Keys:
    case ScriptLine::Kind::Type:
      for (const std::vector<int>& codes : line.keys) PushKeyCodes(codes);
      break;
    case ScriptLine::Kind::MouseMove:
      MouseDriverMove(line.dx, line.dy);
      break;
    case ScriptLine::Kind::MouseDown:
      MouseDriverButton(line.button, true);
      break;
    case ScriptLine::Kind::MouseUp:
      MouseDriverButton(line.button, false);
      break;
    case ScriptLine::Kind::MouseClick:
      MouseDriverClick(line.button);
      break;
    case ScriptLine::Kind::Shot:
      if (!WriteShot(OutputPath(line.file)))
        std::fprintf(stderr, "prallino: script line %d: cannot write %s\n", line.lineNumber,
                     Printable(OutputPath(line.file)).c_str());
      break;
    case ScriptLine::Kind::Dump:
      if (!dumpWriter) {
        std::fprintf(stderr, "prallino: script line %d: nothing to dump\n", line.lineNumber);
      } else if (!WriteWholeFile(OutputPath(line.file), dumpWriter() + "\n")) {
        std::fprintf(stderr, "prallino: script line %d: cannot write %s\n", line.lineNumber,
                     Printable(OutputPath(line.file)).c_str());
      }
      break;
  }
}

}  // namespace

std::vector<int> KeyNameCodes(const std::string& name) {
  for (const NamedKey& key : NamedKeys())
    if (key.name == name) return key.codes;
  std::vector<char32_t> points;
  if (DecodeUtf8(name, points) && points.size() == 1) {
    const int code = CharacterCode(points[0]);
    if (code >= 0) return {code};
  }
  return {};
}

std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, const std::string& fileName,
                                                   std::string& error) {
  std::vector<ScriptLine> lines;
  std::size_t pos = 0;
  int lineNumber = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // a file with CR LF line ends

    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    if (first == line.size() || line[first] == '#') continue;

    ScriptLine parsed;
    parsed.lineNumber = lineNumber;
    std::string message;
    if (!ParseLine(line.substr(first), parsed, message)) {
      error = Printable(fileName + ":" + std::to_string(lineNumber) + ": " + message);
      return std::nullopt;
    }
    lines.push_back(std::move(parsed));
  }
  return lines;
}

void StartScript(std::vector<ScriptLine> lines, std::string shotsFolder) {
  script = ScriptState{};
  script.lines = std::move(lines);
  script.shots = std::move(shotsFolder);
  script.active = true;
  SetInputHook(RunScript);
}

bool ScriptActive() { return script.active; }

void RunScript(double now) {
  if (!script.active || script.running) return;
  // Everything has run: the run ends at the next look once the keys, the clicks
  // and the last wait are used up. When the program itself has just used up the
  // last keys, the looks of that same instant (draining the buffer right after
  // the last key) do not end it, so a script ending in a key lets the program act
  // on that key. A click that the program has not taken a second after the last
  // line (it does not read the mouse) counts as used up, so such a run still ends.
  // So do keys the program has not read a second after the last line while a
  // button is held: it is waiting for a release that no line will bring.
  if (script.next == script.lines.size()) {
    if (script.finishedAt < 0) script.finishedAt = now;
    const bool lateLook = now - script.finishedAt >= 1000.0;
    const bool clicksUsedUp = !MouseDriverClicksPending() || lateLook;
    const bool keysUsedUp = KeyBufferEmpty() || (MouseDriverButtonsHeld() && lateLook);
    if (now >= script.holdUntil && keysUsedUp && clicksUsedUp) {
      if (script.inputPending) {
        script.inputPending = false;
        script.usedUpAt = now;
      }
      if (script.usedUpAt < 0 || now - script.usedUpAt >= 1.0) throw ScriptEnded{};
    } else {
      script.inputPending = !KeyBufferEmpty() || MouseDriverClicksPending();
      script.usedUpAt = -1.0;
    }
    return;
  }
  script.running = true;
  struct Done {
    ~Done() { script.running = false; }
  } done;
  while (script.next < script.lines.size() && now >= script.holdUntil) {
    const ScriptLine& line = script.lines[script.next++];
    RunLine(line, now);
  }
  if (script.next == script.lines.size()) {
    script.inputPending = !KeyBufferEmpty() || MouseDriverClicksPending();
  }
}

double NextScriptTime() {
  if (!script.active) return -1.0;
  // After the last line: the end of its wait, when the run may end.
  if (script.next == script.lines.size()) return script.holdUntil;
  return script.holdUntil < 0 ? 0.0 : script.holdUntil;
}

void StopScript() {
  script = ScriptState{};
  SetInputHook(nullptr);
}

void SetDumpWriter(std::function<std::string()> writer) { dumpWriter = std::move(writer); }
