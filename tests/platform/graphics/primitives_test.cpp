// SPDX-License-Identifier: GPL-2.0-or-later
// Exact pixels of the drawing primitives and their clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "graphics_fixture.h"
#include "platform/graphics/graphics_feed.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// The pixels a drawing call leaves in colour 1 on a cleared screen.
template <typename Draw>
PixelSet Drawn(Draw draw) {
  cleardevice();
  setcolor(1);
  draw();
  return PixelsOf(1);
}

TEST(GraphicsPrimitives, BarFillsInclusiveCornersInEitherOrder) {
  OpenScreen(Adapter::EGA);
  setcolor(14);
  setfillstyle(SolidFill, 4);
  bar(30, 20, 10, 15);  // reversed corners
  EXPECT_EQ(PixelsOf(4).size(), 21u * 6u);
  EXPECT_EQ(Pixel(10, 15), 4);
  EXPECT_EQ(Pixel(30, 20), 4);
  EXPECT_EQ(Pixel(9, 15), 0);
  EXPECT_EQ(Pixel(31, 20), 0);
  EXPECT_EQ(Pixel(10, 21), 0);
  EXPECT_TRUE(PixelsOf(14).empty());  // no outline
}

TEST(GraphicsPrimitives, RectangleIsTheFourEdges) {
  OpenScreen(Adapter::EGA);
  const PixelSet got = Drawn([] { rectangle(10, 20, 14, 23); });
  PixelSet want;
  for (int x = 10; x <= 14; ++x) want.insert({x, 20}), want.insert({x, 23});
  for (int y = 20; y <= 23; ++y) want.insert({10, y}), want.insert({14, y});
  EXPECT_EQ(got, want);
}

TEST(GraphicsPrimitives, LinesIncludeBothEndsAndMatchTheirReverse) {
  OpenScreen(Adapter::EGA);
  EXPECT_EQ(Drawn([] { line(5, 5, 5, 5); }), (PixelSet{{5, 5}}));
  EXPECT_EQ(Drawn([] { line(3, 7, 0, 7); }), (PixelSet{{0, 7}, {1, 7}, {2, 7}, {3, 7}}));
  EXPECT_EQ(Drawn([] { line(0, 0, 3, 3); }), (PixelSet{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));

  const int lines[][4] = {{0, 0, 10, 3}, {10, 0, 0, 4}, {2, 1, 5, 12}, {7, 9, 1, 0}, {0, 0, 9, 4}, {4, 4, 0, 6}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l[0] * 1000 + l[1] * 100 + l[2] * 10 + l[3]);
    const PixelSet forward = Drawn([&] { line(l[0], l[1], l[2], l[3]); });
    const PixelSet backward = Drawn([&] { line(l[2], l[3], l[0], l[1]); });
    EXPECT_EQ(forward, backward);
    EXPECT_TRUE(forward.count({l[0], l[1]}));
    EXPECT_TRUE(forward.count({l[2], l[3]}));
    // One pixel per step along the longer axis.
    const int steps = std::max(std::abs(l[2] - l[0]), std::abs(l[3] - l[1]));
    EXPECT_EQ(forward.size(), static_cast<std::size_t>(steps + 1));
  }
}

TEST(GraphicsPrimitives, OutputIsRelativeToTheViewportAndClippedToIt) {
  OpenScreen(Adapter::EGA);
  setviewport(100, 50, 109, 59, true);
  setfillstyle(SolidFill, 2);
  bar(-5, -5, 20, 3);
  EXPECT_EQ(PixelsOf(2).size(), 10u * 4u);
  EXPECT_EQ(Pixel(100, 50), 2);
  EXPECT_EQ(Pixel(109, 53), 2);
  EXPECT_EQ(Pixel(99, 50), 0);
  EXPECT_EQ(Pixel(110, 50), 0);

  setcolor(5);
  line(-20, 5, 40, 5);
  EXPECT_EQ(PixelsOf(5).size(), 10u);
  putpixel(10, 0, 6);   // just right of the viewport
  putpixel(0, -1, 6);   // just above it
  EXPECT_TRUE(PixelsOf(6).empty());
  putpixel(9, 9, 6);
  EXPECT_EQ(Pixel(109, 59), 6);
  EXPECT_EQ(getpixel(9, 9), 6u);

  // Without clipping only the screen's edge stops the output.
  setviewport(100, 50, 109, 59, false);
  setfillstyle(SolidFill, 7);
  bar(-5, -5, 20, 3);
  EXPECT_EQ(PixelsOf(7).size(), 26u * 9u);
  setviewport(630, 340, 639, 349, false);
  bar(0, 0, 100, 100);
  EXPECT_EQ(Pixel(639, 349), 7);
  EXPECT_EQ(getpixel(100, 100), 0u);  // off the screen
}

TEST(GraphicsPrimitives, StarErasedWithItsOwnPointsLeavesNothing) {
  OpenScreen(Adapter::EGA);
  const Point star[9] = {{12, 0}, {16, 8}, {24, 12}, {16, 16}, {12, 24}, {8, 16}, {0, 12}, {8, 8}, {12, 0}};
  setcolor(8);
  setfillstyle(SolidFill, 8);
  bar(0, 0, 200, 100);
  setviewport(40, 30, 639, 349, true);
  setcolor(14);
  setfillstyle(SolidFill, 12);
  fillpoly(9, star);
  EXPECT_EQ(Pixel(40 + 12, 30 + 12), 12);  // the centre is filled
  EXPECT_EQ(Pixel(40 + 12, 30 + 0), 14);   // a tip is outline
  EXPECT_EQ(Pixel(40 + 0, 30 + 0), 8);     // a corner of the box is outside
  EXPECT_EQ(Pixel(40 + 24, 30 + 24), 8);
  EXPECT_GT(PixelsOf(12).size(), 100u);

  setcolor(8);
  setfillstyle(SolidFill, 8);
  fillpoly(9, star);
  EXPECT_TRUE(PixelsOf(12).empty());
  EXPECT_TRUE(PixelsOf(14).empty());
}

