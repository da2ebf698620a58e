// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/geometry.h"

#include <cmath>

#include "platform/graphics/graphics.h"

ScreenGeometry Geometry;

std::uint16_t GridX(std::uint16_t column) {
  return static_cast<std::uint16_t>(RoundHalfAway(static_cast<double>(column) * Geometry.ScaleX));
}

std::uint16_t GridY(std::uint16_t row) {
  return static_cast<std::uint16_t>(RoundHalfAway(static_cast<double>(row) * Geometry.ScaleY));
}

// The product is formed in 16 bits, as the layout code has always done; the
// grid's own arguments (0..80, 0..60) never carry over.
std::uint16_t FixedGridX(std::uint16_t column) {
  const std::uint16_t product = static_cast<std::uint16_t>(column * 640u);
  return static_cast<std::uint16_t>(std::trunc(static_cast<double>(product) / 80.0));
}

std::uint16_t FixedGridY(std::uint16_t row) {
  const std::uint16_t product = static_cast<std::uint16_t>(row * 350u);
  return static_cast<std::uint16_t>(std::trunc(static_cast<double>(product) / 60.0));
}

void SetFullScreenViewport() {
  setviewport(Geometry.ScreenMinX, Geometry.ScreenMinY, Geometry.ScreenMaxX, Geometry.ScreenMaxY, true);
}

long RoundHalfAway(double v) { return std::lround(v); }
