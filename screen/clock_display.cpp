// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/clock_display.h"

#include <string>

#include "platform/devices/clock.h"
#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "records/flags.h"
#include "records/records.h"
#include "screen/geometry.h"
#include "screen/settings.h"
#include "screen/text.h"

ClockDisplayState ClockDisplay;

namespace {
// One half of the remaining time: below 10 (signed) a "0" in front, else right-aligned in 2.
std::string TimePart(std::int16_t value) {
  if (value >= 10) return RightAligned(value, 2);
  std::string text(1, '0');
  text += std::to_string(value);
  return text;
}
}  // namespace

std::string TimeOfDayText(std::uint16_t hour, std::uint16_t minute, std::uint16_t second) {
  std::string text = RightAligned(hour, 2);
  text += ':';
  text += RightAligned(minute, 2, '0');
  text += ':';
  text += RightAligned(second, 2, '0');
  return text;
}

std::string TimeLeftText(std::int16_t minutes, std::int16_t seconds) {
  std::string text = TimePart(minutes);
  text += ':';
  text += TimePart(seconds);
  if (text.size() > 5) text.resize(5);
  return text;
}

void ClockTick(std::int16_t column, std::int16_t row) {
  // The time of day, read once for both displays.
  const TimeOfDay now = GetTime();

  // Nothing to do within the same second.
  if (now.second != ClockDisplay.LastSecond) {
    // Before the first game: the time of day at the given grid position.
    if (!Shell.GameStarted) {
      SaveGraphSettings();
      settextjustify(LeftText, CenterText);
      setcolor(Yellow);
      setfillstyle(SolidFill, Black);
      const std::string text = TimeOfDayText(now.hour, now.minute, now.second);
      settextstyle(DefaultFont, HorizDir, 1);
      bar(GridX(static_cast<std::uint16_t>(column)), GridY(static_cast<std::uint16_t>(row - 1)),
          GridX(static_cast<std::uint16_t>(column + 10)), GridY(static_cast<std::uint16_t>(row + 1)) - 1);
      outtextxy(GridX(static_cast<std::uint16_t>(column + 1)), GridY(static_cast<std::uint16_t>(row)), text);
      RestoreGraphSettings();
    }

    // During a game: one second less, shown beside "Restzeit:". Draws in the
    // current viewport and leaves its settings in force.
    if (!Shell.CountdownOff) {
      settextjustify(LeftText, CenterText);
      setcolor(Yellow);
      setfillstyle(SolidFill, Black);
      Game.TimeLeft = static_cast<std::int16_t>(Game.TimeLeft - 1);
      Game.TimeMinutes = static_cast<std::int16_t>(Game.TimeLeft / 60);
      Game.TimeSeconds = static_cast<std::int16_t>(Game.TimeLeft - Game.TimeMinutes * 60);
      const std::string text = TimeLeftText(Game.TimeMinutes, Game.TimeSeconds);
      settextstyle(TriplexFont, HorizDir, 2);
      bar(GridX(14), GridY(11), GridX(22), GridY(14));
      outtextxy(GridX(16), GridY(12), text);
    }
  }

  // Remember the second.
  ClockDisplay.LastSecond = now.second;
}