TEST(GraphicsPrimitives, FillpolyFillsPixelCentresInsideTheOutline) {
  OpenScreen(Adapter::EGA);
  setcolor(1);
  setfillstyle(SolidFill, 2);
  const Point square[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
  fillpoly(4, square);
  // The outline is the border, the fill the inside.
  EXPECT_EQ(PixelsOf(1).size(), 40u);
  EXPECT_EQ(PixelsOf(2).size(), 9u * 9u);
  EXPECT_EQ(Pixel(11, 11), 2);
  EXPECT_EQ(Pixel(19, 19), 2);
}

// Every colour-1 pixel's mirror images about (cx, cy) are colour 1 too.
bool Symmetric(const PixelSet& pixels, int cx, int cy) {
  for (const auto& [x, y] : pixels) {
    if (!pixels.count({2 * cx - x, y}) || !pixels.count({x, 2 * cy - y})) return false;
  }
  return true;
}

struct Extent {
  int left, top, right, bottom;
};
Extent Bounds(const PixelSet& pixels) {
  Extent e{1 << 30, 1 << 30, -1, -1};
  for (const auto& [x, y] : pixels) {
    e.left = std::min(e.left, x);
    e.right = std::max(e.right, x);
    e.top = std::min(e.top, y);
    e.bottom = std::max(e.bottom, y);
  }
  return e;
}

TEST(GraphicsPrimitives, CircleIsAspectCorrectedAndSymmetric) {
  struct Case {
    Adapter adapter;
    int radius, verticalRadius;
  };
  // Vertical radius = round(r * height / 480).
  const Case cases[] = {{Adapter::EGA, 6, 4}, {Adapter::EGA, 40, 29}, {Adapter::VGA, 6, 6}, {Adapter::CGA, 12, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    OpenScreen(c.adapter);
    const PixelSet ring = Drawn([&] { circle(100, 100, c.radius); });
    const Extent e = Bounds(ring);
    EXPECT_EQ(e.left, 100 - c.radius);
    EXPECT_EQ(e.right, 100 + c.radius);
    EXPECT_EQ(e.top, 100 - c.verticalRadius);
    EXPECT_EQ(e.bottom, 100 + c.verticalRadius);
    EXPECT_TRUE(Symmetric(ring, 100, 100));
    EXPECT_TRUE(ring.count({100 + c.radius, 100}));
    EXPECT_TRUE(ring.count({100, 100 - c.verticalRadius}));
    EXPECT_FALSE(ring.count({100, 100}));
    // A thin ring: each row holds at most its two runs.
    for (int y = e.top; y <= e.bottom; ++y) {
      int runs = 0;
      for (int x = e.left; x <= e.right; ++x)
        if (ring.count({x, y}) && !ring.count({x - 1, y})) ++runs;
      EXPECT_LE(runs, 2) << "row " << y;
    }
  }
  OpenScreen(Adapter::EGA);
  EXPECT_EQ(Drawn([] { circle(50, 50, 0); }), (PixelSet{{50, 50}}));
}

TEST(GraphicsPrimitives, FullPieSliceIsAFilledDiscInsideItsOutline) {
  OpenScreen(Adapter::EGA);
  setcolor(0);
  setfillstyle(SolidFill, 8);
  bar(0, 0, 200, 200);
  // The logo's eye: a disc of radius 4 (vertical 3 on EGA).
  setcolor(1);
  setfillstyle(SolidFill, 2);
  pieslice(100, 100, 0, 360, 4);
  const PixelSet outline = PixelsOf(1);
  const PixelSet fill = PixelsOf(2);
  // The same outline as the circle.
  PixelSet disc = outline;
  disc.insert(fill.begin(), fill.end());
  const Extent e = Bounds(disc);
  EXPECT_EQ(e.left, 96);
  EXPECT_EQ(e.right, 104);
  EXPECT_EQ(e.top, 97);
  EXPECT_EQ(e.bottom, 103);
  EXPECT_TRUE(Symmetric(outline, 100, 100));
  EXPECT_TRUE(Symmetric(fill, 100, 100));
  EXPECT_TRUE(fill.count({100, 100}));
  // No holes: every row of the disc is one unbroken run.
  for (int y = e.top; y <= e.bottom; ++y) {
    int first = 1000, last = -1, count = 0;
    for (int x = e.left; x <= e.right; ++x)
      if (disc.count({x, y})) first = std::min(first, x), last = std::max(last, x), ++count;
    EXPECT_EQ(count, last - first + 1) << "row " << y;
  }
  // The outline is exactly the circle's.
  setcolor(1);
  setfillstyle(SolidFill, 2);
  const PixelSet circleRing = Drawn([] { circle(100, 100, 4); });
  EXPECT_EQ(circleRing, outline);
}

TEST(GraphicsPrimitives, PartialPieSliceCoversOnlyItsSector) {
  OpenScreen(Adapter::VGA);
  setcolor(1);
  setfillstyle(SolidFill, 2);
  pieslice(100, 100, 0, 90, 20);  // the upper right quarter
  for (const auto& [x, y] : PixelsOf(2)) {
    EXPECT_GE(x, 100);
    EXPECT_LE(y, 100);
  }
  EXPECT_EQ(Pixel(110, 90), 2);
  EXPECT_EQ(Pixel(100, 90), 1);  // the radius up
  EXPECT_EQ(Pixel(110, 100), 1); // the radius to the right
  EXPECT_EQ(Pixel(90, 110), 0);
}

}  // namespace
