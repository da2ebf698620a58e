// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/devices/keyboard_feed.h"
#include "platform/graphics/graphics_feed.h"
#include "support/dialog_fixture.h"
#include "support/graphics_state.h"

namespace dialogs {
namespace {

using QuestionTest = DialogTest;

// Drives AskYesNo on the headless screen, with queued keys or a mouse script as the player, and
// checks the answer, Shell.AskAgain, the pixels and the state around the box. AskYesNo returns
// only once it is answered, so keys are queued before the call and mouse lines run along through
// WithScript. WaitsForInput serves the drawing tests, which look at a box that is still open.
// Cases that stop the program go through HaltCode, which gives the exit code.
struct AnswerCase {
  const char* name;
  std::vector<int> keys;  // ordinary keys and Extended(scan)
  bool answer;
  bool askAgain;
};

TEST_F(QuestionTest, KeysAnswerTheQuestion) {
  // Nein is highlighted first and there are two choices, so Right and Left both reach Ja and a
  // second Right returns to Nein. On the PC the scan code of Right is 77, the same number as the
  // letter M.
  const AnswerCase cases[] = {
      {"enter at once is no", {kKeyEnter}, false, false},
      {"right then enter is yes", {Extended(kScanRight), kKeyEnter}, true, false},
      {"right twice then enter is no", {Extended(kScanRight), Extended(kScanRight), kKeyEnter}, false, false},
      {"left moves to yes", {Extended(kScanLeft), kKeyEnter}, true, false},
      {"capital M moves like Right", {'M', kKeyEnter}, true, false},
      {"escape is no and asks again", {kKeyEscape}, false, true},
      {"J", {'J'}, true, false},
      {"j", {'j'}, true, false},
      {"N", {'N'}, false, false},
      {"n", {'n'}, false, false},
      {"other keys do nothing", {'x', Extended(kScanDown), Extended(kScanF1), ' ', 'j'}, true, false},
      {"n wins over the highlight", {Extended(kScanRight), 'n'}, false, false},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = Screen();
    PushKeys(c.keys);
    // Both results start as the opposite of what is expected, so a case fails if the box leaves
    // one of them unset. For "n", AskAgain and answer both start true and must end false.
    Shell.AskAgain = !c.askAgain;
    bool answer = !c.answer;
    AskYesNo("Haben Sie eine Maus ?", answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(Shell.AskAgain, c.askAgain);
    // Ignored keys must be read and dropped as well: in the 'x' case the four keys before 'j' may
    // not stay for the next reader.
    EXPECT_TRUE(KeyBufferEmpty());
    EXPECT_TRUE(Screen() == before);
  }
}

TEST_F(QuestionTest, BoxLeavesTheSurroundingStateAsItWas) {
  // Values chosen to stand out, so a box that uses the choice list for its own two items and does
  // not put it back is noticed.
  Choice.ChoiceSet = 2;
  Choice.ChoiceItem = 7;
  Mouse.MouseStepX = 1;
  setcolor(4);
  setviewport(10, 10, 100, 100, true);
  PushKey(kKeyEnter);
  bool answer = true;
  AskYesNo("     Mit Sound ?", answer);
  EXPECT_EQ(Choice.ChoiceSet, 2);
  EXPECT_EQ(Choice.ChoiceItem, 7);
  EXPECT_EQ(Choice.LastKey, 0);
  EXPECT_EQ(Mouse.MouseKey, 0);
  EXPECT_EQ(Mouse.MouseStepX, 1);
  EXPECT_EQ(Mouse.MouseStepY, 1);
  EXPECT_EQ(getcolor(), 4);
  EXPECT_EQ(CurrentViewport(), (ViewPortType{10, 10, 100, 100, true}));
  EXPECT_EQ(CurrentText(), (TextSettingsType{DefaultFont, HorizDir, 1, LeftText, CenterText}));
}

TEST_F(QuestionTest, BoxShowsItsTextsWithNeinPreselected) {
  // Drawing area of the question window: screen 226,147 to 414,202.
  bool answer = true;
  // No key is queued, so the box is still open when the pixels are read.
  ASSERT_TRUE(WaitsForInput([&] { AskYesNo("Haben Sie eine Maus ?", answer); }));
  EXPECT_EQ(Pixel(226 + 121, 147 + 17), 11u);  // "(N)ein" highlighted
  EXPECT_EQ(Pixel(226 + 9, 147 + 17), 8u);     // " (J)a" plain
  EXPECT_EQ(Pixel(226 + 100, 147 + 35), 15u);  // separator
  // 226 + 188 = 414, the last column of the drawing area.
  EXPECT_EQ(Pixel(226 + 188, 147 + 35), 15u);  // clipped at the drawing area's edge
  // The prompt has 21 characters of 8 pixels, so it covers x 234 to 401. The count only shows that
  // text is there, without fixing the glyph shapes.
  EXPECT_GT(CountColour(226 + 8, 147 + 5, 226 + 8 + 21 * 8 - 1, 147 + 17, 15), 50);  // the prompt

  Start(Adapter::EGA);
  // Right without Enter moves the highlight and leaves the box open, so colours 11 and 8 change
  // places.
  Ext(kScanRight);
  ASSERT_TRUE(WaitsForInput([&] { AskYesNo("Haben Sie eine Maus ?", answer); }));
  EXPECT_EQ(Pixel(226 + 9, 147 + 17), 11u);
  EXPECT_EQ(Pixel(226 + 121, 147 + 17), 8u);
}

TEST_F(QuestionTest, LongPromptIsCutAtTheWindowEdge) {
  const auto before = Screen();
  bool answer = false;
  // 60 characters of 8 pixels starting at x 234 would run to 713, past the window and the screen.
  // Column 415 is the fill inside the outer frame, 417 the first column outside it.
  ASSERT_TRUE(WaitsForInput([&] { AskYesNo(std::string(60, 'W'), answer); }));
  for (int y = 147 + 5; y <= 147 + 17; ++y) {
    EXPECT_EQ(Pixel(415, y), 8u);  // the fill between the frames stays
    EXPECT_EQ(Pixel(417, y), before[static_cast<std::size_t>(y * 640 + 417)]);
  }
}

struct MouseCase {
  const char* name;
  const char* script;
  bool answer;
};

TEST_F(QuestionTest, MouseMovesPastFiftyPixelsAndTheLeftButtonAnswers) {
  // A left click takes the highlighted answer, so the last click of each script shows where the
  // moves before it left the highlight. A move of exactly 50 is still too short.
  const MouseCase cases[] = {
      {"click at once is no", "wait 20\nmouse click left\n", false},
      {"right by 60 then click is yes", "wait 20\nmouse move 60 0\nwait 20\nmouse click left\n", true},
      {"right by 50 does nothing", "wait 20\nmouse move 50 0\nwait 20\nmouse click left\n", false},
      {"left by 60 moves to yes", "wait 20\nmouse move -60 0\nwait 20\nmouse click left\n", true},
      {"down by 60 does nothing", "wait 20\nmouse move 0 60\nwait 20\nmouse click left\n", false},
      {"right button does nothing", "wait 20\nmouse click right\nwait 20\nmouse click left\n", false},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(Adapter::EGA);
    Shell.MouseOn = true;
    bool answer = !c.answer;
    WithScript(c.script, [&] { AskYesNo("Haben Sie eine Maus ?", answer); });
    EXPECT_EQ(answer, c.answer);
    EXPECT_FALSE(Shell.AskAgain);
    // The threshold of 50 pixels belongs to the box alone and must be back at 1 afterwards.
    EXPECT_EQ(Mouse.MouseStepX, 1);
  }
}

TEST_F(QuestionTest, MiddleMouseButtonIsTheEmergencyStop) {
  Shell.MouseOn = true;
  bool answer = false;
  int code = -1;
  // MousePoll turns button bit 2 into kScanPgDn, the key that stops the program from the box.
  // HaltCode sits inside the script run so that the halt ends there; code stays -1 if none comes.
  WithScript("wait 20\nmouse click middle\n",
                  [&] { code = HaltCode([&] { AskYesNo("Haben Sie eine Maus ?", answer); }); });
  EXPECT_EQ(code, 2);
}

TEST_F(QuestionTest, QAndPgDnStopTheProgramFromTheBox) {
  // The list needs a single element type, so the letters are made int like the result of Extended.
  for (int k : {int{'Q'}, int{'q'}, Extended(kScanPgDn)}) {
    SCOPED_TRACE(k);
    Start(Adapter::EGA);
    PushKeys({Extended(kScanRight), k});
    bool answer = false;
    EXPECT_EQ(HaltCode([&] { AskYesNo("  Ein neues Spiel ? ", answer); }), 2);
  }
}

}  // namespace
}  // namespace dialogs
