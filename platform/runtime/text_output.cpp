// SPDX-License-Identifier: GPL-2.0-or-later
// Text-mode output. Bytes 128..255 are code page 437 and leave as UTF-8; the
// colours become ANSI codes only on a terminal that wants them. The user's
// terminal is never cleared: a cleared screen becomes a fresh line.
#include "platform/runtime/text_output.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/graphics/colours.h"
#include "platform/runtime/text_output_feed.h"
#include "platform/text/cp437.h"

namespace {

// The palette order (blue before red) against the ANSI order (red before blue).
constexpr std::array<int, 8> kAnsiOf = {0, 4, 2, 6, 1, 5, 3, 7};

struct TextState {
  int foreground = LightGray;
  int background = Black;
  std::function<void(std::string_view)> sink;  // empty: standard output
  bool sinkIsTerminal = false;                 // for a set sink
  std::optional<TextTerminal> taken;           // standard output as a recorded run found it
  bool colourShown = false;                    // colour codes were sent on this line
  bool freshLine = false;                      // the next text starts on a line of its own
  int shownForeground = -1, shownBackground = -1;
};

TextState Text;

// A terminal shows colours unless NO_COLOR is set (to anything but nothing) or it is a dumb one.
bool EnvironmentWantsColours() {
  const char* noColour = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  return (noColour == nullptr || *noColour == '\0') && (term == nullptr || std::strcmp(term, "dumb") != 0);
}

bool ToTerminal() {
  if (Text.sink) return Text.sinkIsTerminal;
  return Text.taken ? Text.taken->terminal : isatty(STDOUT_FILENO) == 1;
}

bool Colours() {
  if (!ToTerminal()) return false;
  if (!Text.sink && Text.taken) return Text.taken->colours;
  return EnvironmentWantsColours();
}

void Emit(std::string_view utf8) {
  if (Text.sink) {
    Text.sink(utf8);
  } else {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  }
}

// "ESC[<fg>;<bg>m" for the colours in force, when they differ from those shown.
void ShowColours() {
  if (Text.colourShown && Text.shownForeground == Text.foreground && Text.shownBackground == Text.background)
    return;
  int fg = Text.foreground & 15;
  int bg = Text.background & 7;
  int fgCode = (fg < 8 ? 30 : 90) + kAnsiOf[static_cast<std::size_t>(fg & 7)];
  int bgCode = 40 + kAnsiOf[static_cast<std::size_t>(bg)];
  Emit("\x1b[" + std::to_string(fgCode) + ";" + std::to_string(bgCode) + "m");
  Text.colourShown = true;
  Text.shownForeground = Text.foreground;
  Text.shownBackground = Text.background;
}

}  // namespace

void TextColor(int color) { Text.foreground = color; }

void TextBackground(int color) { Text.background = color; }

void ClrScr() { Text.freshLine = ToTerminal(); }

void Write(std::string_view cp437) {
  if (cp437.empty()) return;
  if (Text.freshLine) Emit("\n");
  Text.freshLine = false;
  if (Colours()) ShowColours();
  Emit(Cp437ToUtf8(cp437));
}

void WriteLn(std::string_view cp437) {
  Write(cp437);
  Text.freshLine = false;  // an empty line is a fresh line of its own
  if (Text.colourShown) Emit("\x1b[0m");
  Text.colourShown = false;
  Emit("\n");
  if (!Text.sink) std::fflush(stdout);
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    cp437::AppendUtf8(out, cp437::ToUnicode(static_cast<std::uint8_t>(c)));
  }
  return out;
}

void SetTextSink(std::function<void(std::string_view utf8)> sink, bool terminal) {
  Text.sink = std::move(sink);
  Text.sinkIsTerminal = terminal;
  Text.colourShown = false;
  Text.freshLine = false;
}

TextTerminal HostTextTerminal() {
  const bool terminal = isatty(STDOUT_FILENO) == 1;
  return TextTerminal{terminal, terminal && EnvironmentWantsColours()};
}

void TakeTextTerminal(const TextTerminal& recorded) { Text.taken = recorded; }

void ResetTextOutput() {
  if (!Text.sink) std::fflush(stdout);
  Text = TextState{};
}
