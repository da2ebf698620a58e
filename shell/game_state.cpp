// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/game_state.h"

#include "help/help.h"
#include "records/flags.h"
#include "records/records.h"
#include "scores/results.h"
#include "screen/choice.h"
#include "screen/clock_display.h"
#include "screen/geometry.h"
#include "screen/mouse.h"
#include "screen/settings.h"
#include "screen/windows.h"
#include "shell/main_loop.h"
#include "shell/trace.h"

void ResetGameState() {
  Stars = {};
  Ball = {};
  Paddle = {};
  Game = {};
  Shell = {};

  Geometry = {};
  SavedImage = {};  // the heap behind the blocks goes with the platform's reset
  Choice = {};
  Mouse = {};
  ClockDisplay = {};
  ResetGraphSettings();

  ResultTable = {};
  Scores = {};

  Help = {};

  ResetMainLoopState();
  ResetTrace();
}
