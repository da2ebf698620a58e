// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse interface against the headless driver: grid conversion, clamping,
// movement and button key codes, the held-button wait and the no-driver paths.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/devices/clock.h"
#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/keyboard_feed.h"
#include "platform/devices/mouse_driver_feed.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/harness/script.h"
#include "platform/runtime/halt.h"
#include "records/flags.h"
#include "records/records.h"
#include "screen/mouse.h"
#include "support/screen_fixture.h"

namespace {

class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadlessScreen(Adapter::EGA);  // 640 x 350
  }

  // Mouse switched on with the driver found, pointer at (x, y) and the reference there too.
  void StartDriverAt(int x, int y) {
    Shell.MouseOn = true;
    MouseInit();
    ASSERT_TRUE(Mouse.MouseDriverInUse);
    MouseMoveTo(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    MouseRead(Mouse.MouseLastX, Mouse.MouseLastY, Mouse.MouseButtons);
    ASSERT_EQ(Mouse.MouseLastX, x);
    ASSERT_EQ(Mouse.MouseLastY, y);
  }

  // Where the driver's pointer is now.
  static std::pair<int, int> DriverPointer() {
    std::int16_t x = 0, y = 0;
    std::uint16_t b = 0;
    MouseRead(x, y, b);
    return {x, y};
  }

  // Script lines the loops of the test run as they look at the input; a long
  // wait at the end keeps the script from ending under the test.
  static void RunAlong(const std::string& text) {
    std::string error;
    auto lines = ParseScript(text + "wait 1000000\n", "test", error);
    ASSERT_TRUE(lines.has_value()) << error;
    StartScript(std::move(*lines));
  }

  void TearDown() override { StopScript(); }
};

TEST_F(MouseTest, GridConversionRoundsHalvesAwayAndWrapsAt16Bits) {
  struct Case {
    bool column;
    std::uint16_t n;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {true, 29, 232},   // 18531 / 80 = 231.64
      {true, 79, 631},
      {true, 78, 623},
      {true, 40, 320},   // 25560 / 80 = 319.5
      {true, 103, 4},    // 65817 mod 65536 = 281; 281 / 80 = 3.51
      {false, 10, 58},
      {false, 60, 349},
      {false, 30, 175},  // 10470 / 60 = 174.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.column ? "column " : "row ") << c.n);
    EXPECT_EQ(c.column ? MouseGridX(c.n) : MouseGridY(c.n), c.expected);
  }
}

