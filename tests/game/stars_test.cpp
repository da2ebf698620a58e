// SPDX-License-Identifier: GPL-2.0-or-later
// The falling stars: schedule, start conditions, fall and the floor penalty.
#include <gtest/gtest.h>

#include <vector>

#include "game/stars.h"
#include "game_fixture.h"
#include "platform/graphics/graphics_feed.h"
#include "support/halt_code.h"

namespace {

// Plays the stars tick by tick through AdvanceStars, or calls SpawnStar, DrawStar and EraseStar
// directly. Two counters in Game set the pace: StarDivider counts ticks up to a star step, and
// SpawnDivider counts star steps up to an attempt to start a star. A star step deals with the star
// in CurrentStar and then passes the turn on. SetUp gives ten stars and a fall of one pixel per
// step; tests set the counters themselves to reach a given step at once.
class StarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadlessScreen(Adapter::EGA);
    SetUpStars();
    Game.StarsInPlay = 10;
    Game.FallSpeed = 1.0;
  }
};

TEST_F(StarsTest, StarStepOnTickEightThenEverySeventh) {
  Game.TimeSeconds = 1;  // no star may start
  std::vector<int> stepTicks;
  for (int tick = 1; tick <= 40; ++tick) {
    const int before = Game.CurrentStar;
    AdvanceStars();
    // With ten stars in play every star step passes the turn on, so a changed turn marks the step.
    if (Game.CurrentStar != before) stepTicks.push_back(tick);
  }
  // A step comes when the divider is found at 7. Counting up from 0, that is the eighth tick at
  // first; afterwards seven ticks are enough.
  EXPECT_EQ(stepTicks, (std::vector<int>{8, 15, 22, 29, 36}));
}

TEST_F(StarsTest, FirstStartAttemptAtTenthStarStepThenEveryEleventh) {
  Game.TimeSeconds = 0;
  std::vector<int> startSteps;
  std::vector<int> startedStars;
  int starStep = 0;
  // Star step n falls on tick 7n + 1, so this is just long enough for forty of them.
  for (int tick = 1; tick <= 7 * 40 + 1; ++tick) {
    // Read before the call, because the star step moves the turn on to the next star.
    const int k = Game.CurrentStar;
    const bool wasActive = Stars[k].active != 0;
    const int dividerBefore = Game.StarDivider;
    AdvanceStars();
    if (dividerBefore == 7) ++starStep;
    if (!wasActive && Stars[k].active != 0) {
      startSteps.push_back(starStep);
      startedStars.push_back(k);
    }
  }
  // An attempt comes when SpawnDivider is found at 10, and leaves it at 0, so eleven steps lie
  // between two attempts. At second 0 each attempt succeeds.
  EXPECT_EQ(startSteps, (std::vector<int>{10, 21, 32}));
  // The star whose turn it is at that step: 10, then 1, then 2.
  EXPECT_EQ(startedStars, (std::vector<int>{10, 1, 2}));
}

TEST_F(StarsTest, StartsOnlyOnSecondsThatAreMultiplesOfSix) {
  struct Case {
    std::int16_t seconds;
    bool starts;
  };
  // Zero counts as a multiple of six; negative times start nothing, not even -6.
  const Case cases[] = {{0, true}, {6, true}, {30, true}, {54, true}, {1, false},
                        {5, false}, {59, false}, {-6, false}, {-1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // Clears the star that the case before may have started, which would otherwise pass for a new
    // one.
    SetUpStars();
    Game.CurrentStar = 4;
    Game.TimeSeconds = c.seconds;
    SpawnStar();
    EXPECT_EQ(Stars[4].active != 0, c.starts);
  }
}

TEST_F(StarsTest, NoStartWithoutStarsOrWhileTheStarFalls) {
  // A second at which a star could start, so that the lack of stars is what prevents it.
  Game.TimeSeconds = 12;
  Game.StarsInPlay = 0;
  SpawnStar();
  EXPECT_EQ(Stars[1].active, 0);

  Game.StarsInPlay = 10;
  Game.CurrentStar = 2;
  Stars[2].active = 1;
  Stars[2].top = 200;
  Stars[2].exactTop = 200.25;
  SpawnStar();
  // A second start would have put the falling star back at the top.
  EXPECT_EQ(Stars[2].top, 200);
  EXPECT_DOUBLE_EQ(Stars[2].exactTop, 200.25);
}

TEST_F(StarsTest, NewStarEntersBelowTheTopAtARandomColumn) {
  Game.TimeSeconds = 18;
  // The column is random, so one attempt would prove little.
  for (int attempt = 0; attempt < 50; ++attempt) {
    // SpawnStar leaves an active star alone, so the star is freed before each attempt.
    Stars[1].active = 0;
    Game.CurrentStar = 1;
    SpawnStar();
    const StarRecord& star = Stars[1];
    ASSERT_EQ(star.active, 1);
    EXPECT_EQ(star.drawnTop, GridY(11));
    EXPECT_EQ(star.top, GridY(11) + 1);
    EXPECT_DOUBLE_EQ(star.exactTop, GridY(11) + 1.0);
    EXPECT_EQ(star.bottom, star.top + 24);
    EXPECT_EQ(star.right, star.left + 24);
    EXPECT_EQ(star.drawnLeft, star.left);
    bool onAColumn = false;
    for (int column = 30; column <= 69; ++column) onAColumn = onAColumn || star.left == GridX(column);
    EXPECT_TRUE(onAColumn) << star.left;
  }
}

TEST_F(StarsTest, StartedStarIsDrawnByTheSameStepAndLagsOneFall) {
  Game.TimeSeconds = 0;
  Game.FallSpeed = 2.5;
  Game.SpawnDivider = 10;  // the next star step tries to start a star
  Game.StarDivider = 7;
  Game.CurrentStar = 3;
  // One call does three things in order: it starts the star at row 65, draws it there and then
  // lets it fall. So top is already ahead of drawnTop afterwards.
  AdvanceStars();
  const StarRecord& star = Stars[3];
  ASSERT_EQ(star.active, 1);
  EXPECT_EQ(star.drawnTop, GridY(11) + 1);  // drawn where it entered
  EXPECT_EQ(star.drawnLeft, star.left);
  EXPECT_EQ(star.top, GridY(11) + 4);       // 65 + 2.5 = 67.5, rounded up
  // The bottom still belongs to the drawn position; the fall moved the top alone.
  EXPECT_EQ(star.bottom, GridY(11) + 1 + 24);
  EXPECT_EQ(Game.CurrentStar, 4);
  EXPECT_EQ(Game.SpawnDivider, 0);
  // The star's fill colour is on screen at the middle of its drawn box.
  EXPECT_EQ(Pixel(star.drawnLeft + 12, star.drawnTop + 12), StarFillColours[3]);
}

TEST_F(StarsTest, StarAtTheFloorCostsThreeHundredPointsNeverBelowZero) {
  struct Case {
    std::int32_t before, after;
  };
  // A score below 300 ends at 0 instead of going negative: 299 gives 0, 301 gives 1.
  const Case cases[] = {{0, 0}, {299, 0}, {300, 0}, {301, 1}, {1000, 700}};
  const int floorLimit = GridY(60) - 28;  // 321
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Game.Score = c.before;
    Game.StarDivider = 7;
    Game.CurrentStar = 5;
    StarRecord& star = Stars[5];
    star.active = 1;
    // One pixel above the limit, so that the single step with fall speed 1.0 lands exactly on it.
    star.exactTop = floorLimit - 1.0;
    star.top = static_cast<std::int16_t>(floorLimit - 1);
    star.drawnTop = star.top;
    AdvanceStars();
    EXPECT_EQ(star.top, floorLimit);
    EXPECT_EQ(star.active, 0);
    EXPECT_EQ(Game.Score, c.after);
  }
}

