// SPDX-License-Identifier: GPL-2.0-or-later
// Running scripts: when lines are due, what they do, and when the run ends.
#include <string>
#include <vector>

#include "harness_fixture.h"
#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/keyboard_feed.h"
#include "platform/devices/mouse_driver.h"
#include "platform/devices/mouse_driver_feed.h"
#include "platform/graphics/fonts.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/harness/png.h"
#include "platform/runtime/halt.h"
#include "platform/seam/backend.h"
#include "support/halt_code.h"

namespace {

// The bytes waiting in the keyboard buffer, read without running the script further.
std::vector<int> TakeKeys() {
  std::vector<int> codes;
  const bool active = ScriptActive();
  while (!KeyBufferEmpty()) {
    // ReadKey looks at the input; the script must not end while keys wait.
    codes.push_back(ReadKey());
  }
  EXPECT_EQ(ScriptActive(), active);
  return codes;
}

MouseRegistersType ReadMouse() {
  MouseRegistersType regs;
  regs.AX = 3;
  MouseDriverCall(regs);
  return regs;
}

using ScriptRun = HarnessTest;

TEST_F(ScriptRun, KeyAndTypeLinesPushTheirCodesInOrder) {
  Start("key a RET F1 CTRL-PGUP\ntype \xC3\xA4 x\n");
  RunScript(0);
  EXPECT_EQ(TakeKeys(), (std::vector<int>{'a', kKeyEnter, 0, kScanF1, 0, kScanCtrlPgUp, 0x84, ' ', 'x'}));
}

TEST_F(ScriptRun, WaitHoldsBackTheLinesAfterItFromWhenItRan) {
  Start("key a\nwait 100\nkey b\nwait 10\nkey c\n");
  RunScript(40);  // key a and the first wait run at 40: b is due at 140
  EXPECT_EQ(TakeKeys(), std::vector<int>{'a'});
  RunScript(139.9);
  EXPECT_TRUE(KeyBufferEmpty());
  RunScript(145);  // b, and the second wait runs now: c is due at 155, not 150
  EXPECT_EQ(TakeKeys(), std::vector<int>{'b'});
  RunScript(154);
  EXPECT_TRUE(KeyBufferEmpty());
  EXPECT_EQ(NextScriptTime(), 155);
  RunScript(155);
  EXPECT_EQ(TakeKeys(), std::vector<int>{'c'});
}

TEST_F(ScriptRun, LinesRunWhenTheProgramLooksAtItsInput) {
  Start("wait 3\nkey z\n");
  EXPECT_FALSE(KeyPressed());  // the wait runs at 0
  ActiveBackend().Idle();
  ActiveBackend().Idle();
  EXPECT_FALSE(KeyPressed());
  ActiveBackend().Idle();
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'z');
}

// The run ends at the first look that comes a moment (1 ms) after the input was
// used up; looks in the same instant belong to the program acting on the last key.
TEST_F(ScriptRun, EndsAtALaterLookOnceTheKeysAreUsedUp) {
  Start("key Q q\n");
  RunScript(0);                   // pushes the keys: the run goes on
  EXPECT_NO_THROW(RunScript(5));  // keys still wait
  EXPECT_EQ(ReadKey(), 'Q');
  EXPECT_NO_THROW(RunScript(10));
  EXPECT_EQ(ReadKey(), 'q');
  EXPECT_NO_THROW(RunScript(10));  // the program still handling q
  EXPECT_NO_THROW(RunScript(10.5));
  EXPECT_THROW(RunScript(11), ScriptEnded);
  EXPECT_THROW(RunScript(11), ScriptEnded);  // and stays ended
}

TEST_F(ScriptRun, TheLookThatRunsTheLastLineDoesNotEndTheRunTheNextOneDoes) {
  Start("shot a.png\n");
  EXPECT_NO_THROW(RunScript(0));
  EXPECT_THROW(RunScript(0), ScriptEnded);
}

TEST_F(ScriptRun, LooksInTheInstantTheProgramTakesTheLastKeyDoNotEndTheRun) {
  Start("key Q\n");
  RunScript(0);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'Q');
  EXPECT_FALSE(KeyPressed());  // draining the buffer right after the key
  EXPECT_NO_THROW(RunScript(0.5));
  EXPECT_THROW(RunScript(1), ScriptEnded);
}

TEST_F(ScriptRun, ALastWaitEndsTheRunThatMuchLater) {
  Start("wait 3000\n");
  RunScript(10);
  EXPECT_NO_THROW(RunScript(3009.5));
  EXPECT_THROW(RunScript(3010), ScriptEnded);
}

TEST_F(ScriptRun, AKeyFromElsewhereKeepsTheRunGoing) {
  Start("key a\n");
  RunScript(0);
  EXPECT_EQ(ReadKey(), 'a');
  RunScript(0.5);
  PushKey('b');  // the window's own keyboard
  EXPECT_NO_THROW(RunScript(2));
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_NO_THROW(RunScript(2.5));
  EXPECT_THROW(RunScript(3.5), ScriptEnded);
}

TEST_F(ScriptRun, AnEmptyScriptEndsAtTheFirstLook) {
  Start("# nothing to do\n");
  EXPECT_THROW(KeyPressed(), ScriptEnded);
}

