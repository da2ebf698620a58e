// SPDX-License-Identifier: GPL-2.0-or-later
// DOS-like services: file search with packed date stamps, break and verify settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct SearchRec {
  std::uint8_t attr = 0;
  std::int32_t time = 0;  // packed: date in the high word, time in the low word
  std::int32_t size = 0;
  std::string name;
};
struct DateTime {
  std::uint16_t year, month, day, hour, min, sec;
};

// Attribute bits of SearchRec.attr and of the search.
inline constexpr std::uint8_t kAttrReadOnly = 0x01, kAttrHidden = 0x02, kAttrSysFile = 0x04,
                              kAttrDirectory = 0x10, kAttrArchive = 0x20;

// Finds the first match of name (no wildcards) in the current directory: the name as
// given, else its upper-case, else its lower-case form. Directories match only when
// attr asks for them. Returns 0 on success, 18 when nothing matches.
int FindFirst(std::string_view name, std::uint8_t attr, SearchRec& found);
void UnpackTime(std::int32_t packed, DateTime& out);
std::int32_t PackTime(const DateTime& in);
// The packed date stamp of the running program's own file.
std::int32_t OwnProgramTime();

// Settings only: extended Ctrl-Break checking (default on) and write verification (default off).
bool GetCBreak();
void SetCBreak(bool on);
bool GetVerify();
void SetVerify(bool on);
