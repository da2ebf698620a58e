// SPDX-License-Identifier: GPL-2.0-or-later
// The clock: the backend's milliseconds since the run started, laid on the
// wall-clock time at which the run started.
#include "platform/devices/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

#include "platform/devices/clock_feed.h"
#include "platform/seam/backend.h"
#include "platform/world/answers.h"
#include "platform/world/input_feed.h"

namespace {

constexpr double kMsPerDay = 86400000.0;

struct RunStart {
  std::string clockText;        // the fixed start ("YYYY-MM-DD HH:MM:SS.CC"); empty: the host's local time
  bool known = false;
  std::chrono::sys_days day{};  // local calendar date of the start
  double msOfDay = 0;           // local time of day of the start, in ms (may leave 0..1 day; normalised on use)
};

RunStart Start;

// Parses exactly `width` decimal digits at text[pos].
bool Digits(std::string_view text, std::size_t pos, std::size_t width, int& value) {
  if (pos + width > text.size()) return false;
  value = 0;
  for (std::size_t i = pos; i < pos + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// The host's local date and time now, less the time the run has already taken.
void StartFromHost() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t secs = system_clock::to_time_t(now);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  if (ms < 0) ms += 1000;
  std::tm local{};
  localtime_r(&secs, &local);
  Start.day = sys_days{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                       day{static_cast<unsigned>(local.tm_mday)}};
  Start.msOfDay = ((local.tm_hour * 60.0 + local.tm_min) * 60.0 + local.tm_sec) * 1000.0 +
                  static_cast<double>(ms) - RunMilliseconds();
  Start.known = true;
}

void EnsureStart() {
  if (Start.known) return;
  CalendarDate date{};
  TimeOfDay time{};
  if (ParseClockText(Start.clockText, date, time)) {
    using namespace std::chrono;
    Start.day = sys_days{year{date.year} / month{date.month} / day{date.day}};
    Start.msOfDay = ((time.hour * 60.0 + time.minute) * 60.0 + time.second) * 1000.0 + time.hundredths * 10.0;
    Start.known = true;
  } else {
    StartFromHost();
  }
}

struct WallClock {
  std::chrono::sys_days day;
  long hundredthsOfDay;  // 0 .. 8639999
};

// The wall-clock time now: the run's start plus the run's milliseconds.
WallClock ReadWallClock() {
  EnsureStart();
  double total = Start.msOfDay + RunMilliseconds();
  double days = std::floor(total / kMsPerDay);
  double rest = total - days * kMsPerDay;
  long hundredths = static_cast<long>(std::floor(rest / 10.0));
  if (hundredths < 0) hundredths = 0;
  if (hundredths > 8639999) hundredths = 8639999;
  return {Start.day + std::chrono::days{static_cast<long>(days)}, hundredths};
}

}  // namespace

double RunMilliseconds() { return ActiveBackend().Now(); }

void Delay(unsigned ms) { ActiveBackend().Sleep(static_cast<double>(ms)); }

void Pace() { ActiveBackend().Pace(); }

void Idle() { ActiveBackend().Idle(); }

TimeOfDay GetTime() {
  const Answer a = Answered(Question::TimeOfDay, [] {
    LookAtInput();
    const WallClock wall = ReadWallClock();
    const long h = wall.hundredthsOfDay;
    // The reading changes with the next hundredth: a wait for the player ends by then.
    ActiveBackend().WakeBy(static_cast<double>(wall.day.time_since_epoch().count() - Start.day.time_since_epoch().count()) *
                               kMsPerDay +
                           static_cast<double>(h + 1) * 10.0 - Start.msOfDay);
    return Answer{{h / 360000, h / 6000 % 60, h / 100 % 60, h % 100}};
  });
  return {static_cast<std::uint16_t>(a.n[0]), static_cast<std::uint16_t>(a.n[1]),
          static_cast<std::uint16_t>(a.n[2]), static_cast<std::uint16_t>(a.n[3])};
}

CalendarDate GetDate() {
  const Answer a = Answered(Question::Date, [] {
    using namespace std::chrono;
    sys_days d = ReadWallClock().day;
    year_month_day ymd{d};
    return Answer{{static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                   static_cast<unsigned>(ymd.day()), weekday{d}.c_encoding()}};
  });
  return {static_cast<std::uint16_t>(a.n[0]), static_cast<std::uint16_t>(a.n[1]),
          static_cast<std::uint16_t>(a.n[2]), static_cast<std::uint16_t>(a.n[3])};
}

bool ParseClockText(std::string_view text, CalendarDate& date, TimeOfDay& time) {
  // YYYY-MM-DD HH:MM:SS.CC
  if (text.size() != 22 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':' || text[19] != '.')
    return false;
  int y, mo, d, h, mi, s, c;
  if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) || !Digits(text, 11, 2, h) ||
      !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s) || !Digits(text, 20, 2, c))
    return false;
  using namespace std::chrono;
  year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || s > 59) return false;
  date = {static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(mo), static_cast<std::uint16_t>(d),
          static_cast<std::uint16_t>(weekday{sys_days{ymd}}.c_encoding())};
  time = {static_cast<std::uint16_t>(h), static_cast<std::uint16_t>(mi), static_cast<std::uint16_t>(s),
          static_cast<std::uint16_t>(c)};
  return true;
}

void ResetClock(std::string_view clockText) { Start = RunStart{std::string(clockText)}; }
