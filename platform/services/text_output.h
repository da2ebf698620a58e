// SPDX-License-Identifier: GPL-2.0-or-later
// Text-mode output: CP437 text at the cursor; UTF-8 on standard output, colours
// through ANSI codes only when it is a terminal (none with NO_COLOR or TERM=dumb).
#pragma once

#include <functional>
#include <string>
#include <string_view>

void TextColor(int color);       // foreground 0..15 for the text that follows
void TextBackground(int color);  // background 0..7 (higher values as their low three bits)
void ClrScr();                   // a terminal is not cleared: the next text starts on a fresh line
void Write(std::string_view cp437);
void WriteLn(std::string_view cp437 = {});  // ends the line (colour reset first on a terminal), flushes

std::string Cp437ToUtf8(std::string_view cp437);

// Where text goes (default: standard output, a terminal when isatty says so).
// Tests capture it here; terminal = true makes the sink get the ANSI codes a terminal would.
void SetTextSink(std::function<void(std::string_view utf8)> sink, bool terminal = false);
// What standard output is to the text: a terminal, and one that takes colour codes.
struct TextTerminal {
  bool terminal = false;
  bool colours = false;
};
// As the host has it now (isatty, NO_COLOR, TERM).
TextTerminal HostTextTerminal();
// From now on standard output is taken for what a recorded run found, so that its replay
// writes the same bytes (until ResetTextOutput).
void TakeTextTerminal(const TextTerminal& recorded);
void ResetTextOutput();  // standard output, light grey on black
