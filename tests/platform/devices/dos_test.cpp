// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/devices/dos.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "support/services_fixture.h"

namespace {

// Sets a file's modification time to a local date and time.
void Touch(const std::string& path, int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so March 1991 becomes 91 and 2.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // Lets mktime work out whether summer time applied on that date; a fixed value could shift the
  // stamp by an hour.
  local.tm_isdst = -1;
  timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(Dos, FindFirstGivesTheFilesLocalDateStamp) {
  StartServices();
  TempFolder folder(true);
  folder.Write("prallino.exe", "MZ");
  Touch("prallino.exe", 1991, 3, 5, 14, 30, 23);
  SearchRec found;
  ASSERT_EQ(FindFirst("PRALLINO.EXE", 0x27, found), 0);
  // The search was in upper case, but the name comes back as it is spelled on disk.
  EXPECT_EQ(found.name, "prallino.exe");
  EXPECT_EQ(found.size, 2);
  DateTime dt{};
  UnpackTime(found.time, dt);
  EXPECT_EQ((std::vector<int>{dt.year, dt.month, dt.day, dt.hour, dt.min, dt.sec}),
            (std::vector<int>{1991, 3, 5, 14, 30, 22}));  // seconds in steps of two

  SearchRec none;
  EXPECT_EQ(FindFirst("PRALLINO.RES", 0x27, none), 18);
  ASSERT_EQ(mkdir("SUB", 0755), 0);
  EXPECT_EQ(FindFirst("SUB", 0, none), 18) << "a directory is found only when asked for";
  EXPECT_EQ(FindFirst("SUB", kAttrDirectory, none), 0);
  EXPECT_EQ(none.attr & kAttrDirectory, kAttrDirectory);
}

// The date fills the upper 16 bits and the time the lower. Years count from 1980 and seconds are
// halved, so 1991 is stored as 11 and 22 seconds also as 11. The cases use even seconds because an
// odd one would not survive the way back.
TEST(Dos, PackedDateAndTimeBits) {
  struct Case {
    DateTime dt;
    std::uint32_t packed;
  };
  const Case cases[] = {
      {{1980, 1, 1, 0, 0, 0}, 0x00210000u},
      {{1991, 3, 5, 14, 30, 22}, (11u << 25 | 3u << 21 | 5u << 16) | (14u << 11 | 30u << 5 | 11u)},
      {{2107, 12, 31, 23, 59, 58}, 0xFF9FBF7Du},  // every bit of the year set: a negative packed value
  };
  for (const Case& c : cases) {
    // Compared as unsigned, since year 2107 is stored as 127 and sets the sign bit.
    EXPECT_EQ(static_cast<std::uint32_t>(PackTime(c.dt)), c.packed) << c.dt.year;
    DateTime back{};
    UnpackTime(static_cast<std::int32_t>(c.packed), back);
    EXPECT_EQ((std::vector<int>{back.year, back.month, back.day, back.hour, back.min, back.sec}),
              (std::vector<int>{c.dt.year, c.dt.month, c.dt.day, c.dt.hour, c.dt.min, c.dt.sec}));
  }
}

TEST(Dos, OwnProgramTimeIsTheStampOfTheRunningFile) {
  struct stat st {};
  // On Linux this link leads to the executable of the running process, here the test program
  // itself.
  ASSERT_EQ(stat("/proc/self/exe", &st), 0);
  std::tm local{};
  localtime_r(&st.st_mtime, &local);
  DateTime dt{};
  UnpackTime(OwnProgramTime(), dt);
  EXPECT_EQ(dt.year, local.tm_year + 1900);
  EXPECT_EQ(dt.month, local.tm_mon + 1);
  EXPECT_EQ(dt.day, local.tm_mday);
  EXPECT_EQ(dt.min, local.tm_min);
}

TEST(Dos, BreakAndVerifyAreSettingsWithDefaults) {
  StartServices();
  EXPECT_TRUE(GetCBreak());
  EXPECT_FALSE(GetVerify());
  SetCBreak(false);
  SetVerify(true);
  EXPECT_FALSE(GetCBreak());
  EXPECT_TRUE(GetVerify());
  // A new start brings back both defaults, so settings changed by one test do not reach the next.
  StartServices();
  EXPECT_TRUE(GetCBreak());
  EXPECT_FALSE(GetVerify());
}

}  // namespace
