// SPDX-License-Identifier: GPL-2.0-or-later
// The 8x8 bitmap font taken from the console fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/graphics/fonts.h"

namespace {

using Rows = std::array<std::uint8_t, 8>;

Rows RowsOf(std::uint8_t ch) {
  Rows rows{};
  std::copy_n(Glyph8x8(ch), 8, rows.begin());
  return rows;
}

bool Blank(const Rows& rows) {
  return std::all_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r == 0; });
}

int FirstInkRow(const Rows& rows) {
  for (int r = 0; r < 8; ++r)
    if (rows[r] != 0) return r;
  return 8;
}

TEST(Bitmap8x8, BlanksAreBlankAndEverythingElseDraws) {
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(c);
    const bool blank = c == 0 || c == 0x20 || c == 0xFF;
    EXPECT_EQ(Blank(RowsOf(static_cast<std::uint8_t>(c))), blank);
  }
}

TEST(Bitmap8x8, LettersAndUmlauts) {
  EXPECT_NE(RowsOf('A'), RowsOf('B'));
  // ä ö ü: the plain letter with dots above it.
  const std::pair<std::uint8_t, std::uint8_t> umlauts[] = {{0x84, 'a'}, {0x94, 'o'}, {0x81, 'u'}};
  for (const auto& [composed, base] : umlauts) {
    SCOPED_TRACE(int{composed});
    EXPECT_LT(FirstInkRow(RowsOf(composed)), FirstInkRow(RowsOf(base)));
    EXPECT_EQ(RowsOf(composed)[5], RowsOf(base)[5]);
  }
  EXPECT_NE(RowsOf(0x8E), RowsOf('A'));
  EXPECT_NE(RowsOf(0xE1), RowsOf('B'));  // sharp s
}

TEST(Bitmap8x8, BoxDrawingHasItsOwnShapes) {
  EXPECT_EQ(RowsOf(0xDB), Rows({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));  // full block
  const Rows vertical = RowsOf(0xB3);
  EXPECT_NE(vertical[0], 0);
  EXPECT_TRUE(std::all_of(vertical.begin(), vertical.end(), [&](std::uint8_t r) { return r == vertical[0]; }));
  const Rows horizontal = RowsOf(0xC4);
  EXPECT_EQ(std::count(horizontal.begin(), horizontal.end(), 0xFF), 1);
  const Rows doubled = RowsOf(0xCD);
  EXPECT_EQ(std::count(doubled.begin(), doubled.end(), 0xFF), 2);
  // Console fonts often stand in single lines for double ones and arrows for
  // triangles; the real shapes are used.
  EXPECT_NE(RowsOf(0xC9), RowsOf(0xDA));
  EXPECT_NE(RowsOf(0xBC), RowsOf(0xD9));
  EXPECT_NE(RowsOf(0x10), RowsOf(0x1A));
  EXPECT_NE(RowsOf(0x11), RowsOf(0x1B));
}

}  // namespace
