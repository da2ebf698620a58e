// SPDX-License-Identifier: GPL-2.0-or-later
// The ball: step timing, walls, floor, stars, paddle zones and the points.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/ball.h"
#include "game/playfield.h"
#include "game_fixture.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/harness/sound_log.h"
#include "support/files.h"
#include "support/graphics_state.h"

namespace {

// Puts the ball at a chosen spot with a chosen velocity, runs single ticks of UpdateBall and
// checks what the tick left in the game records. Ball, Paddle, Game, Stars and Shell are globals
// shared by the tests and the game code, so SetUp starts the headless EGA screen, parks the paddle
// and sets up the stars before each test. A test that loops over cases has to put back for itself
// whatever a tick changes. Some tests call StepBall, PlaceBallOnPaddle, DrawBall or ShowScore
// directly, to check one part without the rest of the tick.
class BallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadlessScreen(Adapter::EGA);
    // The paddle far from where the ball is put, so only the tested rule applies.
    Paddle.x = 300;
    Paddle.y = 320;
    SetUpStars();
  }
};

// The ball's exact position, its velocity and its step period.
void ExpectBallMotion(double x, double y, double vx, double vy, int stepPeriod) {
  // Reals are compared within 4 units in the last place, so products such as 3.0 * 1.05 need not
  // match bit for bit; the step period must match exactly.
  EXPECT_DOUBLE_EQ(Ball.exactX, x);
  EXPECT_DOUBLE_EQ(Ball.exactY, y);
  EXPECT_DOUBLE_EQ(Ball.vx, vx);
  EXPECT_DOUBLE_EQ(Ball.vy, vy);
  EXPECT_EQ(Ball.stepPeriod, stepPeriod);
}

// EGA, field 29/10: walls at x 232 and 631, top at y 58, floor at 349.
constexpr int kLeftWall = 232, kRightWall = 631, kTopWall = 58, kFloor = 349;

