// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/devices/mouse_driver.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/devices/mouse_driver_feed.h"
#include "platform/graphics/graphics_feed.h"
#include "support/screen_fixture.h"
#include "support/services_fixture.h"

namespace {

// Plays both sides of the mouse driver: Call issues a driver function through AX, CX and DX, as a
// program would, while the MouseDriver functions feed in motion and presses. Poll reads the
// outcome through function 3, so a poll is itself a counted call and can use up a queued click.
// The driver is reached without a handle, so each test first resets it with StartServices or
// StartHeadlessScreen.
MouseRegistersType Call(std::uint16_t function, std::uint16_t cx = 0, std::uint16_t dx = 0) {
  MouseRegistersType regs;
  regs.AX = function;
  regs.CX = cx;
  regs.DX = dx;
  MouseDriverCall(regs);
  return regs;
}

struct Reading {
  int buttons, x, y;
  bool operator==(const Reading&) const = default;
};
Reading Poll() {
  MouseRegistersType r = Call(3);
  return {r.BX, r.CX, r.DX};
}

TEST(MouseDriver, ResetReportsTwoButtonsAndCentresThePointer) {
  StartServices();
  EXPECT_TRUE(MouseVectorInstalled());
  MouseDriverMove(-100, 33);
  MouseRegistersType r = Call(0);
  EXPECT_EQ(r.AX, 0xFFFF);
  EXPECT_EQ(r.BX, 2);
  EXPECT_EQ(Poll(), (Reading{0, 320, 240})) << "graphics closed: a 640 x 480 screen";

  StartHeadlessScreen(Adapter::EGA);
  Call(0);
  EXPECT_EQ(Poll(), (Reading{0, 320, 175}));
  Call(2);  // hide: nothing to see
  // The three are the reset, the poll and the hide; calls made before the screen was started no
  // longer count.
  EXPECT_EQ(MouseDriverCallCount(), 3) << "counted since the screen's platform reset";
}

TEST(MouseDriver, PointerStaysOnTheScreen) {
  StartHeadlessScreen(Adapter::EGA);
  Call(4, 100, 200);
  EXPECT_EQ(Poll(), (Reading{0, 100, 200}));
  // From (100, 200) this aims at (-50, 700); each axis is clamped by itself, to 0..639 and 0..349.
  MouseDriverMove(-150, 500);
  EXPECT_EQ(Poll(), (Reading{0, 0, 349}));
  MouseDriverMove(1000, -1000);
  EXPECT_EQ(Poll(), (Reading{0, 639, 0}));
  // CX is taken as signed 16 bits: read as 65535 it would end at column 639, not 0.
  Call(4, 0xFFFF, 30000);  // -1 and far below
  EXPECT_EQ(Poll(), (Reading{0, 0, 349}));
}

// Motion as large as an int goes: the pointer stops at the edge it moves towards.
TEST(MouseDriver, AnyMotionStopsAtTheEdgeWithoutWrapping) {
  StartHeadlessScreen(Adapter::EGA);
  const int most = std::numeric_limits<int>::max();
  const int least = std::numeric_limits<int>::min();
  const struct {
    int dx, dy;
    Reading after;
  } cases[] = {
      {most, 0, {0, 639, 175}}, {least, 0, {0, 0, 175}},     {0, most, {0, 320, 349}},
      {0, least, {0, 320, 0}},  {most, least, {0, 639, 0}}, {least, most, {0, 0, 349}},
  };
  for (const auto& c : cases) {
    Call(0);  // from the centre
    MouseDriverMove(c.dx, c.dy);
    EXPECT_EQ(Poll(), c.after) << c.dx << " " << c.dy;
  }
  Call(0);
  MouseDriverMove(most, most);
  MouseDriverMove(most, most);  // from the far corner, further still
  EXPECT_EQ(Poll(), (Reading{0, 639, 349}));
}

TEST(MouseDriver, ClickIsDownForOnePollAndUpAtTheNext) {
  StartServices();
  MouseDriverClick(0);
  MouseDriverClick(0);
  MouseDriverClick(2);
  std::vector<int> seen;
  while (MouseDriverClicksPending()) seen.push_back(Poll().buttons);
  // A release still counts as pending, so three clicks take six polls and this seventh finds the
  // queue empty. Button n reads as 1 << n, hence 4 for button 2.
  seen.push_back(Poll().buttons);
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 1, 0, 4, 0, 0}));

  MouseDriverButton(1, true);
  MouseDriverClick(0);
  EXPECT_EQ(Poll().buttons, 3);
  EXPECT_EQ(Poll().buttons, 2) << "the held button stays down";
  MouseDriverButton(1, false);
  EXPECT_EQ(Poll().buttons, 0);
}

TEST(MouseDriver, WithoutADriverNothingAnswersButCallsAreCounted) {
  PlatformOptions options = ServiceOptions();
  options.noMouse = true;
  StartServices(options);
  EXPECT_FALSE(MouseVectorInstalled());
  EXPECT_EQ(MouseDriverCallCount(), 0);
  // AX goes in as 0 and is still 0 afterwards, where an installed driver answers 0xFFFF.
  MouseRegistersType r = Call(0);
  EXPECT_EQ(r.AX, 0);
  EXPECT_EQ(MouseDriverCallCount(), 1);

  StartServices();
  EXPECT_TRUE(MouseVectorInstalled());
  EXPECT_EQ(MouseDriverCallCount(), 0);
}

}  // namespace
