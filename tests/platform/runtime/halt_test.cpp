// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/runtime/halt.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/range_check.h"
#include "platform/runtime/text_output_feed.h"
#include "support/services_fixture.h"

namespace {

// Three exit procedures installed one after the other, each keeping the one it
// replaced and putting it back when it runs, as the program's own does.
std::string Order;
// Each holds what System.ExitProc was just before its owner was installed. InstallThree fills
// them.
ExitProcType SavedByFirst, SavedBySecond, SavedByThird;
void First() {
  System.ExitProc = SavedByFirst;
  Order += "1";
}
// Records the exit code as well, which shows whether a halt made by a newer procedure has already
// replaced it.
void Second() {
  System.ExitProc = SavedBySecond;
  Order += "2(" + std::to_string(System.ExitCode) + ")";
}
void Third() {
  System.ExitProc = SavedByThird;
  Order += "3";
}
// Puts the link back before halting, so the nested Halt goes on with Second and does not come back
// here.
void HaltingThird() {
  System.ExitProc = SavedByThird;
  Order += "3";
  Halt(7);
}

// Each step saves the current head before replacing it, so the order matters: the chain runs from
// third to Second to First. The argument must put back SavedByThird, as Third and HaltingThird do.
void InstallThree(ExitProcType third) {
  SavedByFirst = System.ExitProc;
  System.ExitProc = First;
  SavedBySecond = System.ExitProc;
  System.ExitProc = Second;
  SavedByThird = System.ExitProc;
  System.ExitProc = third;
}

// Halt and RunError leave by throwing ProgramHalt, so nothing follows the try block. The code
// returned is the exception's, which an exit procedure may have changed.
int HaltWith(int code, bool runError = false) {
  try {
    if (runError) RunError(code);
    Halt(code);
  } catch (const ProgramHalt& halt) {
    return halt.code;
  }
}

TEST(Halt, ExitProceduresRunOnceEachNewestFirst) {
  StartServices();
  Order.clear();
  InstallThree(Third);
  EXPECT_EQ(HaltWith(2), 2);
  EXPECT_EQ(Order, "32(2)1");
  EXPECT_EQ(System.ExitProc, nullptr);
  Order.clear();
  EXPECT_EQ(HaltWith(0), 0);
  EXPECT_EQ(Order, "") << "the chain ran a second time";
}

// The 7 replaces 255 both in the exception and in what Second sees, and no procedure is run twice
// or left out.
TEST(Halt, HaltInsideAnExitProcedureFinishesTheChainWithTheNewCode) {
  StartServices();
  Order.clear();
  InstallThree(HaltingThird);
  EXPECT_EQ(HaltWith(255), 7);
  EXPECT_EQ(Order, "32(7)1");
}

void ClearErrorMark() { System.ErrorPending = false; }

TEST(Halt, RunErrorAndCheckedValuesHaltWithTheirErrorNumber) {
  StartServices();
  std::string out;
  SetTextSink([&](std::string_view s) { out += s; });
  try {
    RunError(202);
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.code, 202);
    EXPECT_TRUE(halt.runError);
  }
  EXPECT_EQ(out, "Runtime error 202.\n");
  out.clear();
  System.ExitProc = ClearErrorMark;  // an exit procedure may take over the report
  EXPECT_EQ(HaltWith(201, true), 201);
  EXPECT_EQ(out, "");
  // Starts afresh so that ClearErrorMark no longer silences the reports expected below. The sink
  // is set again after it.
  StartServices();
  SetTextSink([&](std::string_view s) { out += s; });
  CheckedArray<int, 1, 10> stars;
  stars[1] = 1;
  stars[10] = 10;
  EXPECT_EQ(stars[10], 10);
  for (int bad : {0, 11, -32768}) {
    try {
      stars[bad] = 0;
      ADD_FAILURE() << bad;
    } catch (const ProgramHalt& halt) {
      EXPECT_EQ(halt.code, 201);
    }
  }
  EXPECT_EQ((CheckRange<1, 10>(5)), 5);
  EXPECT_THROW((CheckRange<1, 10>(11)), ProgramHalt);
  try {
    Halt(2);
  } catch (const ProgramHalt& halt) {
    EXPECT_FALSE(halt.runError) << "a plain halt is no run-time error";
  }
  // Three reports come from the bad indexes and one from CheckRange with 11; the plain Halt(2)
  // writes none.
  EXPECT_EQ(out, "Runtime error 201.\nRuntime error 201.\nRuntime error 201.\nRuntime error 201.\n");
  // The sink refers to the local string out, so it must be gone before the test returns.
  ResetTextOutput();
}

}  // namespace
