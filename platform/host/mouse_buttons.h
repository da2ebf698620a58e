// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse driver's three buttons: the bit each has in the driver's button state, and the
// names a script gives them. The backends map their own button numbers to these.
#pragma once

#include <string_view>

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

// The button's bit in the driver's button state: 0 left, 1 right, 2 middle.
constexpr int ButtonBit(MouseButton button) { return static_cast<int>(button); }

// The bit of the button named "left", "right" or "middle", or -1.
constexpr int ButtonBitNamed(std::string_view name) {
  if (name == "left") return ButtonBit(MouseButton::Left);
  if (name == "right") return ButtonBit(MouseButton::Right);
  if (name == "middle") return ButtonBit(MouseButton::Middle);
  return -1;
}
