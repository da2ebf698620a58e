// The backend seam: the headless machine's clock, and the quit and break requests.
#include <csignal>

#include "harness/harness_fixture.h"
#include "platform/headless/headless_backend.h"
#include "platform/services/input.h"
#include "platform/services/halt.h"
#include "platform/services/keyboard.h"
#include "platform/services/signals.h"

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

int quitCalls = 0;
void CountQuit() { ++quitCalls; }

using InputRequests = HarnessTest;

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
  try {
    ReadKey();
    FAIL() << "ReadKey returned after a break";
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.code, 255);
  }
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
  ResetPlatform(options_);
  LookAtInput();
  EXPECT_TRUE(KeyBufferEmpty());
  SetQuitHandler(CountQuit);
  LookAtInput();
  EXPECT_EQ(quitCalls, 0);
}

}  // namespace
