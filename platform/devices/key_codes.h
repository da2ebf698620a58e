// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard's codes. An ordinary key puts one code into the keyboard buffer;
// an extended key puts 0 and then its PC scan code. Code that reads a key as one
// byte sees an extended key as its scan code alone, which some ordinary keys
// share: Up is 'H', Down 'P', Left 'K', Right 'M', PgUp 'I', PgDn 'Q', F1 ';'.
#pragma once

#include <cstdint>

// Ordinary keys: the code itself.
inline constexpr std::uint8_t kKeyBackspace = 8;
inline constexpr std::uint8_t kKeyTab = 9;
inline constexpr std::uint8_t kKeyCtrlEnter = 10;
inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyEscape = 27;
inline constexpr std::uint8_t kKeySpace = 32;
inline constexpr std::uint8_t kKeyCtrlBackspace = 127;

// Extended keys: the scan code after the 0.
inline constexpr std::uint8_t kScanShiftTab = 15;
inline constexpr std::uint8_t kScanF1 = 59, kScanF2 = 60, kScanF3 = 61, kScanF4 = 62, kScanF5 = 63,
                              kScanF6 = 64, kScanF7 = 65, kScanF8 = 66, kScanF9 = 67, kScanF10 = 68;
inline constexpr std::uint8_t kScanHome = 71;
inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanPgUp = 73;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanEnd = 79;
inline constexpr std::uint8_t kScanDown = 80;
inline constexpr std::uint8_t kScanPgDn = 81;
inline constexpr std::uint8_t kScanIns = 82;
inline constexpr std::uint8_t kScanDel = 83;

// F1 with Shift, Ctrl or Alt; F2 to F10 follow on from each of them.
inline constexpr std::uint8_t kScanShiftF1 = 84, kScanCtrlF1 = 94, kScanAltF1 = 104;

// The cursor block with Ctrl (Ctrl with Up, Down, Ins or Del gives no key).
inline constexpr std::uint8_t kScanCtrlLeft = 115;
inline constexpr std::uint8_t kScanCtrlRight = 116;
inline constexpr std::uint8_t kScanCtrlEnd = 117;
inline constexpr std::uint8_t kScanCtrlPgDn = 118;
inline constexpr std::uint8_t kScanCtrlHome = 119;
inline constexpr std::uint8_t kScanCtrlPgUp = 132;

// Alt with a digit: 1 to 9 in a row from Alt-1, then Alt-0.
inline constexpr std::uint8_t kScanAlt1 = 120, kScanAlt0 = 129;

// The scan codes of the letter keys a to z, as Alt with a letter gives them.
inline constexpr std::uint8_t kScanLetter[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
