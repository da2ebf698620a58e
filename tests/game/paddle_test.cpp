// SPDX-License-Identifier: GPL-2.0-or-later
// The paddle: drawing, moving, the movement area and the stars' fall speed.
#include <gtest/gtest.h>

#include "game/paddle.h"
#include "game_fixture.h"
#include "platform/devices/key_codes.h"
#include "platform/graphics/graphics_feed.h"

namespace {

// Paints the playfield surface in colour 8, so that drawing and erasing the paddle can be told
// from the pixels. ShowPaddle, MovePaddle, StepPaddle and PlacePaddle all work on the shared
// Paddle record, where x and y are the wanted position and shownX and shownY the drawn one.
// Paddle.shown decides whether drawing happens at all, so tests that need a fresh paddle clear it
// first.
class PaddleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadlessScreen(Adapter::EGA);
    setfillstyle(SolidFill, 8);
    bar(GridX(29), GridY(10), GridX(79) - 1, GridY(60) - 3);
  }
};

TEST_F(PaddleTest, KeyboardStepsStayInsideTheMovementArea) {
  // On 640 x 350: x 236..577, y 76..327.
  struct Case {
    int x, y;  // after the step was added
    int expectX, expectY;
  };
  // Each coordinate is limited on its own: 212 is raised to 236 and 700 lowered to 577, while the
  // other one stays.
  const Case cases[] = {
      {400, 200, 400, 200}, {212, 200, 236, 200}, {700, 200, 577, 200}, {400, 36, 400, 76},
      {400, 367, 400, 327}, {-30, -40, 236, 76},  {900, 900, 577, 327}, {236, 76, 236, 76},
      {577, 327, 577, 327},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Paddle.shown = false;
    Paddle.x = static_cast<std::int16_t>(c.x);
    Paddle.y = static_cast<std::int16_t>(c.y);
    // The key's step is already in x and y, so StepPaddle must not add another: 400,200 stays
    // 400,200. It limits the position and uses up the key.
    Shell.PendingKey = kScanDown;
    StepPaddle();
    EXPECT_EQ(Paddle.x, c.expectX);
    EXPECT_EQ(Paddle.y, c.expectY);
    // The mouse position follows the limited one, not the one asked for.
    EXPECT_EQ(Mouse.MouseX, c.expectX);
    EXPECT_EQ(Mouse.MouseY, c.expectY);
    EXPECT_TRUE(Paddle.shown);
    EXPECT_EQ(Paddle.shownX, c.expectX);
    EXPECT_EQ(Paddle.shownY, c.expectY);
    EXPECT_EQ(Shell.PendingKey, 0);
  }
}

TEST_F(PaddleTest, LeftFromNearTheWallStopsOnTheLimit) {
  Paddle.x = static_cast<std::int16_t>(MouseGridX(29) + 10);
  Paddle.y = 200;
  // From 242 the step leads to 212, outside the area, and the paddle ends at 236 instead.
  Paddle.x = static_cast<std::int16_t>(Paddle.x - 30);
  StepPaddle();
  EXPECT_EQ(Paddle.x, MouseGridX(29) + 4);
}

TEST_F(PaddleTest, FallSpeedFollowsTheDrawnHeightAndTheSpeedLevel) {
  struct Case {
    int y;
    double level;
    double fallSpeed;
  };
  // For example (349 - 174) / 50 = 3.5 at level 1, and a seventh of that, 0.5, at level 7.
  const Case cases[] = {{174, 1.0, 3.5}, {174, 7.0, 0.5}, {327, 1.0, 0.44}, {76, 2.0, 2.73}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    Game.SpeedLevel = c.level;
    Paddle.shown = false;
    ShowPaddle(300, static_cast<std::int16_t>(c.y), true);
    EXPECT_DOUBLE_EQ(Game.FallSpeed, (349 - c.y) / 50.0 / c.level);
    EXPECT_NEAR(Game.FallSpeed, c.fallSpeed, 1e-12);
  }
}

TEST_F(PaddleTest, RaisingThePaddleMakesStarsFallFaster) {
  Game.SpeedLevel = 4.0;
  Paddle.shown = false;
  MovePaddle(300, 250);
  const double low = Game.FallSpeed;
  MovePaddle(300, 210);
  // Forty rows higher at level 4 adds 40 / 50 / 4 = 0.2.
  EXPECT_NEAR(Game.FallSpeed - low, 40 / 50.0 / 4.0, 1e-12);
}

TEST_F(PaddleTest, AShownPaddleIsNeitherRedrawnNorChangesFallSpeed) {
  Paddle.shown = false;
  ShowPaddle(300, 200, true);
  // A marker value: had the second call recomputed the speed for y 250, it would be 1.98.
  Game.FallSpeed = 99.0;
  ShowPaddle(400, 250, true);
  EXPECT_DOUBLE_EQ(Game.FallSpeed, 99.0);
  EXPECT_EQ(Paddle.shownX, 300);
  // This point would lie inside a paddle drawn at 400,250; it is still background.
  EXPECT_EQ(Pixel(425, 252), 8);
  // Hiding a hidden paddle draws nothing.
  ShowPaddle(300, 200, false);
  const int before = CountColour(290, 190, 360, 210, 8);
  ShowPaddle(300, 200, false);
  EXPECT_EQ(CountColour(290, 190, 360, 210, 8), before);
}

TEST_F(PaddleTest, DrawnAsGreenHexagonAndErasedWithItsBox) {
  Paddle.shown = false;
  ShowPaddle(300, 200, true);
  EXPECT_EQ(Pixel(325, 202), 2);   // inside
  EXPECT_EQ(Pixel(325, 200), 12);  // top edge
  EXPECT_EQ(Pixel(300, 202), 12);  // left tip
  EXPECT_EQ(Pixel(301, 200), 8);   // outside the sloping end
  MovePaddle(340, 260);
  // The old box, 51 by 5 pixels, is background again in full; the new paddle is far enough away
  // not to cover it.
  EXPECT_EQ(CountColour(300, 200, 350, 204, 8), 51 * 5);
  EXPECT_EQ(Pixel(365, 262), 2);
  EXPECT_EQ(Paddle.shownX, 340);
  EXPECT_EQ(Paddle.shownY, 260);
}

TEST_F(PaddleTest, PlacePaddleShowsItWhereThePaddleBelongs) {
  Paddle.shown = false;
  Paddle.x = 480;
  Paddle.y = 291;
  PlacePaddle();
  EXPECT_TRUE(Paddle.shown);
  EXPECT_EQ(Paddle.shownX, 480);
  EXPECT_EQ(Paddle.shownY, 291);
  // The speed level is still at its starting value of 1.0, so nothing more divides the 1.16.
  EXPECT_DOUBLE_EQ(Game.FallSpeed, (349 - 291) / 50.0);
}

}  // namespace
