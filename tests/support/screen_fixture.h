// SPDX-License-Identifier: GPL-2.0-or-later
// Test start-up: the whole platform headless, every game record at its start-up
// state, the built-in graphics registered and the graphics screen open on the
// given adapter.
#pragma once

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "screen/geometry.h"
#include "screen/graphics_start.h"
#include "shell/builtin_graphics.h"
#include "shell/game_state.h"

inline void StartHeadlessScreen(Adapter adapter = Adapter::EGA) {
  PlatformOptions options;
  options.headless = true;
  options.adapter = adapter;
  options.clock = "1991-03-05 09:05:07.00";
  ResetPlatform(options);
  ResetGameState();
  RegisterBuiltInGraphics();
  InitGraphics();
}