TEST_F(BallTest, RegularStepEveryMaxOnePeriodTicks) {
  struct Case {
    std::int16_t delay, period;
    int interval;
  };
  // Periods 0 and 1 both give a step on every tick, which is the lower bound of max(1, period).
  const Case cases[] = {{0, 0, 1}, {0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {2, 2, 2}, {4, 5, 5}, {50, 50, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay << " period " << c.period);
    Game.BallDelay = c.delay;
    Ball.stepPeriod = c.period;
    Ball.stepCounter = c.delay;  // as left by the last step
    // Half a pixel per step moves the ball to x 450 at most in 100 ticks, well short of the right
    // wall at 631, so no bounce changes the period during the count.
    PutBall(400.0, 200.0, 0.5, 0.0, 4);
    std::vector<int> stepTicks;
    for (int tick = 1; tick <= 100; ++tick) {
      const double before = Ball.exactX;
      UpdateBall();
      if (Ball.exactX != before) stepTicks.push_back(tick);
    }
    // Has to be an ASSERT: front() on an empty vector is undefined, so the test must stop here if
    // the ball never moved.
    ASSERT_FALSE(stepTicks.empty());
    EXPECT_EQ(stepTicks.front(), c.interval);
    // At interval 50 the steps fall on ticks 50 and 100, so even the slowest case leaves one gap
    // to compare.
    for (std::size_t i = 1; i < stepTicks.size(); ++i) EXPECT_EQ(stepTicks[i] - stepTicks[i - 1], c.interval);
  }
}

// Each wall bounce adds 1 to the step period, and the period carries over from one PutBall to the
// next. It is deliberately not reset between the two bounces, so 0 becomes 1 and then 2, and ten
// ticks give five steps.
TEST_F(BallTest, WallBouncesSlowTheBallDown) {
  // With no delay the ball steps every tick; after two bounces every second tick.
  Game.BallDelay = 0;
  Ball.stepPeriod = 0;
  PutBall(kLeftWall + 7.0, 200.0, -1.0, 0.0, 5);  // outside the margin of 5: no bounce
  UpdateBall();
  EXPECT_EQ(Ball.stepPeriod, 0);
  PutBall(kLeftWall + 5.0, 200.0, -1.0, 0.0, 5);
  UpdateBall();
  EXPECT_EQ(Ball.stepPeriod, 1);
  PutBall(kRightWall - 5.0, 200.0, 1.0, 0.0, 5);
  UpdateBall();
  EXPECT_EQ(Ball.stepPeriod, 2);
  PutBall(400.0, 200.0, 1.0, 0.0, 5);
  Ball.stepCounter = 0;
  int steps = 0;
  for (int tick = 0; tick < 10; ++tick) {
    const double before = Ball.exactX;
    UpdateBall();
    if (Ball.exactX != before) ++steps;
  }
  EXPECT_EQ(steps, 5);
}

// Side walls push the ball back 4 pixels and score 4; the top pushes it 3 and scores 2. For the
// left wall, x goes 239, 243 after the push, 244 after the extra step and 245 after the regular
// one, while y gains 0.5 in each of the two steps.
TEST_F(BallTest, WallsAndTopPushBackReverseAndScore) {
  struct Case {
    const char* name;
    double x, y, vx, vy;
    double expectX, expectY, expectVx, expectVy;
    int points;
  };
  // Push-back, the extra step, then the regular step of the tick (no delay): two steps each.
  const Case cases[] = {
      {"left wall", kLeftWall + 7.0, 200.0, -1.0, 0.5, kLeftWall + 7.0 + 4.0 + 2.0, 201.0, 1.0, 0.5, 4},
      {"right wall", kRightWall - 7.0, 200.0, 1.0, 0.5, kRightWall - 7.0 - 4.0 - 2.0, 201.0, -1.0, 0.5, 4},
      {"top wall", 400.0, kTopWall + 7.0, 1.0, -3.0, 402.0, kTopWall + 7.0 + 3.0 + 6.0, 1.0, 3.0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game.Score = 10;
    Game.BallDelay = 0;
    Ball.stepPeriod = 0;
    PutBall(c.x, c.y, c.vx, c.vy, 7);
    UpdateBall();
    ExpectBallMotion(c.expectX, c.expectY, c.expectVx, c.expectVy, 1);
    EXPECT_EQ(Game.Score, 10 + c.points);
  }
}

// The side margin is the last argument of PutBall: with 7, a ball at 232 + 8 is left alone. The
// floor ignores that margin and uses a fixed 9, so y 339 is still in play and y 340 is lost. Zero
// velocity keeps the steps from shifting these positions.
TEST_F(BallTest, WallMarginIsReachAndFloorHasNone) {
  Game.BallDelay = 0;
  // One pixel short of the reach margin: no bounce.
  PutBall(kLeftWall + 8.0, 200.0, 0.0, 0.0, 7);
  UpdateBall();
  EXPECT_EQ(Game.Score, 0);
  // The floor test: the ball's top 9 pixels above the floor.
  Game.BallsLeft = 5;
  PutBall(400.0, kFloor - 10.0, 0.0, 0.0, 7);
  UpdateBall();
  EXPECT_EQ(Game.BallsLeft, 5);
  PutBall(400.0, kFloor - 9.0, 0.0, 0.0, 7);
  UpdateBall();
  EXPECT_EQ(Game.BallsLeft, 4);
}

TEST_F(BallTest, LosingABallPutsItOnThePaddleAndStepsItOff) {
  Game.BallDelay = 0;
  Game.BallsLeft = 3;
  Game.Score = 77;
  Ball.lastX = 400;
  Ball.lastY = 340;
  PutBall(400.0, 341.0, 2.0, 3.0, 7);
  UpdateBall();
  EXPECT_EQ(Game.BallsLeft, 2);
  EXPECT_EQ(Game.Score, 77);  // a lost ball costs nothing
  EXPECT_TRUE(Ball.waiting);
  // Placed at (325, 305), drawn there, then the extra step and the regular step of (+1, -3).
  EXPECT_EQ(Ball.lastX, 325);
  // The last drawn position stays at the placing point, 300 + 25 and 320 - 15, because the two
  // steps that follow in this tick come after the drawing.
  EXPECT_EQ(Ball.lastY, 305);
  ExpectBallMotion(327.0, 299.0, 1.0, -3.0, 0);
}

// With the paddle at y 76 the new ball is placed at 76 - 15 = 61, already within 7 pixels of the
// top at 58. One tick therefore both takes a ball and scores the 2 points of the top, so the floor
// has to be handled before the top.
TEST_F(BallTest, BallLostBelowAHighPaddleBouncesOffTheTopInTheSameTick) {
  Game.BallDelay = 0;
  Game.BallsLeft = 3;
  Paddle.x = 300;
  Paddle.y = 76;  // the highest the paddle can stand
  PutBall(400.0, 345.0, 1.0, 3.0, 7);
  UpdateBall();
  EXPECT_EQ(Game.BallsLeft, 2);
  EXPECT_EQ(Game.Score, 2);
  EXPECT_DOUBLE_EQ(Ball.vy, 3.0);
}

TEST_F(BallTest, MarkerOfTheUsedBallIsClearedButNoneForTheLast) {
  const int top = 10, bottom = 40;  // the marker row, above the playfield
  struct Case {
    std::int16_t ballsLeft;
    bool drawsInMarkerRow;
  };
  // The last case goes from 0 to -1 balls: there is no marker left to clear, yet the ball is still
  // placed and waits.
  const Case cases[] = {{16, true}, {1, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ballsLeft);
    cleardevice();
    Game.BallsLeft = c.ballsLeft;
    PutBall(400.0, 341.0, 1.0, 3.0, 7);
    UpdateBall();
    EXPECT_EQ(Game.BallsLeft, c.ballsLeft - 1);
    const int rim = CountColour(0, top, 639, bottom, 3);
    EXPECT_EQ(rim > 0, c.drawsInMarkerRow);
    EXPECT_TRUE(Ball.waiting);
  }
  // The marker just used is at column 4 (BallsLeft + 1) + 12: the rightmost one for 16 balls.
  cleardevice();
  // The tick lowers BallsLeft to 15 before the marker is cleared, so the column is 4 * 16 + 12 =
  // 76. The second check shows that no marker further left was touched.
  Game.BallsLeft = 16;
  PutBall(400.0, 341.0, 1.0, 3.0, 7);
  UpdateBall();
  EXPECT_GT(CountColour(GridX(76) - 10, top, GridX(76) + 10, bottom, 3), 0);
  EXPECT_EQ(CountColour(0, top, GridX(76) - 11, bottom, 3), 0);
}

TEST_F(BallTest, StarPointsGrowWithDepthAndFactor) {
  struct Case {
    std::int16_t top;
    double factor;
    int points;
  };
  // Points are top / 2 * factor, divided as a real and rounded at the end. Top 101 proves it: 50.5
  // * 1.02 = 51.51 gives 52, where a whole-number division would give 51.
  const Case cases[] = {{100, 1.02, 51}, {101, 1.02, 52}, {300, 0.02, 3}, {65, 0.86, 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    Game.Score = 0;
    Game.PointsFactor = c.factor;
    Game.BallDelay = 4;
    Ball.stepPeriod = 9;
    StarRecord& star = Stars[3];
    star.active = 1;
    star.left = 300;
    star.right = 324;
    star.top = c.top;
    star.bottom = static_cast<std::int16_t>(c.top + 24);
    PutBall(308.0, c.top + 5.0, 1.0, -3.0, 7);
    UpdateBall();
    EXPECT_EQ(Game.Score, c.points);
    EXPECT_EQ(star.active, 0);
    // A star reverses both components and makes the ball 5% faster. It also brings the step period
    // back to BallDelay, here from 9 to 4, undoing the slowing by wall bounces.
    EXPECT_DOUBLE_EQ(Ball.vx, -1.05);
    EXPECT_DOUBLE_EQ(Ball.vy, 3.0 * 1.05);
    EXPECT_EQ(Ball.stepPeriod, 4);
  }
}

// The ball lies inside both stars, and the first hit does not end the search. Two reversals cancel
// out, so the direction stays and only the speed grows, by 1.05 twice. Each star's points are
// rounded on their own before they are added.
TEST_F(BallTest, TwoStarsHitInOneTickReverseTheBallTwice) {
  Game.PointsFactor = 1.02;
  for (int k : {2, 5}) {
    StarRecord& star = Stars[k];
    star.active = 1;
    star.left = static_cast<std::int16_t>(290 + k);
    star.right = static_cast<std::int16_t>(star.left + 24);
    star.top = static_cast<std::int16_t>(100 + k);
    star.bottom = static_cast<std::int16_t>(star.top + 24);
  }
  PutBall(308.0, 110.0, 1.0, -3.0, 7);
  UpdateBall();
  EXPECT_EQ(Stars[2].active, 0);
  EXPECT_EQ(Stars[5].active, 0);
  EXPECT_EQ(Game.Score, 52 + 54);  // 102/2*1.02 = 52.02, 105/2*1.02 = 53.55
  EXPECT_DOUBLE_EQ(Ball.vx, 1.0 * 1.05 * 1.05);
  EXPECT_DOUBLE_EQ(Ball.vy, -3.0 * 1.05 * 1.05);
}

TEST_F(BallTest, StarsOutsideTheGameOrOutOfPlayAreNotHit) {
  // Only indexes up to 4 belong to this game, so star 6 must be skipped although it is active and
  // lies right under the ball.
  Game.StarsInPlay = 4;
  for (int k : {3, 6}) {
    StarRecord& star = Stars[k];
    star.active = (k == 6) ? 1 : 0;  // 3 is out of play, 6 is not in this game
    star.left = 300;
    star.right = 324;
    star.top = 100;
    star.bottom = 124;
  }
  PutBall(308.0, 110.0, 1.0, -3.0, 7);
  UpdateBall();
  EXPECT_EQ(Game.Score, 0);
  EXPECT_EQ(Stars[6].active, 1);
  EXPECT_DOUBLE_EQ(Ball.vx, 1.0);
}

TEST_F(BallTest, PaddleZonesTurnOrReflectTheBall) {
  struct Case {
    int offset;  // hitX - Paddle.x
    double vx, vy;
    double expectVx, expectVy;
  };
  // Offsets -4 to 9 are the left end, 10 to 40 the middle and 41 to 54 the right end. An end swaps
  // the components: the new vx is 3 * 1.2 = 3.6 away from the middle, the new vy is 1 / 1.2. For
  // this ball moving right, the left end also turns the vertical direction round, while the right
  // end keeps it. The middle only reverses vy.
  const Case cases[] = {
      {-4, 1.0, 3.0, -3.6, -1.0 / 1.2},  // left end, falling
      {9, 1.0, 3.0, -3.6, -1.0 / 1.2},
      {0, 1.0, -3.0, -3.6, 1.0 / 1.2},   // left end, rising
      {10, 1.0, 3.0, 1.0, -3.0},         // middle
      {40, 1.0, -3.0, 1.0, 3.0},         // middle, from below
      {41, 1.0, 3.0, 3.6, 1.0 / 1.2},    // right end, falling
      {54, 1.0, 3.0, 3.6, 1.0 / 1.2},
      {50, 1.0, -3.0, 3.6, -1.0 / 1.2},  // right end, rising
      {-5, 1.0, 3.0, 1.0, 3.0},          // beside the paddle
      {55, 1.0, 3.0, 1.0, 3.0},
  };
  Paddle.x = 300;
  Paddle.y = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    Game.BallDelay = 2;
    Ball.stepPeriod = 6;
    // The point tested against the paddle is 2 right of and 1 below the ball's position, hence the
    // - 2.0 here.
    PutBall(Paddle.x + c.offset - 2.0, Paddle.y - 3.0, c.vx, c.vy, 7);  // hitY = Paddle.y - 2
    UpdateBall();
    EXPECT_DOUBLE_EQ(Ball.vx, c.expectVx);
    EXPECT_DOUBLE_EQ(Ball.vy, c.expectVy);
    const bool hit = c.offset >= -4 && c.offset <= 54;
    EXPECT_EQ(Ball.stepPeriod, hit ? 2 : 6);
  }
}

TEST_F(BallTest, MiddleOfThePaddlePushesTheBallBackOut) {
  Paddle.x = 300;
  Paddle.y = 200;
  Game.BallDelay = 3;  // no regular step this tick
  Ball.stepCounter = 3;
  // The tested point is (320, 198), offset 20 and so in the middle zone. Without a regular step, y
  // 191 is made up of the push-back and the extra step alone.
  PutBall(318.0, 197.0, 1.0, 3.0, 7);
  UpdateBall();
  EXPECT_DOUBLE_EQ(Ball.exactY, 197.0 - 3.0 - 3.0);  // push-back, then the extra step
  PutBall(318.0, 201.0, 1.0, -3.0, 7);               // rising into it from below
  UpdateBall();
  EXPECT_DOUBLE_EQ(Ball.exactY, 201.0 + 3.0 + 3.0);
}

TEST_F(BallTest, PaddleIsHitOnlyLevelWithIt) {
  Paddle.x = 300;
  Paddle.y = 200;
  struct Case {
    int hitY;
    bool hit;
  };
  // The paddle catches hitY from 7 above Paddle.y to 4 below it, both ends included; the other two
  // rows lie one pixel outside.
  const Case cases[] = {{200 - 7, true}, {200 - 8, false}, {204, true}, {205, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hitY);
    PutBall(318.0, c.hitY - 1.0, 1.0, 3.0, 7);
    UpdateBall();
    EXPECT_EQ(Ball.vy < 0, c.hit);
  }
}

TEST_F(BallTest, PlacingPutsTheBallAboveThePaddleMiddle) {
  Paddle.x = 301;
  Paddle.y = 200;
  Game.BallDelay = 8;
  PlaceBallOnPaddle();
  ExpectBallMotion(326.0, 185.0, 1.0, -3.0, 8);
  EXPECT_EQ(Ball.x, 326);
  EXPECT_EQ(Ball.y, 185);
  EXPECT_TRUE(Ball.waiting);
}

// A half goes away from zero: 12.5 gives 13, where rounding to even would give 12. Reach is the
// larger speed component as a whole number plus 4, so it follows vx in the first step (2.5 gives
// 3) and vy in the second (4.6 gives 5). Being larger than one step, it lets a fast ball meet a
// wall's margin before it gets past.
TEST_F(BallTest, StepRoundsHalvesAwayAndSetsReach) {
  PutBall(10.0, 10.0, 2.5, -0.5, 0);
  Game.BallDelay = 5;
  StepBall();
  EXPECT_EQ(Ball.x, 13);  // 12.5
  EXPECT_EQ(Ball.y, 10);  // 9.5
  EXPECT_EQ(Ball.reach, 3 + 4);
  EXPECT_EQ(Ball.stepCounter, 5);
  PutBall(10.0, 10.0, -0.4, -4.6, 0);
  StepBall();
  EXPECT_EQ(Ball.reach, 5 + 4);
}

TEST_F(BallTest, DrawBallErasesInDarkGreyThenDrawsWhite) {
  // The ground is painted in the erasing colour, so an erased ball leaves no trace on it. The old
  // position (0, 0) lies outside the bar on black, where a wrong erase on the first drawing would
  // show.
  setfillstyle(SolidFill, 8);
  bar(300, 100, 340, 140);
  Ball.firstDraw = true;
  DrawBall(0, 0, 310, 110);
  EXPECT_FALSE(Ball.firstDraw);
  EXPECT_EQ(Pixel(310, 110), 15);
  EXPECT_EQ(Pixel(314, 113), 15);
  EXPECT_EQ(Pixel(312, 111), 8);  // only the outline
  EXPECT_EQ(Pixel(0, 0), 0);       // nothing erased on the first drawing
  DrawBall(310, 110, 320, 120);
  EXPECT_EQ(Pixel(310, 110), 8);
  EXPECT_EQ(Pixel(320, 120), 15);
}

TEST_F(BallTest, ScoreIsDrawnRightAlignedInYellow) {
  Game.Score = 1234;
  ShowScore();
  EXPECT_GT(CountColour(GridX(10), GridY(19), GridX(22), GridY(22), 14), 0);
  // Alignment is checked through the text settings ShowScore leaves behind; the pixel count only
  // shows that something yellow was drawn in the score's area.
  EXPECT_EQ(CurrentText(), (TextSettingsType{TriplexFont, HorizDir, 2, RightText, CenterText}));
  EXPECT_EQ(getcolor(), 14);
}

// The speaker calls of one tick, without their times.
std::vector<std::string> SoundsOfOneTick(bool soundOn, double x, double y, double vx, double vy) {
  const TempFolder folder;
  const std::string path = folder.File("sounds.log");
  OpenSoundLog(path);
  Shell.SoundOn = soundOn;
  PutBall(x, y, vx, vy, 7);
  UpdateBall();
  // The log is closed before it is read back, so that nothing is still held in a buffer.
  CloseSoundLog();
  std::vector<std::string> calls;
  std::istringstream lines(ReadFile(path));
  std::string time, what;
  while (lines >> time >> what) {
    if (what == "on") {
      std::string hz;
      // An "on" line has a third word, the frequency. It must be taken here, or the loop would
      // read it as the time of the next line and lose its place.
      lines >> hz;
      what += " " + hz;
    }
    calls.push_back(what);
  }
  return calls;
}

// Each tick ends with one "off", however many tones came before it and even with the sound
// switched off; SoundOn holds back only the tones. A lost ball and a star give two tones in a row,
// a wall and the paddle one.
TEST_F(BallTest, TonesOnlyWithSoundOnSilenceAlways) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SoundsOfOneTick(true, kLeftWall + 5.0, 200.0, -1.0, 0.0), (V{"on 1000", "off"}));
  EXPECT_EQ(SoundsOfOneTick(false, kLeftWall + 5.0, 200.0, -1.0, 0.0), (V{"off"}));
  Game.BallsLeft = 4;
  EXPECT_EQ(SoundsOfOneTick(true, 400.0, 345.0, 1.0, 3.0), (V{"on 1000", "on 2000", "off"}));
  Paddle.x = 300;
  Paddle.y = 200;
  EXPECT_EQ(SoundsOfOneTick(true, 318.0, 197.0, 1.0, 3.0), (V{"on 800", "off"}));
  Stars[1].active = 1;
  Stars[1].left = 400;
  Stars[1].right = 424;
  Stars[1].top = 100;
  Stars[1].bottom = 124;
  EXPECT_EQ(SoundsOfOneTick(true, 408.0, 110.0, 1.0, 3.0), (V{"on 1000", "on 1500", "off"}));
}

}  // namespace