TEST_F(MouseTest, KeepMouseInFieldClampsToThePaddleRangeAndMovesThePointer) {
  StartDriverAt(400, 200);
  struct Case {
    int x, y;
    int expectedX, expectedY;
    bool moves;
  };
  const Case cases[] = {
      {400, 200, 400, 200, false},
      {236, 200, 236, 200, true},  // a limit reached exactly counts
      {577, 200, 577, 200, true},
      {400, 76, 400, 76, true},
      {400, 327, 400, 327, true},
      {237, 326, 237, 326, false},
      {100, 10, 236, 76, true},
      {639, 349, 577, 327, true},
      {-5, 200, 236, 200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    MouseMoveTo(123, 123);
    const long callsBefore = MouseDriverCallCount();
    Mouse.MouseX = static_cast<std::int16_t>(c.x);
    Mouse.MouseY = static_cast<std::int16_t>(c.y);
    KeepMouseInField();
    EXPECT_EQ(Mouse.MouseX, c.expectedX);
    EXPECT_EQ(Mouse.MouseY, c.expectedY);
    EXPECT_EQ(MouseDriverCallCount() - callsBefore, c.moves ? 1 : 0);
    if (c.moves) {
      EXPECT_EQ(DriverPointer(), std::make_pair(c.expectedX, c.expectedY));
    }
  }
}

TEST_F(MouseTest, MovementNeedsMoreThanTheThreshold) {
  struct Case {
    std::int16_t step;
    int dx, dy;
    std::uint8_t key;  // 0: no event
  };
  const Case cases[] = {
      {1, 1, 0, 0},           {1, 2, 0, kScanRight},   {1, -1, 0, 0},          {1, -2, 0, kScanLeft},
      {1, 0, 1, 0},           {1, 0, 2, kScanDown},    {1, 0, -1, 0},          {1, 0, -2, kScanUp},
      {50, 50, 0, 0},         {50, 51, 0, kScanRight}, {50, -51, 0, kScanLeft}, {50, 0, 50, 0},
      {50, 0, 51, kScanDown}, {50, 0, -50, 0},         {50, 0, -51, kScanUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " move " << c.dx << "," << c.dy);
    Mouse = {};
    StartDriverAt(400, 200);
    Mouse.MouseStepX = c.step;
    Mouse.MouseStepY = c.step;
    MouseDriverMove(c.dx, c.dy);
    MousePoll();
    EXPECT_EQ(Mouse.MouseEvent, c.key != 0);
    EXPECT_EQ(Mouse.MouseKey, c.key);
    EXPECT_EQ(Mouse.MouseX, 400 + c.dx);
    EXPECT_EQ(Mouse.MouseY, 200 + c.dy);
    if (c.key != 0) {
      EXPECT_EQ(Mouse.MouseLastX, Mouse.MouseX);
      EXPECT_EQ(Mouse.MouseLastY, Mouse.MouseY);
    } else {
      EXPECT_EQ(Mouse.MouseLastX, 400);
      EXPECT_EQ(Mouse.MouseLastY, 200);
    }
  }
}

// Right, Left, Down and Up are tested in this order, and an event takes the
// pointer as the new reference, so a diagonal move gives its horizontal key.
TEST_F(MouseTest, MovementTestsRunInOrderAgainstTheReferenceTheyLeave) {
  struct Case {
    int dx, dy;
    std::uint8_t key;
  };
  const Case cases[] = {{5, 5, kScanRight}, {5, -5, kScanRight}, {-5, 5, kScanLeft},
                        {-5, -5, kScanLeft}, {0, 5, kScanDown},   {0, -5, kScanUp}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    Mouse = {};
    StartDriverAt(400, 200);
    MouseDriverMove(c.dx, c.dy);
    MousePoll();
    EXPECT_TRUE(Mouse.MouseEvent);
    EXPECT_EQ(Mouse.MouseKey, c.key);
    EXPECT_EQ(Mouse.MouseLastX, 400 + c.dx);
    EXPECT_EQ(Mouse.MouseLastY, 200 + c.dy);
  }
}

TEST_F(MouseTest, PointerPastTheRightEdgeGivesRightAndIsPutBack) {
  StartDriverAt(400, 200);
  // The reference is at the pointer, so only the edge test can hold.
  MouseMoveTo(630, 200);
  Mouse.MouseLastX = 630;
  Mouse.MouseLastY = 200;
  MousePoll();
  EXPECT_TRUE(Mouse.MouseEvent);
  EXPECT_EQ(Mouse.MouseKey, kScanRight);
  EXPECT_EQ(Mouse.MouseX, 577);
  EXPECT_EQ(Mouse.MouseLastX, 577);
  EXPECT_EQ(DriverPointer(), std::make_pair(577, 200));
}

TEST_F(MouseTest, SingleButtonsGiveTheirCodesAndKeepTheirState) {
  struct Case {
    int bit;
    std::uint8_t key;
  };
  const Case cases[] = {{0, kKeyEnter}, {1, kScanPgUp}, {2, kScanPgDn}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "button bit " << c.bit);
    Mouse = {};
    StartDriverAt(400, 200);
    MouseDriverClick(c.bit);  // released at the next read of the buttons
    MousePoll();
    EXPECT_TRUE(Mouse.MouseEvent);
    EXPECT_EQ(Mouse.MouseKey, c.key);
    EXPECT_EQ(Mouse.MouseButtons, 1u << c.bit);
  }
}

TEST_F(MouseTest, TwoButtonsTogetherGiveNothing) {
  StartDriverAt(400, 200);
  MouseDriverButton(0, true);
  MouseDriverButton(1, true);
  MousePoll();  // returns at once: no hold for a state that is not one button
  EXPECT_FALSE(Mouse.MouseEvent);
  EXPECT_EQ(Mouse.MouseKey, 0);
  EXPECT_EQ(Mouse.MouseButtons, 3u);
}

TEST_F(MouseTest, AMovementIgnoresTheButtonsOfTheSamePoll) {
  StartDriverAt(400, 200);
  MouseDriverButton(0, true);
  MouseDriverMove(10, 0);
  MousePoll();  // would hold forever if the button were looked at
  EXPECT_TRUE(Mouse.MouseEvent);
  EXPECT_EQ(Mouse.MouseKey, kScanRight);
  EXPECT_EQ(Mouse.MouseButtons, 0u);
}

