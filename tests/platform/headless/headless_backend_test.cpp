// SPDX-License-Identifier: GPL-2.0-or-later
// The headless machine behind the backend seam: its clock.
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"

namespace {

TEST(HeadlessClock, PaceMovesToEveryTickSlotWithoutDrift) {
  auto at200 = MakeHeadlessBackend(200);
  for (int i = 0; i < 1000; ++i) at200->Pace();
  EXPECT_EQ(at200->Now(), 5000.0);

  auto at300 = MakeHeadlessBackend(300);
  at300->Pace();
  EXPECT_EQ(at300->Now(), 1000.0 / 300);
  at300->Pace();
  at300->Pace();
  EXPECT_EQ(at300->Now(), 10.0);
  for (int i = 3; i < 300000; ++i) at300->Pace();
  EXPECT_EQ(at300->Now(), 1000000.0);
}

TEST(HeadlessClock, IdleSleepAndPaceAfterOtherWaiting) {
  auto backend = MakeHeadlessBackend(200);
  EXPECT_EQ(backend->OpenDisplay(640, 480), 0);
  EXPECT_EQ(backend->Now(), 0.0);
  backend->Idle();
  EXPECT_EQ(backend->Now(), 1.0);
  backend->Sleep(6.5);
  EXPECT_EQ(backend->Now(), 7.5);
  backend->Pace();  // the first slot after now, not the first slot of all
  EXPECT_EQ(backend->Now(), 10.0);
  backend->Sleep(5);  // exactly onto the next slot: Pace waits for the one after
  backend->Pace();
  EXPECT_EQ(backend->Now(), 20.0);
  backend->Pace();
  EXPECT_EQ(backend->Now(), 25.0);
  backend->Sleep(-3);  // waiting less than nothing leaves the clock alone
  EXPECT_EQ(backend->Now(), 25.0);
}

}  // namespace