TEST_F(StarsTest, StarJustAboveTheLimitKeepsFalling) {
  Game.Score = 500;
  Game.StarDivider = 7;
  Game.CurrentStar = 5;
  StarRecord& star = Stars[5];
  star.active = 1;
  // From 319 the step leads to 320, one pixel short of the limit of 321.
  star.exactTop = GridY(60) - 30.0;
  star.top = static_cast<std::int16_t>(GridY(60) - 30);
  star.drawnTop = star.top;
  AdvanceStars();
  EXPECT_EQ(star.active, 1);
  EXPECT_EQ(Game.Score, 500);
}

TEST_F(StarsTest, WithoutStarsNothingStartsAndTheTurnStaysOne) {
  Game.StarsInPlay = 0;
  // Time would allow a start at every attempt, so nothing but the empty field holds the stars
  // back.
  Game.TimeSeconds = 0;
  for (int tick = 0; tick < 2000; ++tick) AdvanceStars();
  EXPECT_EQ(Game.CurrentStar, 1);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(Stars[k].active, 0);
}

TEST_F(StarsTest, TurnGoesRoundTheStarsInPlayOnly) {
  Game.StarsInPlay = 3;
  Game.TimeSeconds = 1;
  std::vector<int> turns;
  // 36 ticks hold five star steps, enough to see the turn go from 3 back to 1.
  for (int tick = 1; tick <= 7 * 5 + 1; ++tick) {
    const int dividerBefore = Game.StarDivider;
    AdvanceStars();
    // Taken after the call, so the list holds the star that is next, beginning with 2.
    if (dividerBefore == 7) turns.push_back(Game.CurrentStar);
  }
  EXPECT_EQ(turns, (std::vector<int>{2, 3, 1, 2, 3}));
}

TEST_F(StarsTest, StarNumberOutsideOneToTenEndsWith201) {
  // The two numbers next to the valid range on either side.
  for (int k : {0, 11}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(HaltCode([k] { EraseStar(k); }), 201);
  }
}

TEST_F(StarsTest, EraseAndDrawUseTheStarsColoursAndPosition) {
  setfillstyle(SolidFill, 8);
  bar(200, 100, 300, 200);
  DrawStar(6, 220, 120);
  // DrawStar notes where it drew; EraseStar is given the star's number alone and relies on this.
  EXPECT_EQ(Stars[6].drawnLeft, 220);
  EXPECT_EQ(Stars[6].drawnTop, 120);
  EXPECT_EQ(Pixel(232, 132), StarFillColours[6]);
  EXPECT_EQ(Pixel(232, 120), StarOutlineColours[6]);  // the top tip
  EXPECT_EQ(Pixel(221, 121), 8);                       // the corner of the box stays background
  EraseStar(6);
  // The whole square, 101 by 101 pixels with both edges, is background again, so erasing left no
  // trace of the outline.
  EXPECT_EQ(CountColour(200, 100, 300, 200, 8), 101 * 101);
}

}  // namespace
