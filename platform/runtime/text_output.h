// SPDX-License-Identifier: GPL-2.0-or-later
// Text-mode output: CP437 text at the cursor; UTF-8 on standard output, colours
// through ANSI codes only when it is a terminal (none with NO_COLOR or TERM=dumb).
#pragma once

#include <string>
#include <string_view>

void TextColor(int color);       // foreground 0..15 for the text that follows
void TextBackground(int color);  // background 0..7 (higher values as their low three bits)
void ClrScr();                   // a terminal is not cleared: the next text starts on a fresh line
void Write(std::string_view cp437);
void WriteLn(std::string_view cp437 = {});  // ends the line (colour reset first on a terminal), flushes

std::string Cp437ToUtf8(std::string_view cp437);
