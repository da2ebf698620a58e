// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/devices/mouse_driver.h"
#include "platform/devices/mouse_driver_feed.h"
#include "platform/graphics/graphics_feed.h"
#include "support/dialog_fixture.h"

namespace dialogs {
namespace {

using DialogMouseTest = DialogTest;

// Where the driver has its pointer now (function 3), whatever the mouse records say.
std::pair<int, int> DriverPointer() {
  MouseRegistersType regs;
  regs.AX = 3;
  MouseDriverCall(regs);
  return {regs.CX, regs.DX};
}

TEST_F(DialogMouseTest, OpeningAndClosingAWindowResetTheDriver) {
  Shell.MouseOn = true;
  MouseInit();
  const auto centre = DriverPointer();

  MouseDriverMove(100, 40);
  ASSERT_NE(DriverPointer(), centre);
  QuestionWindow(true);
  EXPECT_TRUE(Mouse.MouseDriverInUse);
  EXPECT_EQ(DriverPointer(), centre);

  MouseDriverMove(-70, 30);
  QuestionWindow(false);
  EXPECT_TRUE(Mouse.MouseDriverInUse);
  EXPECT_EQ(DriverPointer(), centre);

  // Without the player's mouse the windows leave the driver alone.
  Shell.MouseOn = false;
  const long calls = MouseDriverCallCount();
  QuestionWindow(true);
  QuestionWindow(false);
  EXPECT_FALSE(Mouse.MouseDriverInUse);
  EXPECT_EQ(MouseDriverCallCount(), calls);
}

// A reference left far from the pointer by earlier code must not count as a move:
// each dialog measures from where the driver reset put the pointer.
struct StaleReferenceCase {
  const char* name;
  std::int16_t lastX, lastY;  // offsets of the stale reference from the pointer
};

TEST_F(DialogMouseTest, DialogsMeasureMovesFromAFreshReference) {
  const StaleReferenceCase cases[] = {
      {"left of the pointer", -200, 0},
      {"right of the pointer", 200, 0},
      {"above the pointer", 0, -150},
      {"below the pointer", 0, 150},
  };
  for (const StaleReferenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(Adapter::EGA);
    Shell.MouseOn = true;
    MouseInit();
    const auto [x, y] = DriverPointer();

    Mouse.MouseLastX = static_cast<std::int16_t>(x + c.lastX);
    Mouse.MouseLastY = static_cast<std::int16_t>(y + c.lastY);
    bool answer = true;
    WithScript("wait 20\nmouse click left\n", [&] { AskYesNo("Haben Sie eine Maus ?", answer); });
    EXPECT_FALSE(answer);  // "(N)ein" is still the highlighted button

    Mouse.MouseLastX = static_cast<std::int16_t>(x + c.lastX);
    Mouse.MouseLastY = static_cast<std::int16_t>(y + c.lastY);
    WithScript("wait 20\nmouse click left\n", [] { ChooseBallSpeed(); });
    EXPECT_DOUBLE_EQ(Game.SpeedLevel, 1.0);  // line 1 is still the highlighted line
  }
}

}  // namespace
}  // namespace dialogs