TEST_F(ScriptRun, ABreakEndsTheProgramAtTheNextKeyReadNotTheScript) {
  Start("key CTRL-BREAK\n");
  RunScript(0);
  EXPECT_NO_THROW(RunScript(0));  // the pending break counts as a waiting key
  EXPECT_EQ(HaltCode([] { ReadKey(); }), 255);
}

TEST_F(ScriptRun, MouseLinesMoveThePointerAndPressButtons) {
  const MouseRegistersType start = ReadMouse();
  // A mouse read is a look at the input too: the wait keeps the run going.
  Start("mouse move 10 -5\nmouse down right\nwait 1000\n");
  RunScript(0);
  MouseRegistersType now = ReadMouse();
  EXPECT_EQ(now.CX, start.CX + 10);
  EXPECT_EQ(now.DX, start.DX - 5);
  EXPECT_EQ(now.BX, 2);
  StopScript();
  Start("mouse up right\nwait 1000\n");
  RunScript(0);
  EXPECT_EQ(ReadMouse().BX, 0);
}

TEST_F(ScriptRun, AClickKeepsTheRunAliveUntilThePollsHaveSeenIt) {
  Start("mouse click left\n");
  RunScript(0);
  EXPECT_NO_THROW(RunScript(1));
  EXPECT_EQ(ReadMouse().BX, 1);  // down at the first poll
  for (int poll = 0; poll < 3 && MouseDriverClicksPending(); ++poll) {
    EXPECT_NO_THROW(RunScript(2));
    ReadMouse();
  }
  EXPECT_FALSE(MouseDriverClicksPending());
  EXPECT_NO_THROW(RunScript(2));
  EXPECT_THROW(RunScript(3), ScriptEnded);
}

// The program waits for a held button's release, polling the mouse and reading no
// key meanwhile: the key left in the buffer counts as used up a second after the
// last line, and the run ends.
TEST_F(ScriptRun, AHeldButtonWithAKeyUnreadEndsTheRunASecondAfterTheLastLine) {
  Start("mouse down left\nwait 50\nkey a\n");
  double endedAt = -1.0;
  try {
    for (int pass = 0; pass < 100000; ++pass) {
      ActiveBackend().Idle();
      ASSERT_EQ(ReadMouse().BX, 1);
    }
  } catch (const ScriptEnded&) {
    endedAt = ActiveBackend().Now();
  }
  EXPECT_NEAR(endedAt, 1052.0, 2.0);  // the key line ran at 51
  EXPECT_FALSE(KeyBufferEmpty()) << "the key was never read";

  // With no button held a key waits for the program as long as it takes.
  StopScript();
  ResetPlatform(options_);
  Start("mouse down left\nmouse up left\nkey a\n");
  for (int pass = 0; pass < 5000; ++pass) {
    ActiveBackend().Idle();
    ASSERT_NO_THROW(ReadMouse());
  }
  EXPECT_EQ(ReadKey(), 'a');
}

TEST_F(ScriptRun, ShotWritesThePngOfTheScreenIntoTheShotsFolder) {
  registerbgidriver(BuiltInDriverImage(BuiltInDriver::EgaVga));
  int driver = Detect;
  int mode = 0;
  initgraph(driver, mode, "");
  ASSERT_TRUE(GraphicsOpen());
  setfillstyle(SolidFill, 14);
  bar(10, 20, 30, 40);
  Start("shot first.png\n");
  RunScript(0);
  const std::vector<std::uint8_t> expected = EncodePng(ScreenWidth(), ScreenHeight(), ScreenPixels());
  EXPECT_EQ(Read("first.png"), std::string(expected.begin(), expected.end()));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "first.png.tmp"));
}

// Before graphics start-up (a shot at the very first look of a run) the screen is
// the cleared text screen: black, but at the adapter's size like every shot.
TEST_F(ScriptRun, ShotWhileTheGraphicsScreenIsClosedIsBlankAtTheAdaptersSize) {
  const struct {
    Adapter adapter;
    int height;
  } cases[] = {{Adapter::VGA, 480}, {Adapter::EGA, 350}, {Adapter::CGA, 200}};
  for (const auto& c : cases) {
    options_.adapter = c.adapter;
    ResetPlatform(options_);
    ASSERT_FALSE(GraphicsOpen());
    Start("shot closed.png\n");
    RunScript(0);
    const std::vector<std::uint8_t> expected =
        EncodePng(640, c.height, std::vector<std::uint8_t>(static_cast<std::size_t>(640 * c.height), 0));
    EXPECT_EQ(Read("closed.png"), std::string(expected.begin(), expected.end())) << c.height;
  }
}

TEST_F(ScriptRun, DumpWritesTheRecordsAsOneLine) {
  SetDumpWriter([] { return std::string("{\"pass\":7}"); });
  Start("dump state.json\n");
  RunScript(0);
  EXPECT_EQ(Read("state.json"), "{\"pass\":7}\n");
}

TEST_F(ScriptRun, AFileThatCannotBeWrittenDoesNotStopTheRun) {
  SetDumpWriter([] { return std::string("{}"); });
  Start("shot missing/a.png\ndump missing/b.json\nkey k\n");
  testing::internal::CaptureStderr();
  RunScript(0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("line 1: cannot write"), std::string::npos) << err;
  EXPECT_NE(err.find("line 2: cannot write"), std::string::npos) << err;
  EXPECT_EQ(TakeKeys(), std::vector<int>{'k'});
}

}  // namespace
