// SPDX-License-Identifier: GPL-2.0-or-later
// The 16 palette numbers, on the graphics screen and in text mode alike.
#pragma once

enum Colour : int {
  Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, LightGray = 7,
  DarkGray = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11, LightRed = 12, LightMagenta = 13,
  Yellow = 14, White = 15
};
