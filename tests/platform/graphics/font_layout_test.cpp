// SPDX-License-Identifier: GPL-2.0-or-later
// The stroked texts of the title screen and the status panel, drawn on a
// 640x350 screen, stay inside the areas that frame them or that the program
// clears before redrawing them.
#include <gtest/gtest.h>

#include <string>

#include "stroke_layout.h"

namespace {

struct LayoutCase {
  const char* what;
  int font, size;
  std::string text;
  int x, y, horiz, vert;
  PixelRect area;  // strokes must stay inside, inclusive
};

const LayoutCase kLayouts[] = {
    {"title inside the inner frame", TriplexFont, 8, "PRALLINO", 320, 122, CenterText, CenterText,
     {83, 67, 556, 294}},
    {"subtitle inside the inner frame", TriplexFont, 1, "fast wie Squash mit Hindernissen", 320,
     227, CenterText, CenterText, {83, 67, 556, 294}},
    // Ball markers start right of the label at x 118.
    {"balls label ends before the markers", TriplexFont, 2, "Restb\x84lle:", 16, 23, LeftText,
     CenterText, {16, 0, 117, 46}},
    // The score and the remaining time are wiped by a bar before each redraw:
    // whatever they draw must lie inside that bar.
    {"largest score inside its bar", TriplexFont, 2, "99999999", 176, 116, RightText, CenterText,
     {80, 111, 176, 128}},
    {"remaining time inside its bar", TriplexFont, 2, "09:59", 128, 70, LeftText, CenterText,
     {112, 64, 176, 81}},
    {"overtime text inside the time bar", TriplexFont, 2, "0-1:0", 128, 70, LeftText, CenterText,
     {112, 64, 176, 81}},
    {"publisher name inside the logo", SmallFont, 2, "VORNHALM", 114, 224, CenterText, CenterText,
     {72, 180, 156, 236}},
};

TEST(StrokeLayout, TextsStayInsideTheirAreas) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.what);
    const PixelRect r = PlacedStrokes(c.font, c.size, c.text, c.x, c.y, c.horiz, c.vert);
    ASSERT_FALSE(r.Empty());
    EXPECT_TRUE(r.Inside(c.area)) << "strokes (" << r.left << ", " << r.top << ")-(" << r.right
                                  << ", " << r.bottom << ")";
  }
}

TEST(StrokeLayout, TitleAndLogoTextHaveUsefulSizes) {
  // The title fills a good part of its box rather than just fitting.
  const PixelRect title = PlacedStrokes(TriplexFont, 8, "PRALLINO", 320, 122, CenterText, CenterText);
  EXPECT_GE(title.right - title.left, 240);
  // The publisher name sits inside the 84-pixel logo with room on both sides.
  const PixelRect logo = PlacedStrokes(SmallFont, 2, "VORNHALM", 114, 224, CenterText, CenterText);
  EXPECT_GE(logo.right - logo.left + 1, 40);
  EXPECT_LE(logo.right - logo.left + 1, 60);
  // Size 1 stays readable: capitals about as tall as the 8x8 font's.
  EXPECT_GE(StrokeTextHeight(BuiltInFontImage(TriplexFont), 1), 7);
}

TEST(StrokeLayout, CentredTextIsCentredOnItsAnchor) {
  const PixelRect r = PlacedStrokes(TriplexFont, 8, "PRALLINO", 320, 122, CenterText, CenterText);
  EXPECT_LE(std::abs((r.left + r.right) / 2 - 320), 3);
  EXPECT_LE(std::abs((r.top + r.bottom) / 2 - 122), 2);
}

}  // namespace
