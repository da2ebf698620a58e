// SPDX-License-Identifier: GPL-2.0-or-later
// Where text output goes, as the tests and the platform's reset set it, not the game.
#pragma once

#include <functional>
#include <string_view>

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
