// SPDX-License-Identifier: GPL-2.0-or-later
// The window icon's picture, which tools/makeicon draws at build time with the
// game's own drawing: a star, the ball and the paddle on the playfield grey.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "platform/graphics/colours.h"
#include "platform/sdl/window_icon.h"

namespace {

bool Shows(int colour) {
  return std::find(std::begin(kWindowIconPixels), std::end(kWindowIconPixels), colour) !=
         std::end(kWindowIconPixels);
}

TEST(WindowIcon, ShowsTheStarTheBallAndThePaddleOnThePlayfieldGrey) {
  constexpr int last = kWindowIconSize - 1;
  for (const int corner : {0, last, last * kWindowIconSize, last * kWindowIconSize + last})
    EXPECT_EQ(kWindowIconPixels[corner], DarkGray) << "corner " << corner;
  // Star 6's outline and fill, the ball, the paddle's outline and fill.
  for (const int colour : {Yellow, Magenta, White, LightRed, Green}) EXPECT_TRUE(Shows(colour)) << colour;
  // Nothing else: no colour outside the pieces drawn.
  EXPECT_TRUE(std::all_of(std::begin(kWindowIconPixels), std::end(kWindowIconPixels), [](int pixel) {
    return pixel == DarkGray || pixel == Yellow || pixel == Magenta || pixel == White || pixel == LightRed ||
           pixel == Green;
  }));
}

}  // namespace
