// SPDX-License-Identifier: GPL-2.0-or-later
// The clock display and the graphics settings kept around dialogs.
#include <gtest/gtest.h>

#include "platform/devices/clock.h"
#include "platform/graphics/graphics_feed.h"
#include "records/flags.h"
#include "records/records.h"
#include "screen/clock_display.h"
#include "screen/mouse.h"
#include "screen/settings.h"
#include "support/graphics_state.h"
#include "support/pixels.h"
#include "support/screen_fixture.h"

namespace {

// Every test starts on a new screen at the same time of day, so the first tick can be checked
// against second 7. The text tests use plain TEST because they only format numbers.
class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadlessScreen(Adapter::EGA);  // the clock starts at 09:05:07.00
  }
};

// The expected texts fit a zero put before each number below ten, also a negative one, and the
// whole cut to five characters: 0 and -1 give "00:0-1", shown as "00:0-", and -1 and 0 give
// "0-1:00", shown as "0-1:0".
TEST(ClockTexts, RemainingTime) {
  struct Case {
    int timeLeft;
    const char* text;
  };
  const Case cases[] = {{600, "10:00"}, {599, "09:59"}, {60, "01:00"}, {9, "00:09"},
                        {0, "00:00"},   {-1, "00:0-"},  {-60, "0-1:0"}, {-61, "0-1:0"}};
  for (const Case& c : cases) {
    // Division truncates toward zero, so -61 splits into -1 minute and -1 second, and -1 into 0
    // minutes and -1 second.
    const auto minutes = static_cast<std::int16_t>(c.timeLeft / 60);
    const auto seconds = static_cast<std::int16_t>(c.timeLeft - minutes * 60);
    EXPECT_EQ(TimeLeftText(minutes, seconds), c.text) << c.timeLeft;
  }
}

// The hour is padded with a space, minutes and seconds with a zero.
TEST(ClockTexts, TimeOfDay) {
  EXPECT_EQ(TimeOfDayText(9, 5, 7), " 9:05:07");
  EXPECT_EQ(TimeOfDayText(14, 30, 0), "14:30:00");
  EXPECT_EQ(TimeOfDayText(14, 0, 0), "14:00:00");
  EXPECT_EQ(TimeOfDayText(0, 0, 59), " 0:00:59");
}

TEST_F(ClockTest, CountsDownOncePerChangeOfTheSecond) {
  Shell.GameStarted = true;
  Shell.CountdownOff = false;
  Game.TimeLeft = 600;
  ClockTick(34, 2);
  EXPECT_EQ(Game.TimeLeft, 599);
  EXPECT_EQ(Game.TimeMinutes, 9);
  EXPECT_EQ(Game.TimeSeconds, 59);
  EXPECT_EQ(ClockDisplay.LastSecond, 7);
  // This relies on the clock standing still between the two calls; only Delay moves it on in this
  // test.
  ClockTick(34, 2);  // the same second
  EXPECT_EQ(Game.TimeLeft, 599);
  // Ten seconds without a call count as one.
  Delay(10000);
  ClockTick(34, 2);
  EXPECT_EQ(Game.TimeLeft, 598);
  EXPECT_EQ(ClockDisplay.LastSecond, 17);
}

// The count does not stop at zero, which is how the negative values in the RemainingTime cases
// come about.
TEST_F(ClockTest, RemainingTimeGoesOnBelowZero) {
  Shell.GameStarted = true;
  Shell.CountdownOff = false;
  Game.TimeLeft = 0;
  ClockTick(34, 2);
  EXPECT_EQ(Game.TimeLeft, -1);
  EXPECT_EQ(Game.TimeMinutes, 0);
  EXPECT_EQ(Game.TimeSeconds, -1);
}

// GameStarted is not set here, and the tick must then leave TimeLeft alone.
TEST_F(ClockTest, NoCountdownBeforeTheFirstGame) {
  Game.TimeLeft = 600;
  ClockTick(34, 34);
  EXPECT_EQ(Game.TimeLeft, 600);
}

