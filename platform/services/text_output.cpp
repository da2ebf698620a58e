// Text-mode output. Bytes 128..255 are code page 437 and leave as UTF-8; the
// colours become ANSI codes only on a terminal.
#include "platform/services/text_output.h"

#include <unistd.h>

#include <array>
#include <cstdio>

#include "platform/graphics/colours.h"

namespace {

// Unicode code points of the CP437 characters 128..255.
constexpr std::array<char16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The palette order (blue before red) against the ANSI order (red before blue).
constexpr std::array<int, 8> kAnsiOf = {0, 4, 2, 6, 1, 5, 3, 7};

// Besides the colours asked for, this holds those last sent, so that ShowColours can leave out
// codes that would change nothing.
struct TextState {
  int foreground = LightGray;
  int background = Black;
  std::function<void(std::string_view)> sink;  // empty: standard output
  bool sinkIsTerminal = false;                 // for a set sink
  bool colourShown = false;                    // colour codes were sent on this line
  int shownForeground = -1, shownBackground = -1;
};

TextState Text;

// A set sink answers by its own flag; otherwise standard output is asked again on each call.
bool ToTerminal() { return Text.sink ? Text.sinkIsTerminal : isatty(STDOUT_FILENO) == 1; }

void Emit(std::string_view utf8) {
  if (Text.sink) {
    Text.sink(utf8);
  } else {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  }
}

// Three bytes are enough, since the table holds 16-bit values: 0x2591 becomes E2 96 91.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// "ESC[<fg>;<bg>m" for the colours in force, when they differ from those shown.
void ShowColours() {
  // With colourShown false the remembered colours don't count, and the code is sent even if they
  // match.
  if (Text.colourShown && Text.shownForeground == Text.foreground && Text.shownBackground == Text.background)
    return;
  int fg = Text.foreground & 15;
  int bg = Text.background & 7;
  // Foregrounds 8..15 take the bright codes from 90 up: 12 has low bits 4, which map to 1, giving
  // 91. Background 1 gives 44.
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

// Off a terminal nothing is sent, so redirected text stays free of escape codes.
void ClrScr() {
  if (!ToTerminal()) return;
  Emit("\x1b[2J\x1b[H");
  if (!Text.sink) std::fflush(stdout);
}

void Write(std::string_view cp437) {
  // Returning before ShowColours keeps an empty line free of colour codes.
  if (cp437.empty()) return;
  if (ToTerminal()) ShowColours();
  Emit(Cp437ToUtf8(cp437));
}

void WriteLn(std::string_view cp437) {
  Write(cp437);
  // The reset goes out before the newline, so that a coloured background does not run on into the
  // next line.
  if (Text.colourShown) Emit("\x1b[0m");
  // The reset dropped the colours, so the next Write on a terminal must send them again.
  Text.colourShown = false;
  Emit("\n");
  if (!Text.sink) std::fflush(stdout);
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (char c : cp437) {
    // Where char is signed, bytes from 128 up are negative; the cast makes them usable as an
    // index. Byte 0xB0 reads entry 0x30, which is U+2591.
    auto byte = static_cast<unsigned char>(c);
    AppendUtf8(out, byte < 0x80 ? char32_t{byte} : char32_t{kCp437High[byte - 0x80u]});
  }
  return out;
}

// The reverse of Cp437ToUtf8 for one character, by a search of the table: U+2591 is found at entry
// 48 and gives 176. A character outside the code page gives -1.
int UnicodeToCp437(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kCp437High.size(); ++i) {
    if (kCp437High[i] == cp) return static_cast<int>(0x80 + i);
  }
  return -1;
}

void SetTextSink(std::function<void(std::string_view utf8)> sink, bool terminal) {
  Text.sink = std::move(sink);
  Text.sinkIsTerminal = terminal;
  // The new sink has seen no colour codes yet, so its first coloured text must bring them.
  Text.colourShown = false;
}

void ResetTextOutput() {
  // Only standard output is buffered here; a sink has already been handed its text.
  if (!Text.sink) std::fflush(stdout);
  Text = TextState{};
}
