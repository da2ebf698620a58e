// SPDX-License-Identifier: GPL-2.0-or-later
// The window backend in this process on SDL's offscreen video driver, with an EGA
// screen open and every record of the game fresh.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "platform/sdl/sdl_backend.h"
#include "screen/graphics_start.h"
#include "shell/builtin_graphics.h"
#include "shell/game_state.h"

inline void StartOffscreenWindow() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  PlatformOptions options;
  options.adapter = Adapter::EGA;
  ResetPlatform(options, MakeSdlBackend(200, false));
  ResetGameState();
  RegisterBuiltInGraphics();
  InitGraphics();
  ASSERT_TRUE(GraphicsOpen());
}
