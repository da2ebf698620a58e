// SPDX-License-Identifier: GPL-2.0-or-later
// Quit and break requests from the host (a closed window, Ctrl-Break, signals) as
// the next look at the input takes them.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/devices/keyboard.h"
#include "platform/devices/keyboard_feed.h"
#include "platform/world/input.h"
#include "platform/world/input_feed.h"
#include "platform/world/signals.h"
#include "support/halt_code.h"
#include "support/services_fixture.h"

namespace {

int quitCalls = 0;
void CountQuit() { ++quitCalls; }

class InputRequests : public ::testing::Test {
 protected:
  void SetUp() override { StartServices(); }
};

TEST_F(InputRequests, AQuitRequestCallsTheHandlerOnceAtTheNextLook) {
  quitCalls = 0;
  RequestQuit();
  LookAtInput();  // no handler yet: the request waits for one
  EXPECT_EQ(quitCalls, 0);
  SetQuitHandler(CountQuit);
  EXPECT_EQ(quitCalls, 0);
  LookAtInput();
  EXPECT_EQ(quitCalls, 1);
  LookAtInput();
  EXPECT_EQ(quitCalls, 1);
}

TEST_F(InputRequests, ABreakRequestBecomesTheDosBreakAtTheNextLook) {
  RequestBreak();
  EXPECT_TRUE(KeyBufferEmpty());
  LookAtInput();
  EXPECT_FALSE(KeyBufferEmpty());
  EXPECT_EQ(HaltCode([] { ReadKey(); }), 255);
}

TEST_F(InputRequests, SignalsRequestTheBreakAndTheQuit) {
  InstallSignalHandlers();
  quitCalls = 0;
  SetQuitHandler(CountQuit);
  std::raise(SIGTERM);
  std::raise(SIGHUP);  // both before one look: one quit
  LookAtInput();
  EXPECT_EQ(quitCalls, 1);
  EXPECT_TRUE(KeyBufferEmpty());
  std::raise(SIGINT);
  LookAtInput();
  EXPECT_FALSE(KeyBufferEmpty());
  EXPECT_THROW(ReadKey(), ProgramHalt);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
}

TEST_F(InputRequests, ResetForgetsRequestsAndTheHandler) {
  quitCalls = 0;
  SetQuitHandler(CountQuit);
  RequestQuit();
  RequestBreak();
  StartServices();
  LookAtInput();
  EXPECT_TRUE(KeyBufferEmpty());
  SetQuitHandler(CountQuit);
  LookAtInput();
  EXPECT_EQ(quitCalls, 0);
}

}  // namespace
