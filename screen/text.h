// SPDX-License-Identifier: GPL-2.0-or-later
// Small text helpers shared by the dialogs, the game loop and the displays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The key with a-z turned into A-Z; every other code (scan codes too) as it is.
std::uint8_t UpCase(std::uint8_t c);
// The number in decimal, pad characters in front up to width characters (a longer
// number stays whole), as Str(value:width) writes it with blanks.
std::string RightAligned(long value, std::size_t width, char pad = ' ');
