// SPDX-License-Identifier: GPL-2.0-or-later
// File search with DOS date stamps, and the DOS break and verify settings.
#include "platform/devices/dos.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <ctime>

#include "platform/devices/dos_feed.h"
#include "platform/files/file_place.h"
#include "platform/files/typed_file_feed.h"
#include "platform/world/answers.h"

namespace {

// Looks files up with stat and reports them in DOS terms, and keeps two switches that are only
// stored and handed back. FindFirst tries spellings through Match, which stamps the file through
// PackedStamp and PackTime; UnpackTime reverses the packing. FindFirst and OwnProgramTime hand
// their lookup to Answered and use the answer it returns, so a result must fit into the numbers
// and bytes of an Answer.
struct DosSettings {
  bool breakChecking = true;
  bool verify = false;
};

DosSettings Settings;

std::string UpperCase(std::string_view s) {
  std::string out(s);
  // The cast matters: toupper is undefined for negative char values, which bytes above 127 can be.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A file's modification time as a packed DOS stamp, local time. DOS cannot hold
// dates before 1980 or after 2107: those are held at the nearest end.
std::int32_t PackedStamp(std::time_t t) {
  std::tm local{};
  // A time that cannot be converted gets the earliest stamp.
  if (localtime_r(&t, &local) == nullptr) return PackTime({1980, 1, 1, 0, 0, 0});
  int year = local.tm_year + 1900;
  if (year < 1980) return PackTime({1980, 1, 1, 0, 0, 0});
  // Ends at 58 because a stamp counts seconds in steps of two.
  if (year > 2107) return PackTime({2107, 12, 31, 23, 59, 58});
  // tm_mon counts from 0, DOS months from 1.
  return PackTime({static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(local.tm_mon + 1),
                   static_cast<std::uint16_t>(local.tm_mday), static_cast<std::uint16_t>(local.tm_hour),
                   static_cast<std::uint16_t>(local.tm_min), static_cast<std::uint16_t>(local.tm_sec)});
}

// Tries one spelling of the name; fills found on a match.
bool Match(const std::string& name, std::uint8_t attr, SearchRec& found) {
  if (name.empty()) return false;
  struct stat st {};
  if (stat(name.c_str(), &st) != 0) return false;
  std::uint8_t fileAttr = 0;
  if (S_ISDIR(st.st_mode)) {
    // Only the directory bit of attr filters; the other bits neither demand nor exclude anything.
    if ((attr & kAttrDirectory) == 0) return false;
    fileAttr |= kAttrDirectory;
  } else if (S_ISREG(st.st_mode)) {
    fileAttr |= kAttrArchive;
  } else {
    // Devices, pipes and sockets never match.
    return false;
  }
  if (WriteBitsClear(st.st_mode)) fileAttr |= kAttrReadOnly;
  found.attr = fileAttr;
  found.time = PackedStamp(st.st_mtime);
  // The size field is a signed 32-bit number, so a file of 3 GB is reported as 2147483647 bytes.
  found.size = static_cast<std::int32_t>(std::min<off_t>(st.st_size, INT32_MAX));
  found.name = name;
  return true;
}

}  // namespace

int FindFirst(std::string_view name, std::uint8_t attr, SearchRec& found) {
  Answer a = Answered(Question::FileSearch, [&] {
    SearchRec rec;
    // Stays 18 unless one of the spellings matches; the first match wins, and its spelling is the
    // name reported.
    int result = 18;
    for (const std::string& spelling : {std::string(name), UpperCase(name), LowerCase(name)}) {
      if (Match(spelling, attr, rec)) {
        result = 0;
        break;
      }
    }
    return Answer{{result, rec.attr, rec.time, rec.size}, rec.name};
  });
  // On failure the caller's record is left untouched.
  if (a.n[0] == 0) found = {static_cast<std::uint8_t>(a.n[1]), static_cast<std::int32_t>(a.n[2]),
                            static_cast<std::int32_t>(a.n[3]), std::move(a.bytes)};
  return static_cast<int>(a.n[0]);
}

void UnpackTime(std::int32_t packed, DateTime& out) {
  // Unsigned, so that the shift brings in no sign bits: stamps from 2044 on are negative as
  // std::int32_t.
  auto p = static_cast<std::uint32_t>(packed);
  std::uint32_t date = p >> 16;
  std::uint32_t time = p & 0xFFFFu;
  // Seven bits of years since 1980, four of month, five of day: 5809 is 11, 5, 17, so 17 May 1991.
  out.year = static_cast<std::uint16_t>(((date >> 9) & 0x7Fu) + 1980u);
  out.month = static_cast<std::uint16_t>((date >> 5) & 0x0Fu);
  out.day = static_cast<std::uint16_t>(date & 0x1Fu);
  out.hour = static_cast<std::uint16_t>((time >> 11) & 0x1Fu);
  out.min = static_cast<std::uint16_t>((time >> 5) & 0x3Fu);
  out.sec = static_cast<std::uint16_t>((time & 0x1Fu) * 2u);
}

std::int32_t PackTime(const DateTime& in) {
  // The masks wrap instead of clamping: 2108 would come out as 1980. PackedStamp therefore limits
  // the year first.
  std::uint32_t date = ((static_cast<std::uint32_t>(in.year - 1980) & 0x7Fu) << 9) |
                       ((in.month & 0x0Fu) << 5) | (in.day & 0x1Fu);
  // Odd seconds are rounded down: 31 is stored as 15 and unpacks to 30.
  std::uint32_t time = ((in.hour & 0x1Fu) << 11) | ((in.min & 0x3Fu) << 5) | ((in.sec / 2u) & 0x1Fu);
  return static_cast<std::int32_t>((date << 16) | time);
}

std::int32_t OwnProgramTime() {
  return static_cast<std::int32_t>(Answered(Question::ProgramTime, [] {
                                     struct stat st {};
                                     // On Linux this link leads to the running executable, and
                                     // stat follows it; if that fails, the stamp is the start of
                                     // 1980.
                                     if (stat("/proc/self/exe", &st) != 0) return Answer{PackTime({1980, 1, 1, 0, 0, 0})};
                                     return Answer{PackedStamp(st.st_mtime)};
                                   }).n[0]);
}

bool GetCBreak() { return Settings.breakChecking; }
void SetCBreak(bool on) { Settings.breakChecking = on; }
bool GetVerify() { return Settings.verify; }
void SetVerify(bool on) { Settings.verify = on; }

void ResetDosSettings() {
  // A fresh struct brings back the defaults from its member initialisers.
  Settings = DosSettings{};
  ResetTypedFiles();
}
