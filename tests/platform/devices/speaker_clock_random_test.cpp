// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <ctime>

#include "platform/devices/clock.h"
#include "platform/devices/clock_feed.h"
#include "platform/devices/random.h"
#include "platform/devices/speaker.h"
#include "platform/harness/sound_log.h"
#include "support/services_fixture.h"

namespace {

// Checks the speaker, the clock and the random generator on a platform whose time is moved on by
// Delay, in milliseconds. That one time stamps the sound log and, added to the start given in
// options.clock, makes up what GetTime and GetDate return. Randomize turns the time of day into
// System.RandSeed, from which Random draws, so a fixed clock gives a fixed seed. Tests that use
// these services reset the platform first; the clock text parser needs no reset.
TEST(Speaker, ToneOf18HzOrLessReachesOnlyTheLog) {
  std::vector<int> tones;
  ResetPlatform(ServiceOptions(), std::make_unique<RecordingBackend>(&tones));
  TempFolder folder;
  ASSERT_TRUE(OpenSoundLog(folder.File("sound.log")));
  ToneOn(18);
  Delay(5);
  ToneOn(0);
  ToneOn(19);
  Delay(2);
  ToneOff();
  ToneOn(1000);
  CloseSoundLog();
  // The 0 comes from ToneOff, not from ToneOn(0), which like ToneOn(18) never gets to the backend.
  EXPECT_EQ(tones, (std::vector<int>{19, 0, 1000}));
  // Stamps are milliseconds since the reset: 5 after the first Delay, 5 + 2 = 7 after the second.
  // Calls with no Delay between them share a stamp.
  EXPECT_EQ(folder.Read("sound.log"), "0.000 on 18\n5.000 on 0\n5.000 on 19\n7.000 off\n7.000 on 1000\n");
}

TEST(Clock, TimeAndDateFollowTheRunFromTheGivenStart) {
  PlatformOptions options = ServiceOptions();
  options.clock = "1991-03-05 23:59:58.75";
  StartServices(options);
  TimeOfDay t = GetTime();
  EXPECT_EQ((std::vector<int>{t.hour, t.minute, t.second, t.hundredths}), (std::vector<int>{23, 59, 58, 75}));
  CalendarDate d = GetDate();
  EXPECT_EQ((std::vector<int>{d.year, d.month, d.day, d.weekday}), (std::vector<int>{1991, 3, 5, 2}));

  // 58.75 s + 1.255 s is 60.005 s, so 5 ms of the new day have passed and the hundredths still
  // read 0.
  Delay(1255);  // past midnight: 00:00:00.00 and a few hundredths
  t = GetTime();
  EXPECT_EQ((std::vector<int>{t.hour, t.minute, t.second, t.hundredths}), (std::vector<int>{0, 0, 0, 0}));
  // 5 + 123 = 128 ms reads as 12 hundredths: the rest is cut off, where rounding would give 13.
  Delay(123);
  t = GetTime();
  EXPECT_EQ((std::vector<int>{t.hour, t.minute, t.second, t.hundredths}), (std::vector<int>{0, 0, 0, 12}));
  d = GetDate();
  EXPECT_EQ((std::vector<int>{d.year, d.month, d.day, d.weekday}), (std::vector<int>{1991, 3, 6, 3}));

  // A reset starts the clock again from the option.
  StartServices(options);
  EXPECT_EQ(GetTime().second, 58);
}

TEST(Clock, YearEndAndLeapDayRollOver) {
  PlatformOptions options = ServiceOptions();
  options.clock = "1999-12-31 23:59:59.99";
  StartServices(options);
  Delay(10);
  CalendarDate d = GetDate();
  EXPECT_EQ((std::vector<int>{d.year, d.month, d.day, d.weekday}), (std::vector<int>{2000, 1, 1, 6}));
  options.clock = "1992-02-28 23:59:59.00";
  StartServices(options);
  Delay(1000);
  d = GetDate();
  EXPECT_EQ((std::vector<int>{d.month, d.day}), (std::vector<int>{2, 29}));
}

TEST(Clock, ClockTextMustBeExact) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"1991-03-05 09:05:07.00", true},  {"2024-02-29 23:59:59.99", true}, {"2023-02-29 10:00:00.00", false},
      {"1991-13-05 09:05:07.00", false}, {"1991-03-05 24:00:00.00", false}, {"1991-03-05 09:60:00.00", false},
      {"1991-03-05 09:05:07", false},    {"1991-3-5 09:05:07.00", false},   {"1991-03-05T09:05:07.00", false},
      {"", false},                       {"1991-03-05 09:05:07.0x", false},
  };
  for (const Case& c : cases) {
    CalendarDate d{};
    TimeOfDay t{};
    // Fields need their full width and the day must exist in that very year: 29 February passes
    // for 2024 and fails for 2023.
    EXPECT_EQ(ParseClockText(c.text, d, t), c.ok) << c.text;
  }
}

TEST(Clock, WithoutAClockOptionTheHostTimeIsUsed) {
  PlatformOptions options = ServiceOptions();
  options.clock.clear();
  StartServices(options);
  const auto hostNow = [](std::tm& local) {
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &local);
    return local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
  };
  // The program's reading lies between two of the host's, however long a busy machine takes
  // between them (std::time may read a coarser clock a tick behind: a second's leeway above).
  std::tm local{};
  const long before = hostNow(local);
  CalendarDate d = GetDate();
  TimeOfDay t = GetTime();
  // This call also overwrites local, so the date checks below compare with the host's later
  // reading. If midnight fell in between, after is smaller than before (86399, then 0) and nothing
  // is compared.
  const long after = hostNow(local);
  const long seconds = t.hour * 3600L + t.minute * 60L + t.second;
  if (before >= 1 && after >= before) {  // not across midnight
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after + 1);
    EXPECT_EQ(d.year, local.tm_year + 1900);
    EXPECT_EQ(d.day, local.tm_mday);
  }
}

TEST(Random, SequenceFromSeedZero) {
  StartServices();
  EXPECT_EQ(System.RandSeed, 0u);
  // state 1 -> 0; state 134775814 -> 2056 % 100 = 56; and so on.
  std::vector<int> values;
  // Each draw advances the state, then takes its upper 16 bits modulo the range: 134775814 / 65536
  // gives the 2056 above. The list holds only from seed 0.
  for (int i = 0; i < 10; ++i) values.push_back(Random(100));
  EXPECT_EQ(values, (std::vector<int>{0, 56, 29, 76, 86, 17, 85, 3, 95, 96}));
  EXPECT_EQ(Random(0), 0);
}

TEST(Random, RandomizeSeedsFromTheTimeOfDay) {
  StartServices();  // 09:05:07.00
  Randomize();
  // Seconds and hundredths fill the upper word, hour and minute the lower, one byte each:
  // 09:05:07.00 gives 0x07000905.
  EXPECT_EQ(System.RandSeed, (7u * 256u + 0u) << 16 | (9u * 256u + 5u));
  PlatformOptions options = ServiceOptions();
  options.clock = "1991-03-05 23:59:59.99";
  StartServices(options);
  Randomize();
  EXPECT_EQ(System.RandSeed, (59u * 256u + 99u) << 16 | (23u * 256u + 59u));
}

}  // namespace
