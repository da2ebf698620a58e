// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics screen as the tests look at it: one pixel, or how many of a colour
// lie in a rectangle (absolute screen positions).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"

// The palette number at (x, y).
inline std::uint8_t Pixel(int x, int y) {
  return ScreenPixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(ScreenWidth()) +
                        static_cast<std::size_t>(x)];
}

// How many pixels of the colour lie in the rectangle (inclusive).
inline int CountColour(int left, int top, int right, int bottom, int colour) {
  int n = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (Pixel(x, y) == colour) ++n;
  return n;
}
