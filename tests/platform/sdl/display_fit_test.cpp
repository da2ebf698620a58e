// SPDX-License-Identifier: GPL-2.0-or-later
// Where the 4:3 picture sits in the window, and how it is enlarged.
#include <gtest/gtest.h>

#include "platform/sdl/display_fit.h"

void PrintTo(const FitRect& r, std::ostream* os) { *os << r.x << "," << r.y << " " << r.w << "x" << r.h; }
void PrintTo(const FitSize& s, std::ostream* os) { *os << s.w << "x" << s.h; }

namespace {

TEST(DisplayFit, PictureIsFourThreeCentredWithBars) {
  struct Case {
    int w, h;
    FitRect expected;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1920, 1080, {240, 0, 1440, 1080}},   // bars left and right
      {1280, 1024, {0, 32, 1280, 960}},     // bars top and bottom
      {1000, 1000, {0, 125, 1000, 750}},
      {801, 600, {0, 0, 800, 600}},         // odd spare pixel on the right
      {0, 600, {0, 0, 0, 0}},               // minimised
  };
  for (const Case& c : cases) EXPECT_EQ(FitFourThree(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(DisplayFit, IntermediateIsTheSmallestWholeMultipleCoveringTheDestination) {
  // VGA at exactly twice: no smoothing pass needed.
  EXPECT_EQ(IntermediateSize(640, 480, {0, 0, 1280, 960}), (FitSize{1280, 960}));
  // EGA at 4:3 on 640 x 480: rows are doubled, then smoothed down.
  EXPECT_EQ(IntermediateSize(640, 350, {0, 0, 640, 480}), (FitSize{640, 700}));
  // Full HD: 1440 x 1080 from 3 x 3 of VGA.
  EXPECT_EQ(IntermediateSize(640, 480, {240, 0, 1440, 1080}), (FitSize{1920, 1440}));
  // CGA in a small window: narrower than the screen, rows still doubled.
  EXPECT_EQ(IntermediateSize(640, 200, {0, 0, 320, 240}), (FitSize{640, 400}));
}

TEST(DisplayFit, FirstWindowFitsTheDesktopInHalfSteps) {
  EXPECT_EQ(InitialWindowSize(1024, 768), (FitSize{640, 480}));
  EXPECT_EQ(InitialWindowSize(1920, 1050), (FitSize{960, 720}));
  EXPECT_EQ(InitialWindowSize(3840, 2100), (FitSize{2240, 1680}));
  EXPECT_EQ(InitialWindowSize(800, 500), (FitSize{640, 480})) << "never smaller than once";
}

}  // namespace
