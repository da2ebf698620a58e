// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/devices/keyboard_feed.h"
#include "platform/graphics/graphics_feed.h"
#include "support/dialog_fixture.h"

namespace dialogs {
namespace {

using ChoiceTest = DialogTest;

// Both buttons are drawn one after the other with no plain redraw between them, so both bars are
// still in colour 11 when the loop checks them. Corner pixels must have colour 11 and the pixels
// just outside colour 8, which pins the edges to the exact pixel: button 1 ends at x 69, so x 70
// must still be 8.
TEST_F(ChoiceTest, ButtonsCoverTheirBarsInTheWindowsDrawingArea) {
  QuestionWindow(true);  // drawing area starts at screen 226,147
  Choice.ChoiceSet = 999;
  Choice.ChoiceItem = 1;
  DrawChoiceItem(8, 11);
  Choice.ChoiceItem = 2;
  DrawChoiceItem(8, 11);
  struct Box {
    int left, top, right, bottom;
  };
  for (Box b : {Box{9, 17, 69, 29}, Box{121, 17, 181, 29}}) {
    SCOPED_TRACE(b.left);
    EXPECT_EQ(Pixel(226 + b.left, 147 + b.top), 11u);
    EXPECT_EQ(Pixel(226 + b.right, 147 + b.bottom), 11u);
    EXPECT_EQ(Pixel(226 + b.left - 1, 147 + b.top), 8u);
    EXPECT_EQ(Pixel(226 + b.right + 1, 147 + b.bottom), 8u);
    EXPECT_EQ(Pixel(226 + b.left, 147 + b.bottom + 1), 8u);
  }
  QuestionWindow(false);
}

TEST_F(ChoiceTest, SpeedLinesAreDrawnOnlyInTheSpeedList) {
  SpeedWindow(true);  // drawing area starts at screen 66,60
  Choice.ChoiceSet = 2;
  Choice.SpeedItem = 1;
  HighlightSpeedItem();
  EXPECT_EQ(Pixel(66 + 17, 60 + 40), 13u);  // line 1: x 17 to 69, y 40 to 52
  EXPECT_EQ(Pixel(66 + 69, 60 + 52), 13u);
  Choice.SpeedItem = 8;
  HighlightSpeedItem();
  EXPECT_EQ(Pixel(66 + 17, 60 + 122), 13u);  // line 8: y 122 to 134
  EXPECT_EQ(Pixel(66 + 69, 60 + 134), 13u);

  // The item is still 8, so this repaints the bar just highlighted, and its corner goes from 13 to
  // 3.
  PlainSpeedItem();
  EXPECT_EQ(Pixel(66 + 17, 60 + 122), 3u);

  // While a question box has the yes/no buttons, and for unknown lists or items, nothing is drawn.
  const auto drawn = Screen();
  Choice.SpeedItem = 1;
  // Item 1 is valid in the speed list, so only the set number can be what stops the drawing here.
  Choice.ChoiceSet = 999;
  PlainSpeedItem();
  Choice.ChoiceSet = 5;
  HighlightSpeedItem();
  Choice.ChoiceSet = 2;
  // The set is the speed list again, which leaves the item number 9 as the only reason to draw
  // nothing.
  Choice.SpeedItem = 9;
  HighlightSpeedItem();
  Choice.ChoiceSet = 999;
  Choice.ChoiceItem = 3;
  DrawChoiceItem(8, 11);
  EXPECT_TRUE(Screen() == drawn);
  SpeedWindow(false);
}

struct StepCase {
  const char* name;
  std::int16_t startItem;
  bool vertical;
  std::vector<int> keys;  // ordinary keys and Extended(scan)
  std::int16_t item;
  // 0 when the key was used up as a move; otherwise the key's code, left for the caller to act on.
  std::uint8_t lastKey;
};

TEST_F(ChoiceTest, StepChoiceMovesWrapsAndConsumesOnlyItsKeys) {
  // An extended key ends up in LastKey as its bare scan code. Right is 77, the code of 'M', and
  // Left is 75, the code of 'K', so these capitals move the choice too.
  const StepCase cases[] = {
      {"right from 1", 1, false, {Extended(kScanRight)}, 2, 0},
      {"right from 2 wraps", 2, false, {Extended(kScanRight)}, 1, 0},
      {"left from 1 wraps", 1, false, {Extended(kScanLeft)}, 2, 0},
      {"left from 2", 2, false, {Extended(kScanLeft)}, 1, 0},
      {"capital M is Right", 1, false, {'M'}, 2, 0},
      {"capital K is Left", 2, false, {'K'}, 1, 0},
      {"down in a vertical list", 1, true, {Extended(kScanDown)}, 2, 0},
      {"up wraps in a vertical list", 1, true, {Extended(kScanUp)}, 2, 0},
      {"down ignored across", 1, false, {Extended(kScanDown)}, 1, kScanDown},
      {"right ignored down a list", 1, true, {Extended(kScanRight)}, 1, kScanRight},
      {"ordinary key left over", 2, false, {'x'}, 2, 'x'},
      {"enter left over", 2, false, {kKeyEnter}, 2, kKeyEnter},
  };
  QuestionWindow(true);
  Choice.ChoiceSet = 999;
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    PushKeys(c.keys);
    // The window stays open for all cases, so the item left by the previous case has to be
    // replaced.
    Choice.ChoiceItem = c.startItem;
    StepChoice(3, 15, 8, 8, 11, true, false, c.vertical);
    EXPECT_EQ(Choice.ChoiceItem, c.item);
    EXPECT_EQ(Choice.LastKey, c.lastKey);
    // A key left behind would be read by the next case.
    EXPECT_TRUE(KeyBufferEmpty());
  }
  QuestionWindow(false);
}

TEST_F(ChoiceTest, StepChoiceWithoutReadingStepsDownAndWithAGivenKeyLeavesTheKeyboard) {
  QuestionWindow(true);
  Choice.ChoiceSet = 999;
  Choice.ChoiceItem = 1;
  // No key has been pushed. With the sixth argument false the call steps from 1 to 2 without one.
  StepChoice(3, 15, 8, 8, 11, false, false, true);
  EXPECT_EQ(Choice.ChoiceItem, 2);
  EXPECT_EQ(Choice.LastKey, 0);
  EXPECT_EQ(Pixel(226 + 121, 147 + 17), 11u);  // "(N)ein" highlighted

  // The 'x' is a decoy: had the keyboard been read, the item would stay at 2 and the buffer would
  // be empty.
  PushKey('x');
  Choice.LastKey = kScanLeft;
  StepChoice(3, 15, 8, 8, 11, true, true, false);
  EXPECT_EQ(Choice.ChoiceItem, 1);
  EXPECT_EQ(Pixel(226 + 9, 147 + 17), 11u);
  EXPECT_EQ(Pixel(226 + 121, 147 + 17), 8u);
  EXPECT_FALSE(KeyBufferEmpty());  // the key given was used, not the keyboard
  QuestionWindow(false);
}

TEST_F(ChoiceTest, QInEitherCaseAndPgDnAreTheEmergencyStop) {
  // PgDn has scan code 81, which is also the code of 'Q'. The int{} casts give the list one
  // element type, without which the loop could not deduce it.
  for (int k : {int{'Q'}, int{'q'}, Extended(kScanPgDn)}) {
    SCOPED_TRACE(k);
    // The halt leaves StepChoice with the question window still open, so each pass starts from a
    // new screen.
    Start(Adapter::EGA);
    QuestionWindow(true);
    Choice.ChoiceSet = 999;
    Choice.ChoiceItem = 1;
    PushKeys({k});
    EXPECT_EQ(HaltCode([] { StepChoice(3, 15, 8, 8, 11, true, false, false); }), 2);
  }
  // A given key is tested the same way (the middle mouse button gives PgDn).
  Start(Adapter::EGA);
  Choice.LastKey = kScanPgDn;
  EXPECT_EQ(HaltCode([] { StepChoice(3, 15, 8, 8, 11, true, true, false); }), 2);
}

}  // namespace
}  // namespace dialogs
