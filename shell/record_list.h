// SPDX-License-Identifier: GPL-2.0-or-later
// Every record of the game, listed once: the game-wide reset puts each back to
// its start-up value, the reset's test compares them all, and the trace writes
// the records of a game in the order they stand here.
#pragma once

#include <tuple>

#include "help/help.h"
#include "records/flags.h"
#include "records/records.h"
#include "scores/results.h"
#include "screen/choice.h"
#include "screen/clock_display.h"
#include "screen/geometry.h"
#include "screen/mouse.h"
#include "screen/windows.h"

// The records a trace line shows, in its order.
inline auto TracedRecords() { return std::tie(Game, Shell, Ball, Paddle, Stars); }
// The screen toolkit's, the high scores' and the help's records, which the trace leaves out.
inline auto UntracedRecords() {
  return std::tie(Geometry, SavedImage, Choice, Mouse, ClockDisplay, ResultTable, Scores, Help);
}
// References to every record.
inline auto EveryRecord() { return std::tuple_cat(TracedRecords(), UntracedRecords()); }
