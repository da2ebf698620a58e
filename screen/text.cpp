// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/text.h"

// Works on plain ASCII codes without a locale; in the padding, a minus sign counts towards the
// width like a digit.
std::uint8_t UpCase(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

std::string RightAligned(long value, std::size_t width, char pad) {
  const std::string digits = std::to_string(value);
  std::string text;
  if (digits.size() < width) text.assign(width - digits.size(), pad);
  text += digits;
  return text;
}
