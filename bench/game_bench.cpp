// SPDX-License-Identifier: GPL-2.0-or-later
// One game tick in play (stars, ball, clock, drawing) and the set-up of a new game.
#include <benchmark/benchmark.h>

#include "game/ball.h"
#include "game/new_game.h"
#include "game/stars.h"
#include "platform/devices/keyboard_feed.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "platform/runtime/heap.h"
#include "records/flags.h"
#include "records/records.h"
#include "screen/clock_display.h"
#include "screen/geometry.h"
#include "screen/graphics_start.h"
#include "screen/mouse.h"
#include "screen/question.h"
#include "shell/builtin_graphics.h"
#include "shell/game_state.h"

namespace {

void StartGame() {
  PlatformOptions options;
  options.headless = true;
  options.adapter = Adapter::EGA;
  options.clock = "1991-03-05 09:05:07.00";
  ResetPlatform(options);
  ResetGameState();
  RegisterBuiltInGraphics();
  InitGraphics();
  Shell.GameStarted = true;
  PushKey(13);  // "100 %": ten stars, the fastest ball
  NewGame();
  PlaceBallOnPaddle();
  DrawBall(Ball.lastX, Ball.lastY, Ball.x, Ball.y);
  Ball.lastX = Ball.x;
  Ball.lastY = Ball.y;
  Ball.waiting = false;
  Game.TimeSeconds = 0;  // stars may start
}

void BM_GameTick(benchmark::State& state) {
  StartGame();
  for (auto _ : state) {
    AdvanceStars();
    AdvanceBall();
    ClockTick(34, 2);
    // Keep the game going: a lost ball is started again at once.
    Ball.waiting = false;
    if (Game.BallsLeft < 0) Game.BallsLeft = 16;
    benchmark::DoNotOptimize(Game.Score);
  }
}
BENCHMARK(BM_GameTick);

void BM_NewGame(benchmark::State& state) {
  StartGame();
  const HeapMarkType mark = HeapMark();
  for (auto _ : state) {
    PushKey(13);
    NewGame();
    HeapRelease(mark);
    benchmark::DoNotOptimize(Paddle.x);
  }
}
BENCHMARK(BM_NewGame);

}  // namespace

BENCHMARK_MAIN();