TEST_F(ClockTest, CountdownIsDrawnInThePanelAndLeavesItsSettings) {
  Shell.GameStarted = true;
  Shell.CountdownOff = false;
  Game.TimeLeft = 600;
  // Magenta is painted first so that any spot the clock's bar misses can be counted.
  setfillstyle(SolidFill, 5);
  bar(GridX(14), GridY(11), GridX(22), GridY(14));
  ClockTick(34, 2);
  // The magenta is gone under the black bar, with yellow text on it.
  EXPECT_EQ(CountColour(GridX(14), GridY(11), GridX(22), GridY(14), 5), 0);
  EXPECT_GT(CountColour(GridX(14), GridY(11), GridX(22), GridY(14), 14), 0);
  // Unlike the time of day, the countdown leaves its own colour, fill and font set, so code
  // drawing after it has to choose its own.
  EXPECT_EQ(getcolor(), 14);
  EXPECT_EQ(CurrentFill(), (FillSettingsType{SolidFill, 0}));
  EXPECT_EQ(CurrentText(), (TextSettingsType{TriplexFont, HorizDir, 2, LeftText, CenterText}));
}

TEST_F(ClockTest, TimeOfDayIsDrawnInTheTitleBoxAndSettingsComeBack) {
  setfillstyle(SolidFill, 1);
  bar(200, 150, 400, 250);
  // Colour 4 and fill 6 differ from the clock's yellow and black, so a missing restore would show.
  setcolor(4);
  setfillstyle(SolidFill, 6);
  settextjustify(RightText, TopText);
  // This small clipping viewport would hide a bar at x 272, so the pixels below also show that the
  // clock draws in whole-screen coordinates.
  setviewport(10, 10, 100, 100, true);
  // On EGA, grid column 34 is 34 * 639 / 80 = 271.6, so x 272, the bar's left edge; row 34 is 34 *
  // 349 / 60 = 197.8, so y 198, the text's centre line.
  ClockTick(34, 34);
  // The bar from (272, 192) to (351, 203), the text at (280, 198).
  EXPECT_EQ(Pixel(272, 192), 0);
  EXPECT_EQ(Pixel(351, 203), 0);
  EXPECT_EQ(Pixel(271, 192), 1);
  EXPECT_EQ(Pixel(352, 203), 1);
  EXPECT_EQ(Pixel(272, 204), 1);
  EXPECT_GT(CountColour(280, 193, 351, 203, 14), 0);
  EXPECT_EQ(CountColour(272, 192, 279, 203, 14), 0);
  EXPECT_EQ(getcolor(), 4);
  EXPECT_EQ(CurrentFill(), (FillSettingsType{SolidFill, 6}));
  EXPECT_EQ(CurrentViewport(), (ViewPortType{10, 10, 100, 100, true}));
  // The justification set before (right, top) is not re-applied: the clock's own stays.
  EXPECT_EQ(CurrentText(), (TextSettingsType{DefaultFont, HorizDir, 1, LeftText, CenterText}));
}

TEST_F(ClockTest, RestoreBringsBackAllButTheJustification) {
  setcolor(9);
  setfillstyle(EmptyFill, 13);
  setlinestyle(SolidLn, 0, ThickWidth);
  settextstyle(SansSerifFont, VertDir, 4);
  settextjustify(RightText, BottomText);
  setviewport(5, 6, 300, 200, false);
  SaveGraphSettings();
  // Saving also switches to the full screen with clipping, so a dialog can draw at screen
  // coordinates straight away.
  EXPECT_EQ(CurrentViewport(), (ViewPortType{0, 0, 639, 349, true}));

  // Each setting gets a value different from the saved one, so only the restore can bring the old
  // ones back. The viewport was already changed by the save.
  setcolor(1);
  setfillstyle(SolidFill, 2);
  setlinestyle(SolidLn, 0, NormWidth);
  settextstyle(DefaultFont, HorizDir, 1);
  settextjustify(LeftText, CenterText);
  RestoreGraphSettings();

  EXPECT_EQ(getcolor(), 9);
  EXPECT_EQ(CurrentFill(), (FillSettingsType{EmptyFill, 13}));
  EXPECT_EQ(CurrentLine(), (LineSettingsType{SolidLn, 0, ThickWidth}));
  // Font, direction and size come from before the save, the justification from after it.
  EXPECT_EQ(CurrentText(), (TextSettingsType{SansSerifFont, VertDir, 4, LeftText, CenterText}));
  EXPECT_EQ(CurrentViewport(), (ViewPortType{5, 6, 300, 200, false}));
}

}  // namespace