TEST_F(MouseTest, AHeldButtonKeepsThePollUntilItsStateChanges) {
  struct Case {
    const char* change;
    std::uint16_t buttons;
  };
  // Released, or a second button pressed: either ends the hold.
  const Case cases[] = {{"mouse up left\n", 1}, {"mouse down right\n", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Mouse = {};
    StartDriverAt(400, 200);
    MouseDriverButton(0, true);
    RunAlong(std::string("wait 40\nmouse move 3 4\n") + c.change);
    const double start = RunMilliseconds();
    MousePoll();
    EXPECT_GE(RunMilliseconds() - start, 40.0);  // each pass of the hold waits a moment
    EXPECT_TRUE(Mouse.MouseEvent);
    EXPECT_EQ(Mouse.MouseKey, kKeyEnter);
    EXPECT_EQ(Mouse.MouseButtons, c.buttons);
    // The reference follows the pointer moved during the hold.
    EXPECT_EQ(Mouse.MouseLastX, 403);
    EXPECT_EQ(Mouse.MouseLastY, 204);
    StopScript();
    MouseDriverButton(0, false);
    MouseDriverButton(1, false);
  }
}

TEST_F(MouseTest, AWaitingKeyLeavesMouseEventFalse) {
  StartDriverAt(400, 200);
  PushKey('x');
  MouseDriverMove(10, 0);
  MousePoll();
  EXPECT_FALSE(Mouse.MouseEvent);
  EXPECT_EQ(Mouse.MouseKey, kScanRight);  // the code stays for whoever looks
  EXPECT_TRUE(KeyPressed());
}

TEST_F(MouseTest, InitResetsTheDriverAndReportsItInUse) {
  Shell.MouseOn = true;
  const long before = MouseDriverCallCount();
  MouseInit();
  EXPECT_TRUE(Mouse.MouseDriverInUse);
  EXPECT_EQ(MouseDriverCallCount() - before, 2);  // the status said installed: reset once more
  Shell.MouseOn = false;
  MouseInit();
  EXPECT_FALSE(Mouse.MouseDriverInUse);
}

TEST_F(MouseTest, SettingTheDriverFromMouseOnNeedsADriver) {
  struct Case {
    bool mouseOn;
    bool installed;
    bool inUse;
  };
  const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false},
                        {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "MouseOn " << c.mouseOn << " driver " << c.installed);
    Mouse = {};
    SetMouseDriverInstalled(c.installed);
    Mouse.MouseDriverInUse = true;  // whatever it was before
    Shell.MouseOn = c.mouseOn;
    const long before = MouseDriverCallCount();
    SetMouseDriverInUseFromMouseOn();
    EXPECT_EQ(Mouse.MouseDriverInUse, c.inUse);
    if (!c.inUse) {
      EXPECT_EQ(MouseDriverCallCount(), before);
    }
  }
}

// M in the game switches the mouse off and on again: the driver found before is
// taken as it is, with no reset, so its pointer stays where the player left it.
TEST_F(MouseTest, SwitchingTheMouseBackOnDoesNotResetTheDriver) {
  StartDriverAt(400, 200);
  Shell.MouseOn = false;
  const long before = MouseDriverCallCount();
  SetMouseDriverInUseFromMouseOn();
  EXPECT_FALSE(Mouse.MouseDriverInUse);
  MouseDriverMove(7, -3);  // moved while the mouse was off
  Shell.MouseOn = true;
  SetMouseDriverInUseFromMouseOn();
  EXPECT_TRUE(Mouse.MouseDriverInUse);
  EXPECT_EQ(MouseDriverCallCount(), before);
  MousePoll();
  EXPECT_EQ(Mouse.MouseX, 407);
  EXPECT_EQ(Mouse.MouseY, 197);
  EXPECT_EQ(Mouse.MouseKey, kScanRight);

  // A driver that MouseInit found missing stays switched off, without a call.
  Mouse = {};
  SetMouseDriverInstalled(false);
  MouseInit();
  SetMouseDriverInstalled(true);
  const long calls = MouseDriverCallCount();
  SetMouseDriverInUseFromMouseOn();
  EXPECT_FALSE(Mouse.MouseDriverInUse);
  EXPECT_EQ(MouseDriverCallCount(), calls);
}

// Without a driver in use every operation falls back to the graphics current
// position, and not one driver call is made.
TEST_F(MouseTest, NoDriverCallWithoutADriver) {
  struct Case {
    const char* name;
    bool mouseOn;
    bool installed;
  };
  const Case cases[] = {{"mouse off, driver present", false, true},
                        {"mouse on, no driver", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mouse = {};
    SetMouseDriverInstalled(c.installed);
    Shell.MouseOn = c.mouseOn;
    const long before = MouseDriverCallCount();

    MouseInit();
    EXPECT_FALSE(Mouse.MouseDriverInUse);
    SetMouseDriverInUseFromMouseOn();
    EXPECT_FALSE(Mouse.MouseDriverInUse);
    MouseReset();
    MouseHideCursor();

    moveto(123, 45);
    std::int16_t x = 0, y = 0;
    std::uint16_t buttons = 7;
    MouseRead(x, y, buttons);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);
    EXPECT_EQ(buttons, 7u);  // left as it was

    MouseMoveTo(300, 100);
    EXPECT_EQ(getx(), 300);
    EXPECT_EQ(gety(), 100);

    Mouse.MouseX = 10;  // outside the range: clamped and put with moveto
    Mouse.MouseY = 10;
    KeepMouseInField();
    EXPECT_EQ(getx(), 236);
    EXPECT_EQ(gety(), 76);

    MouseDriverButton(0, true);
    MousePoll();
    EXPECT_EQ(Mouse.MouseButtons, 0u);
    MouseDriverButton(0, false);

    EXPECT_EQ(MouseDriverCallCount(), before);
  }
}

TEST_F(MouseTest, PollWithMouseOffProducesNothing) {
  StartDriverAt(400, 200);
  Shell.MouseOn = false;
  MouseDriverMove(20, 20);
  Mouse.MouseKey = 99;
  Mouse.MouseEvent = true;
  Mouse.MouseButtons = 5;
  const long before = MouseDriverCallCount();
  MousePoll();
  EXPECT_FALSE(Mouse.MouseEvent);
  EXPECT_EQ(Mouse.MouseKey, 0);
  EXPECT_EQ(Mouse.MouseButtons, 0u);
  EXPECT_EQ(MouseDriverCallCount(), before);
}

}  // namespace
