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

// Finds the first match of name (no wildcards needed here) in the current directory.
// Returns 0 on success, 18 when nothing matches.
int FindFirst(std::string_view name, std::uint8_t attr, SearchRec& found);
void UnpackTime(std::int32_t packed, DateTime& out);
std::int32_t PackTime(const DateTime& in);
// The packed date stamp of the running program's own file.
std::int32_t OwnProgramTime();

bool GetCBreak();
void SetCBreak(bool on);
bool GetVerify();
void SetVerify(bool on);
void ResetDosSettings();
