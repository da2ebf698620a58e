// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/runtime/heap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/runtime/halt.h"
#include "platform/runtime/heap_feed.h"
#include "support/services_fixture.h"

namespace {

// The sizes the heap error handlers were called with, in order. SetUp empties it for each test.
std::vector<std::size_t> RefusedSizes;
// Returning 1 makes GetMem give back a null pointer instead of ending the program.
int LetItFail(std::size_t size) {
  RefusedSizes.push_back(size);
  return 1;
}
// Does not return: the halt passes out through GetMem to its caller.
int HaltLikeTheProgram(std::size_t size) {
  RefusedSizes.push_back(size);
  Halt(1);
}

class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartServices();
    RefusedSizes.clear();
  }
};

// Sizes are rounded up to a multiple of 8: 1 and 8 take 8 bytes, 9 takes 16, and 4000 takes just
// 4000.
TEST_F(HeapTest, BlocksTakeWholeEightByteUnitsAndAreUsableMemory) {
  const std::size_t start = MemAvail();
  EXPECT_EQ(start, 400000u);
  for (std::size_t size : {1u, 8u, 9u, 4000u}) {
    const std::size_t before = MemAvail();
    auto* p = static_cast<unsigned char*>(GetMem(size));
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xAB, size);
    EXPECT_EQ(before - MemAvail(), (size + 7) / 8 * 8) << size;
  }
}

TEST_F(HeapTest, ReleaseGivesBackEverythingTakenAfterTheMark) {
  void* kept = GetMem(100);
  const HeapMarkType mark = HeapMark();
  const std::size_t avail = MemAvail();
  void* a = GetMem(1000);
  void* b = GetMem(2000);
  GetMem(3000);
  FreeMem(a, 1000);  // a hole above the mark
  ASSERT_NE(b, nullptr);
  // Drops a, b and the unnamed third block together, along with the hole a left, so none of them
  // may be given back singly afterwards.
  HeapRelease(mark);
  EXPECT_EQ(HeapMark(), mark);
  EXPECT_EQ(MemAvail(), avail);
  FreeMem(kept, 100);
  EXPECT_EQ(MemAvail(), 400000u);
  EXPECT_EQ(HeapMark(), 0u);
}

// The blocks lie at 0, 800 and 1600, with the top at 2400. d takes the first 400 bytes of a's
// hole. Freeing c brings the top to 1600; freeing b then joins it to the free 400 to 800, so the
// top falls to 400, the end of d.
TEST_F(HeapTest, BlocksGivenBackOutOfOrderLeaveHolesThatAreReused) {
  void* a = GetMem(800);
  void* b = GetMem(800);
  void* c = GetMem(800);
  const HeapMarkType top = HeapMark();
  FreeMem(a, 800);
  EXPECT_EQ(HeapMark(), top) << "a hole does not lower the top";
  void* d = GetMem(400);  // fits into the hole
  EXPECT_EQ(HeapMark(), top);
  FreeMem(c, 800);
  FreeMem(b, 800);  // joins the rest of a's hole and the top
  EXPECT_EQ(HeapMark(), 400u);
  FreeMem(d, 400);
  EXPECT_EQ(HeapMark(), 0u);
  EXPECT_EQ(MemAvail(), 400000u);
}

TEST_F(HeapTest, RequestThatWouldCutIntoTheReserveReachesTheHandler) {
  SetHeapSize(1000);
  SetHeapReserve(496);
  SetHeapError(LetItFail);
  EXPECT_NE(GetMem(496), nullptr);  // 504 left, 8 above the reserve
  EXPECT_EQ(GetMem(9), nullptr);    // 16 would cut into it
  EXPECT_NE(GetMem(8), nullptr);
  EXPECT_EQ(GetMem(1), nullptr);
  // The handler is told the size asked for, 9 and 1, not the rounded 16 and 8.
  EXPECT_EQ(RefusedSizes, (std::vector<std::size_t>{9, 1}));

  SetHeapError(HaltLikeTheProgram);
  try {
    GetMem(64000);
    FAIL() << "the handler's halt did not end the request";
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.code, 1);
  }
  // With no handler set, a refused request is run-time error 203.
  SetHeapError(nullptr);
  try {
    GetMem(64000);
    FAIL();
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.code, 203);
  }
}

// 2000 bytes are free but in two pieces of 1000, on either side of b. Blocks are not moved, so the
// request for 1500 is refused although the total would cover it.
TEST_F(HeapTest, FragmentedHeapRefusesWhatNoSingleHoleHolds) {
  SetHeapSize(3000);
  SetHeapError(LetItFail);
  void* a = GetMem(1000);
  void* b = GetMem(1000);
  void* c = GetMem(1000);
  ASSERT_NE(c, nullptr);
  FreeMem(a, 1000);
  FreeMem(c, 1000);  // the top comes down to b's end: 1000 free there, 1000 in the hole
  (void)b;
  EXPECT_EQ(MemAvail(), 2000u);
  EXPECT_EQ(MaxAvail(), 1000u);
  EXPECT_EQ(GetMem(1500), nullptr);
  EXPECT_EQ(RefusedSizes, std::vector<std::size_t>{1500});
}

TEST_F(HeapTest, GivingBackAForeignPointerIsARunTimeError) {
  int local = 0;
  FreeMem(nullptr, 10);  // nothing
  try {
    FreeMem(&local, sizeof local);
    FAIL();
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.code, 204);
  }
  void* p = GetMem(16);
  const HeapMarkType mark = 0;
  // A mark of 0 is the bottom of the heap, so this releases everything. p then lies above the top
  // and counts as foreign.
  HeapRelease(mark);
  EXPECT_THROW(FreeMem(p, 16), ProgramHalt) << "a block already released";
}

TEST_F(HeapTest, HeapLimitOptionSetsTheSize) {
  PlatformOptions options = ServiceOptions();
  options.heapLimit = 2048;
  StartServices(options);
  EXPECT_EQ(MemAvail(), 2048u);
  // Starting again without the option brings back the usual size, so the limit does not carry over
  // to later tests.
  StartServices();
  EXPECT_EQ(MemAvail(), 400000u);
}

}  // namespace
