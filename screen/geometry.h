// SPDX-License-Identifier: GPL-2.0-or-later
// The screen's grid: what graphics start-up found, the full-screen bounds, the
// measured and the fixed grid-to-pixel conversions.
#pragma once

#include <cstdint>

// What graphics start-up found and set up; all 0 until then.
struct ScreenGeometry {
  std::int16_t GraphDriver = 0;
  std::int16_t GraphMode = 0;
  std::int16_t GraphErrorCode = 0;
  std::uint16_t ScreenMinX = 0, ScreenMinY = 0, ScreenMaxX = 0, ScreenMaxY = 0;
  std::uint16_t GridLeft = 0, GridTop = 0, GridRight = 0, GridBottom = 0;
  double ScaleX = 0.0, ScaleY = 0.0;
  bool operator==(const ScreenGeometry&) const = default;
};
extern ScreenGeometry Geometry;

std::uint16_t GridX(std::uint16_t column);  // column * ScaleX, rounded
std::uint16_t GridY(std::uint16_t row);     // row * ScaleY, rounded
std::uint16_t FixedGridX(std::uint16_t column);  // over a 640-wide area
std::uint16_t FixedGridY(std::uint16_t row);     // over a 350-high area

// Sets the full-screen viewport with clipping on.
void SetFullScreenViewport();

// Rounds to the nearest integer, halves away from zero.
long RoundHalfAway(double v);
