// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/devices/keyboard_feed.h"
#include "platform/graphics/graphics_feed.h"
#include "support/dialog_fixture.h"

namespace dialogs {
namespace {

using SpeedMenuTest = DialogTest;

// What one line of the menu puts into Game. The fourth value, SpeedLevel, is the line's own number
// and so has no field here.
struct LineValues {
  std::int16_t ballDelay;
  std::int16_t stars;
  double pointsFactor;
};

const LineValues kLines[9] = {
    {}, {0, 10, 1.02}, {1, 10, 1.00}, {2, 10, 0.98}, {4, 8, 0.94},
    {8, 6, 0.86}, {15, 4, 0.72}, {30, 2, 0.42}, {50, 0, 0.02},
};

// Takes a line from 1 to 8. The factor is checked against the table and against its formula, so a
// wrong table entry shows as well.
void ExpectLine(int line) {
  EXPECT_EQ(Game.BallDelay, kLines[line].ballDelay);
  EXPECT_EQ(Game.StarsInPlay, kLines[line].stars);
  EXPECT_DOUBLE_EQ(Game.PointsFactor, kLines[line].pointsFactor);
  EXPECT_DOUBLE_EQ(Game.PointsFactor, (51 - Game.BallDelay) / 50.0);
  EXPECT_DOUBLE_EQ(Game.SpeedLevel, line);
}

TEST_F(SpeedMenuTest, EnterAppliesAllFourValuesOfTheHighlightedLine) {
  for (int line = 1; line <= 8; ++line) {
    SCOPED_TRACE(line);
    const auto before = Screen();
    for (int i = 1; i < line; ++i) Ext(kScanDown);
    PushKey(kKeyEnter);
    ChooseBallSpeed();
    ExpectLine(line);
    EXPECT_FALSE(Shell.AskAgain);
    EXPECT_EQ(Game.SpeedMenuKey, 0);
    EXPECT_EQ(Mouse.MouseStepX, 1);
    EXPECT_EQ(Mouse.MouseStepY, 1);
    EXPECT_TRUE(KeyBufferEmpty());
    // The closed menu must give back every pixel it covered.
    EXPECT_TRUE(Screen() == before);
  }
}

struct MoveCase {
  const char* name;
  std::vector<int> keys;  // ordinary keys and Extended(scan)
  // The line that is highlighted when Enter follows the keys, and whose values must then hold.
  int line;
};

TEST_F(SpeedMenuTest, HighlightMovesAndWraps) {
  const MoveCase cases[] = {
      {"up from line 1 wraps to 8", {Extended(kScanUp)}, 8},
      {"down from line 8 wraps to 1",
       {Extended(kScanDown), Extended(kScanDown), Extended(kScanDown), Extended(kScanDown), Extended(kScanDown),
        Extended(kScanDown), Extended(kScanDown), Extended(kScanDown)},
       1},
      {"capital P is Down", {'P', 'P', 'P'}, 4},
      {"capital H is Up", {'H', 'H'}, 7},
      {"lower-case p and h do nothing", {'p', 'h'}, 1},
      {"other keys do nothing", {'x', Extended(kScanLeft), Extended(kScanRight), Extended(kScanF1), ' '}, 1},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    PushKeys(c.keys);
    PushKey(kKeyEnter);
    ChooseBallSpeed();
    ExpectLine(c.line);
  }
}

TEST_F(SpeedMenuTest, HighlightIsDrawnInTheMenu) {
  Ext(kScanDown);
  // Without Enter the menu stays open, so its pixels and the highlighted item can be read.
  ASSERT_TRUE(WaitsForInput([] { ChooseBallSpeed(); }));
  // Drawing area of the speed window starts at screen 66,60; line i spans y FixedGridY(2i + 5)..(2i + 7).
  EXPECT_EQ(Pixel(66 + 17, 60 + 40), 3u);   // line 1 plain again
  EXPECT_EQ(Pixel(66 + 17, 60 + 53), 13u);  // line 2 highlighted
  EXPECT_EQ(Pixel(66 + 60, 60 + 29), 14u);  // the line under "Ballspeed"
  EXPECT_EQ(Choice.SpeedItem, 2);
  EXPECT_EQ(Choice.ChoiceSet, 2);
}

TEST_F(SpeedMenuTest, ZLeavesWithoutApplyingALine) {
  for (char z : {'z', 'Z'}) {
    SCOPED_TRACE(z);
    // A fresh start, so that Z does not begin with what the round for z left behind.
    Start(Adapter::EGA);
    // A game played at "  1 %"...
    for (int i = 1; i < 8; ++i) Ext(kScanDown);
    PushKey(kKeyEnter);
    ChooseBallSpeed();
    // ...then z with another line highlighted: no delay, the rest stays.
    Ext(kScanDown);
    PushKey(static_cast<std::uint8_t>(z));
    ChooseBallSpeed();
    EXPECT_EQ(Game.BallDelay, 0);
    EXPECT_EQ(Game.StarsInPlay, 0);
    EXPECT_DOUBLE_EQ(Game.PointsFactor, 0.02);
    EXPECT_DOUBLE_EQ(Game.SpeedLevel, 8.0);
    EXPECT_FALSE(Shell.AskAgain);
  }
}

TEST_F(SpeedMenuTest, ZInTheFirstMenuOfARunLeavesTheValuesOfLineOne) {
  PushKey('z');
  ChooseBallSpeed();
  ExpectLine(1);  // usable by the paddle: SpeedLevel is never 0
}

TEST_F(SpeedMenuTest, EscapeAsksAgainAndTheNextMenuStartsAtLineOne) {
  for (int i = 1; i < 4; ++i) Ext(kScanDown);
  PushKey(kKeyEnter);
  ChooseBallSpeed();  // " 16 %"
  const auto before = Screen();
  Ext(kScanDown);
  Ext(kScanDown);
  PushKey(kKeyEscape);
  ChooseBallSpeed();
  EXPECT_TRUE(Shell.AskAgain);
  EXPECT_EQ(Game.BallDelay, 0);
  EXPECT_EQ(Game.StarsInPlay, 8);
  EXPECT_DOUBLE_EQ(Game.SpeedLevel, 4.0);
  EXPECT_TRUE(Screen() == before);

  PushKey(kKeyEnter);
  ChooseBallSpeed();
  EXPECT_FALSE(Shell.AskAgain);
  ExpectLine(1);
}

TEST_F(SpeedMenuTest, QAndPgDnStopTheProgram) {
  for (int k : {int{'Q'}, int{'q'}, Extended(kScanPgDn)}) {
    SCOPED_TRACE(k);
    // The key before ended the program in the middle of the menu, so each one gets a new start.
    Start(Adapter::EGA);
    Ext(kScanDown);
    PushKeys({k});
    EXPECT_EQ(HaltCode([] { ChooseBallSpeed(); }), 2);
  }
}

TEST_F(SpeedMenuTest, MouseMovesTheHighlightAndTheLeftButtonChooses) {
  Shell.MouseOn = true;
  WithScript("wait 20\nmouse move 0 60\nwait 20\nmouse move 0 60\nwait 20\nmouse click left\n",
                  [] { ChooseBallSpeed(); });
  ExpectLine(3);
}

}  // namespace
}  // namespace dialogs
