// SPDX-License-Identifier: GPL-2.0-or-later
// The BIOS-like keyboard buffer: ordinary keys are their CP437 code, extended
// keys are 0 followed by the PC scan code. A pending Ctrl-Break (world/input_feed.h)
// counts as a waiting key, as the break entry in the PC's own buffer does.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes the buffer holds; a key that does not fit is dropped (the PC beeps).
inline constexpr std::size_t kKeyBufferBytes = 64;

bool KeyPressed();          // a key (or the second half of an extended key) waits; never blocks
std::uint8_t ReadKey();     // blocks until a key is there; after a break, ends the program with 255
