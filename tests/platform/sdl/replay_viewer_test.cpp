// SPDX-License-Identifier: GPL-2.0-or-later
// A replay in the window keeps the recorded pace, and its viewer's keys: Space
// pauses (and goes on), ESC stops, F12 still takes a shot.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/harness/journal.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/seam/backend.h"
#include "screen/graphics_start.h"
#include "shell/builtin_graphics.h"
#include "shell/game_state.h"
#include "support/files.h"
#include "support/journal_file.h"

namespace {

// A journal of waits only, each 20 ms after the one before.
LoadedJournal Waits(int count) {
  std::vector<JournalEntry> waits;
  for (int i = 1; i <= count; ++i) waits.push_back(WaitUntil(20.0 * i));
  return LoadedJournalOf(JournalFile(TestJournalSettings(), waits));
}

void PushKey(SDL_Keycode sym) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = sym;
  SDL_PushEvent(&event);
}

// Space types a blank: it comes as text.
void PushSpace() {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.text[0] = ' ';
  SDL_PushEvent(&event);
}

Uint32 PushSpaceLater(Uint32, void*) {
  PushSpace();
  return 0;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

TEST(ReplayViewer, TheReplayKeepsThePaceSpacePausesEscStopsAndF12TakesAShot) {
  const TempFolder folder(true);  // the current directory: F12 writes here
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ResetPlatform(PlatformOptions{}, MakeJournalBackend(MakeSdlBackend(200, false), JournalClock::Microseconds));
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
  ResetGameState();
  RegisterBuiltInGraphics();
  InitGraphics();  // before the replay starts: the journal has no answer for it
  StartReplay(Waits(1000), true, 2.0);

  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) ActiveBackend().Idle();  // 200 ms recorded, at twice the pace
  EXPECT_GE(Seconds(start), 0.095) << "never ahead of the pace";
  EXPECT_LT(Seconds(start), 0.3);
  EXPECT_DOUBLE_EQ(ActiveBackend().Now(), 200.0);

  start = std::chrono::steady_clock::now();
  PushSpace();
  SDL_AddTimer(400, PushSpaceLater, nullptr);
  ActiveBackend().Idle();
  EXPECT_GE(Seconds(start), 0.4) << "paused until the second Space";
  ActiveBackend().Idle();
  EXPECT_LT(Seconds(start), 0.8) << "and on at the pace again";

  PushKey(SDLK_F12);
  ActiveBackend().Idle();
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "prallino-0001.png"));
  PushKey(SDLK_ESCAPE);
  // Taken in at the next poll of the events (a replay running behind its pace polls them
  // at most every quarter of a millisecond).
  start = std::chrono::steady_clock::now();
  EXPECT_THROW(
      {
        while (Seconds(start) < 2.0) ActiveBackend().Idle();
      },
      ReplayStopped);
  StopJournal();
  SDL_QuitSubSystem(SDL_INIT_TIMER);
  ActiveBackend().Shutdown();
  ResetPlatform(PlatformOptions{});
}

}  // namespace
