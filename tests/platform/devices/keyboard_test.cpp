// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/devices/keyboard.h"

#include <gtest/gtest.h>

#include "platform/devices/clock.h"
#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard_feed.h"
#include "platform/harness/script.h"
#include "platform/runtime/halt.h"
#include "platform/world/input_feed.h"
#include "support/halt_code.h"
#include "support/services_fixture.h"

namespace {

// Three keys give four bytes: a reader that gets 0 has to read once more for the scan code.
TEST(Keyboard, ExtendedKeyReadsAsZeroThenScanCode) {
  StartServices();
  PushKey('a');
  PushExtendedKey(kScanF1);
  PushKey(kKeyEnter);
  std::vector<int> read;
  while (KeyPressed()) read.push_back(ReadKey());
  EXPECT_EQ(read, (std::vector<int>{'a', 0, kScanF1, kKeyEnter}));
  EXPECT_TRUE(KeyBufferEmpty());
}

TEST(Keyboard, FullBufferDropsTheNewestKeys) {
  StartServices();
  for (std::size_t i = 0; i < kKeyBufferBytes - 1; ++i) PushKey(static_cast<std::uint8_t>('0' + i % 10));
  PushExtendedKey(kScanUp);  // needs two bytes, only one is free: dropped whole
  PushKey('x');              // takes the last byte
  PushKey('y');              // dropped
  std::string read;
  while (KeyPressed()) read += static_cast<char>(ReadKey());
  ASSERT_EQ(read.size(), kKeyBufferBytes);
  EXPECT_EQ(read.substr(0, 3), "012");
  EXPECT_EQ(read.back(), 'x');
  // A zero byte would mean that the first half of the Up key was stored without its scan code.
  EXPECT_EQ(read.find('\0'), std::string::npos);
}

TEST(Keyboard, ReadKeyWaitsForTheScriptedKey) {
  StartServices();
  std::string error;
  auto lines = ParseScript("wait 40\nkey RIGHT\nwait 100000\n", "test", error);
  ASSERT_TRUE(lines) << error;
  StartScript(*lines);
  EXPECT_FALSE(KeyPressed());
  // No key is there yet, so this call has to let the script's time run on until the key arrives.
  // The scan code is then read as the second byte.
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_GE(RunMilliseconds(), 40.0);
  EXPECT_EQ(ReadKey(), kScanRight);
  StopScript();
}

int CodeSeenByExitProc = -1;
void RecordExitCode() { CodeSeenByExitProc = System.ExitCode; }

// The waiting 'a' and Down are thrown away, so ReadKey halts instead of returning 'a'. The exit
// procedure already finds 255 in System.ExitCode.
TEST(Keyboard, BreakEmptiesTheBufferAndHaltsWith255AtTheNextRead) {
  StartServices();
  CodeSeenByExitProc = -1;
  System.ExitProc = RecordExitCode;
  PushKey('a');
  PushExtendedKey(kScanDown);
  SignalBreak();
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(HaltCode([] { ReadKey(); }), 255);
  EXPECT_EQ(CodeSeenByExitProc, 255);
  EXPECT_TRUE(KeyBufferEmpty());
}

TEST(Keyboard, BreakWithAnEmptyBufferCountsAsAWaitingKey) {
  StartServices();
  RequestBreak();  // as SIGINT does: taken in at the next look at the input
  // This check comes first because KeyPressed looks at the input and so takes in the request.
  EXPECT_TRUE(KeyPressed());
  EXPECT_FALSE(KeyBufferEmpty());
  EXPECT_THROW(ReadKey(), ProgramHalt);
  // The halt uses the break up, so nothing is waiting afterwards.
  EXPECT_FALSE(KeyPressed());
}

}  // namespace
