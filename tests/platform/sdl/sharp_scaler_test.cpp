// SPDX-License-Identifier: GPL-2.0-or-later
// Enlarging the screen on the processor: whole multiples stay pixel copies, other
// sizes blend only neighbouring pixels, and updating a few rows gives the same
// picture as scaling everything again.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/sharp_scaler.h"

namespace {

const std::uint32_t kColours[16] = {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
                                    0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
                                    0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

std::vector<std::uint32_t> ScaleAll(SharpScaler& scaler, const std::vector<std::uint8_t>& pixels, int srcH, int dstW,
                                    int dstH) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(dstW) * static_cast<std::size_t>(dstH), 0);
  scaler.Scale(pixels.data(), kColours, 0, srcH - 1, out.data(), dstW);
  return out;
}

TEST(SharpScaler, WholeMultiplesCopyPixels) {
  const std::vector<std::uint8_t> pixels = {1, 2, 3, 4, 5, 6};  // 3 x 2
  SharpScaler scaler;
  scaler.Configure(3, 2, 6, 4);
  const auto out = ScaleAll(scaler, pixels, 2, 6, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(out[static_cast<std::size_t>(y * 6 + x)], kColours[pixels[static_cast<std::size_t>(y / 2 * 3 + x / 2)]])
          << x << "," << y;
    }
  }
}

TEST(SharpScaler, OtherSizesBlendOnlyNeighbouringRows) {
  // Three rows (black, white, black) shown four rows high: the edge rows stay pure,
  // the middle ones are mixtures of the rows next to each other.
  const std::vector<std::uint8_t> pixels = {0, 15, 0};  // 1 x 3
  SharpScaler scaler;
  scaler.Configure(1, 3, 1, 4);
  const auto out = ScaleAll(scaler, pixels, 3, 1, 4);
  EXPECT_EQ(out[0], kColours[0]);
  EXPECT_EQ(out[3], kColours[0]);
  for (const int row : {1, 2}) {
    const std::uint32_t grey = out[static_cast<std::size_t>(row)] & 0xFF;
    EXPECT_GT(grey, 0u);
    EXPECT_LT(grey, 255u);
    EXPECT_EQ(out[static_cast<std::size_t>(row)] >> 24, 0xFFu) << "opaque";
  }
  EXPECT_EQ(scaler.OutputRows(0, 0), (std::pair<int, int>{0, 1}));
  EXPECT_EQ(scaler.OutputRows(2, 2), (std::pair<int, int>{2, 3}));
}

TEST(SharpScaler, UpdatingSomeRowsMatchesScalingEverything) {
  // An EGA-like 64 x 35 screen shown at 64 x 48 and at 150 x 112.
  for (const auto& [dstW, dstH] : {std::pair{64, 48}, std::pair{150, 112}}) {
    const int w = 64, h = 35;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 64) % 16);
    SharpScaler scaler;
    scaler.Configure(w, h, dstW, dstH);
    auto picture = ScaleAll(scaler, pixels, h, dstW, dstH);

    for (int x = 10; x < 30; ++x) pixels[static_cast<std::size_t>(17 * w + x)] = 14;  // one row changes
    const auto [from, to] = scaler.OutputRows(17, 17);
    ASSERT_LE(from, to);
    scaler.Scale(pixels.data(), kColours, 17, 17, &picture[static_cast<std::size_t>(from * dstW)], dstW);

    SharpScaler fresh;
    fresh.Configure(w, h, dstW, dstH);
    EXPECT_EQ(picture, ScaleAll(fresh, pixels, h, dstW, dstH)) << dstW << "x" << dstH;
  }
}

}  // namespace
