// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/display_fit.h"

#include <algorithm>
#include <cstdint>

// Computes picture and window sizes in pixels: the rectangle from FitFourThree has the form
// IntermediateSize takes as dest, while InitialWindowSize works on its own.
FitRect FitFourThree(int outW, int outH) {
  FitRect r;
  if (outW <= 0 || outH <= 0) return r;
  const std::int64_t w = outW;
  const std::int64_t h = outH;
  if (w * 3 >= h * 4) {
    r.h = outH;
    r.w = static_cast<int>((h * 4 + 1) / 3);  // rounded to the nearest pixel
    r.w = std::min(r.w, outW);
  } else {
    r.w = outW;
    r.h = static_cast<int>((w * 3 + 2) / 4);
    r.h = std::min(r.h, outH);
  }
  r.x = (outW - r.w) / 2;
  r.y = (outH - r.h) / 2;
  return r;
}

FitSize IntermediateSize(int w, int h, const FitRect& dest) {
  if (w <= 0 || h <= 0) return {};
  // Rounds up: 640 pixels shown 1440 wide give (1440 + 639) / 640 = 3, so 1920.
  const int kx = std::max(1, (dest.w + w - 1) / w);
  const int ky = std::max(1, (dest.h + h - 1) / h);
  return {w * kx, h * ky};
}

FitSize InitialWindowSize(int usableW, int usableH) {
  // Leave room for the window frame and panels.
  const double roomW = usableW * 0.9;
  const double roomH = usableH * 0.85;
  // Two halves, 640 x 480, are the minimum even where they do not fit. A usable 1920 x 1080 leaves
  // 1728 x 918: three halves (960 x 720) fit, four (1280 x 960) do not.
  int halves = 2;
  while (640.0 * (halves + 1) / 2 <= roomW && 480.0 * (halves + 1) / 2 <= roomH) ++halves;
  return {640 * halves / 2, 480 * halves / 2};
}
