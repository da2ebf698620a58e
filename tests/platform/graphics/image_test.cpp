// SPDX-License-Identifier: GPL-2.0-or-later
// Saving screen rectangles with getimage and putting them back with putimage.
#include <gtest/gtest.h>

#include <vector>

#include "graphics_fixture.h"
#include "platform/graphics/graphics_feed.h"

namespace {

// A screen where neighbouring pixels differ and all 16 colours occur.
void PaintPattern() {
  // Neighbours in a row differ by 7 and in a column by 3, modulo 16. As 7 is odd, 16 pixels in a
  // row show all 16 colours, so a shift by one pixel can't go unnoticed.
  for (int y = 0; y <= getmaxy(); ++y)
    for (int x = 0; x <= getmaxx(); ++x) putpixel(x, y, (x * 7 + y * 3) % 16);
}

TEST(GraphicsImages, ImageSizeIsThePlanarSize) {
  // Six fixed bytes plus four planes of whole bytes per row: x 0..7 fits one byte and 0..8 needs
  // two. For 80..576 that is 497 pixels, rounded up to 63 bytes, over 291 - 58 + 1 = 234 rows.
  EXPECT_EQ(imagesize(0, 0, 0, 0), 6u + 4u * 1u * 1u);
  EXPECT_EQ(imagesize(0, 0, 7, 0), 6u + 4u * 1u * 1u);
  EXPECT_EQ(imagesize(0, 0, 8, 1), 6u + 4u * 2u * 2u);
  EXPECT_EQ(imagesize(80, 58, 576, 291), 6u + 4u * 63u * 234u);  // the help window
  EXPECT_EQ(imagesize(576, 291, 80, 58), imagesize(80, 58, 576, 291));
}

TEST(GraphicsImages, RoundTripRestoresEveryPixel) {
  OpenScreen(Adapter::EGA);
  PaintPattern();
  const std::vector<std::uint8_t> original = ScreenPixels();
  // The window rectangles; buffers of exactly imagesize bytes.
  const int rects[][4] = {{80, 58, 576, 291}, {224, 145, 416, 204}, {64, 58, 152, 204}, {5, 5, 5, 5}};
  for (const auto& r : rects) {
    SCOPED_TRACE(r[0]);
    std::vector<std::uint8_t> buf(imagesize(r[0], r[1], r[2], r[3]));
    getimage(r[0], r[1], r[2], r[3], buf.data());
    // Blanking the rectangle first makes the comparison depend on putimage; otherwise one that
    // drew nothing would pass.
    setfillstyle(SolidFill, 0);
    bar(r[0], r[1], r[2], r[3]);
    putimage(r[0], r[1], buf.data(), CopyPut);
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(ScreenPixels(), original);
  }
}

TEST(GraphicsImages, ImageMovesAndIsClippedByTheViewport) {
  OpenScreen(Adapter::EGA);
  PaintPattern();
  std::vector<std::uint8_t> buf(imagesize(10, 10, 29, 19));
  getimage(10, 10, 29, 19, buf.data());
  const std::vector<std::uint8_t> painted = ScreenPixels();

  cleardevice();
  setviewport(100, 100, 109, 104, true);
  putimage(-5, -2, buf.data(), CopyPut);  // 20 x 10 at (95, 98): only the viewport takes it
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool inside = x >= 100 && x <= 109 && y >= 100 && y <= 104;
      // The image's corner lands at (95, 98) and was taken from (10, 10), so screen pixel (100,
      // 100) must show painted pixel (15, 12).
      const int want = inside ? painted[static_cast<std::size_t>((y - 98 + 10) * 640 + (x - 95 + 10))] : 0;
      ASSERT_EQ(Pixel(x, y), want) << x << "," << y;
    }
  }

  // getimage coordinates are viewport-relative too.
  std::vector<std::uint8_t> small(imagesize(0, 0, 3, 3));
  getimage(0, 0, 3, 3, small.data());
  setviewport(0, 0, 639, 349, true);
  putimage(200, 200, small.data(), CopyPut);
  EXPECT_EQ(Pixel(200, 200), Pixel(100, 100));
  EXPECT_EQ(Pixel(203, 203), Pixel(103, 103));
}

TEST(GraphicsImages, RectangleReachingBelowTheScreenRestoresItsVisiblePart) {
  OpenScreen(Adapter::CGA);
  PaintPattern();
  const std::vector<std::uint8_t> original = ScreenPixels();
  // The buffer is sized for all 176 rows, though a CGA screen ends at row 199 and so has just 37
  // of them.
  std::vector<std::uint8_t> buf(imagesize(120, 163, 480, 338));  // the score window
  getimage(120, 163, 480, 338, buf.data());
  setfillstyle(SolidFill, 0);
  bar(120, 163, 480, 338);
  putimage(120, 163, buf.data(), CopyPut);
  EXPECT_EQ(ScreenPixels(), original);
}

}  // namespace
