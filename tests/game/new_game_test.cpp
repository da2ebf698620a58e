// SPDX-License-Identifier: GPL-2.0-or-later
// A new game: the ball-speed menu, the reset of the records and the fresh screen.
#include <gtest/gtest.h>

#include "game/new_game.h"
#include "game/playfield.h"
#include "game_fixture.h"
#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard_feed.h"
#include "platform/graphics/graphics_feed.h"
#include "screen/question.h"

namespace {

// Runs NewGame on a headless EGA screen and checks the records and pixels it leaves. NewGame asks
// for the ball speed first, so the keys for that menu must be in the buffer before the call; the
// chosen line then decides the ball delay, the speed level and, through the paddle, the stars'
// fall speed. The last two tests do without NewGame and look at the starting values and at
// DrawBallMarkers alone.
class NewGameTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadlessScreen(Adapter::EGA); }
};

TEST_F(NewGameTest, ResetsTheRecordsAndDrawsAFreshGame) {
  // What a finished game leaves behind.
  Game.Score = 4711;
  Game.SecondScore = 12;
  Game.TimeLeft = -3;
  Game.BallsLeft = -1;
  Shell.CountdownOff = true;
  Shell.QuitAnswer = true;
  Shell.NewGameAnswer = true;
  Game.StarDivider = 5;
  Game.CurrentStar = 7;
  Game.SpawnDivider = 9;
  Stars[4].active = 1;
  Paddle.shown = true;  // marked shown, but the new screen has no paddle yet
  // A paddle still marked as shown would not be drawn again, and this 99.0 would survive; the
  // checks on Paddle and FallSpeed below catch that.
  Game.FallSpeed = 99.0;
  PushKey(kKeyEnter);  // "100 %"
  NewGame();

  EXPECT_EQ(Game.Score, 0);
  EXPECT_EQ(Game.SecondScore, 0);
  EXPECT_EQ(Game.TimeLeft, 600);
  EXPECT_EQ(Game.BallsLeft, 16);
  EXPECT_EQ(Game.BallDelay, 0);
  EXPECT_EQ(Ball.stepCounter, 0);
  EXPECT_TRUE(Ball.firstDraw);
  EXPECT_FALSE(Shell.CountdownOff);
  EXPECT_FALSE(Shell.QuitAnswer);
  EXPECT_FALSE(Shell.NewGameAnswer);
  EXPECT_EQ(Game.StarDivider, 0);
  EXPECT_EQ(Game.CurrentStar, 1);
  EXPECT_EQ(Game.SpawnDivider, 1);
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    const StarRecord& star = Stars[k];
    EXPECT_EQ(star.active, 0);
    EXPECT_EQ(star.outlineColour, StarOutlineColours[k]);
    EXPECT_EQ(star.fillColour, StarFillColours[k]);
    // Each star gets a resting column of its own, four apart: star 1 at column 34, star 10 at
    // column 70.
    EXPECT_EQ(star.drawnLeft, GridX(static_cast<std::uint16_t>(4 * k + 30)));
    EXPECT_EQ(star.drawnTop, GridY(11));
    EXPECT_EQ(star.left, star.drawnLeft);
    EXPECT_EQ(star.top, GridY(11) + 1);
    EXPECT_DOUBLE_EQ(star.exactTop, GridY(11) + 1.0);
    EXPECT_EQ(star.right, star.left + 24);
    EXPECT_EQ(star.bottom, star.top + 24);
  }
  // Without a mouse the paddle stands at (GridX(60), GridY(50)), drawn, with its fall speed.
  EXPECT_EQ(Paddle.x, 479);
  EXPECT_EQ(Paddle.y, 291);
  EXPECT_TRUE(Paddle.shown);
  // The distance from the paddle to the bottom row 349, over 50 and the speed level: 58 / 50 / 1 =
  // 1.16.
  EXPECT_DOUBLE_EQ(Game.FallSpeed, (349 - 291) / 50.0 / 1.0);
  EXPECT_EQ(Pixel(479 + 25, 291 + 2), 2);
  // No star is drawn: the playfield shows only its surface and the paddle.
  EXPECT_EQ(CountColour(232, 58, 630, 280, 8), 399 * 223);
}

TEST_F(NewGameTest, EscapeShowsTheMenuAgainBeforeAnythingIsReset) {
  Game.Score = 50;
  PushKey(kKeyEscape);
  PushExtendedKey(kScanDown);
  PushKey(kKeyEnter);  // " 60 %"
  NewGame();
  EXPECT_FALSE(Shell.AskAgain);
  EXPECT_EQ(Game.BallDelay, 1);
  EXPECT_EQ(Game.StarsInPlay, 10);
  EXPECT_DOUBLE_EQ(Game.PointsFactor, 1.0);
  EXPECT_DOUBLE_EQ(Game.SpeedLevel, 2.0);
  // The step counter starts at the chosen ball delay: 1 here, 0 after the first line.
  EXPECT_EQ(Ball.stepCounter, 1);
  EXPECT_DOUBLE_EQ(Game.FallSpeed, (349 - 291) / 50.0 / 2.0);
  EXPECT_EQ(Game.Score, 0);
  EXPECT_TRUE(KeyBufferEmpty());
}

TEST_F(NewGameTest, BeforeAnyChoiceTheFastestLineHolds) {
  EXPECT_EQ(Game.StarsInPlay, 10);
  // The factor that belongs to a ball delay of 0: (51 - 0) / 50 = 1.02.
  EXPECT_DOUBLE_EQ(Game.PointsFactor, 1.02);
  EXPECT_DOUBLE_EQ(Game.SpeedLevel, 1.0);
  EXPECT_EQ(Ball.reach, 7);
}

TEST_F(NewGameTest, OneMarkerPerSpareBallInRowFour) {
  struct Case {
    std::int16_t balls;
    int lastColumn;  // 0: none
  };
  // Markers stand four columns apart from column 16 on, so n balls end at column 12 + 4n: 3 balls
  // at 24, 16 balls at 76. Zero and negative counts draw none.
  const Case cases[] = {{16, 76}, {3, 24}, {1, 16}, {0, 0}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balls);
    // Markers of the case before would otherwise still be on screen when fewer balls follow.
    cleardevice();
    Game.BallsLeft = c.balls;
    DrawBallMarkers();
    const int y = GridY(4);
    for (int column = 16; column <= 76; column += 4) {
      const bool drawn = c.lastColumn != 0 && column <= c.lastColumn;
      EXPECT_EQ(Pixel(GridX(static_cast<std::uint16_t>(column)), y), drawn ? 3 : 0) << column;
    }
  }
}

}  // namespace
