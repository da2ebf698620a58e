// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/services/host_mouse.h"

#include <gtest/gtest.h>

#include "platform/devices/mouse_driver.h"
#include "support/services_fixture.h"

namespace {

// The buttons as the program reads them (driver function 3).
int Buttons() {
  // Each call is itself a poll that the mouse counts, so calls whose result is dropped still
  // matter. Button 0 reads as 1, button 1 as 2.
  MouseRegistersType regs;
  regs.AX = 3;
  MouseDriverCall(regs);
  return regs.BX;
}

TEST(HostMouse, AQuickTapIsHeldUntilTheProgramHasPolledItLongEnough) {
  StartServices();
  HostMouse mouse(30.0);
  mouse.Press(0, 0.0);
  // The release at 1 ms is put off: it needs both 30 ms since the press and two polls. At 40 ms
  // the time is up, but only after the second poll does FinishReleases drop the button.
  mouse.Release(0, 1.0);
  EXPECT_EQ(Buttons(), 1) << "the press is seen by the next poll";
  mouse.FinishReleases(40.0);
  EXPECT_EQ(Buttons(), 1) << "one poll is not enough";
  mouse.FinishReleases(40.0);
  EXPECT_EQ(Buttons(), 0);
  mouse.Press(1, 100.0);
  Buttons();
  Buttons();
  // Here the polls are done and the time is missing: the press at 100 must last until 130.
  mouse.Release(1, 110.0);
  EXPECT_EQ(Buttons(), 2) << "polled twice, but not yet 30 ms down";
  mouse.FinishReleases(130.0);
  EXPECT_EQ(Buttons(), 0);
}

// A wait must wake when the earliest waiting release may be let go.
TEST(HostMouse, TheNextReleaseDueIsTheEarliestWaitingPressEnd) {
  StartServices();
  HostMouse mouse(30.0);
  EXPECT_FALSE(mouse.NextReleaseDue().has_value());
  mouse.Press(0, 0.0);
  mouse.Press(1, 10.0);
  EXPECT_FALSE(mouse.NextReleaseDue().has_value()) << "held, but not let go on the host";
  mouse.Release(1, 12.0);
  EXPECT_EQ(mouse.NextReleaseDue(), 40.0);
  // Due times count from the press, not the release: 0 + 30 = 30, now ahead of the other button's
  // 10 + 30 = 40.
  mouse.Release(0, 13.0);
  EXPECT_EQ(mouse.NextReleaseDue(), 30.0);
  Buttons();
  Buttons();
  mouse.FinishReleases(35.0);
  EXPECT_EQ(mouse.NextReleaseDue(), 40.0) << "the left button was let go";
  mouse.LetGo();
  EXPECT_FALSE(mouse.NextReleaseDue().has_value());
}

TEST(HostMouse, TheReleaseOfTheBackendsOwnClickIsNotPassedOn) {
  StartServices();
  HostMouse mouse(30.0);
  mouse.SwallowRelease(0);
  mouse.Press(0, 0.0);  // the lock came between the press and the release
  mouse.Release(0, 1.0);
  EXPECT_EQ(Buttons(), 1) << "the swallowed release leaves this press held";
  mouse.LetGo();
  EXPECT_EQ(Buttons(), 0);
  mouse.SwallowRelease(2);
  EXPECT_TRUE(mouse.TakeSwallowedRelease(2));
  EXPECT_FALSE(mouse.TakeSwallowedRelease(2));
}

TEST(HostMouse, TheDriverIsInUseForHalfASecondAfterItsLastCall) {
  StartServices();
  HostMouse mouse(30.0);
  EXPECT_FALSE(mouse.DriverInUse(0.0));
  Buttons();
  // The half second counts from 1000, the time given to the first query after the poll, and 1500
  // itself is already outside it.
  EXPECT_TRUE(mouse.DriverInUse(1000.0));
  EXPECT_EQ(mouse.DriverInUseUntil(), 1500.0);
  EXPECT_TRUE(mouse.DriverInUse(1499.0));
  EXPECT_FALSE(mouse.DriverInUse(1500.0));
}

TEST(HostMouse, MotionKeepsItsFractions) {
  StartServices();
  HostMouse mouse(30.0);
  MouseRegistersType regs;
  regs.AX = 0;
  MouseDriverCall(regs);  // the pointer at the centre, 320, 240
  // Three moves of 1.0 at scale 0.5 make 1.5 pixels: 320 becomes 321 and 240 becomes 239, with
  // half a pixel kept each way.
  for (int i = 0; i < 3; ++i) mouse.Move(1.0, -1.0, 0.5, 0.5);
  regs.AX = 3;
  MouseDriverCall(regs);
  EXPECT_EQ(regs.CX, 321);
  EXPECT_EQ(regs.DX, 239);
  mouse.ForgetMotion();
  mouse.Move(1.0, 0.0, 0.5, 0.5);
  MouseDriverCall(regs);
  EXPECT_EQ(regs.CX, 321) << "the half pixel left before was forgotten";
}

}  // namespace
