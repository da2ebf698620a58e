// SPDX-License-Identifier: GPL-2.0-or-later
// A replay in the window keeps the recorded pace, and its viewer's keys: Space
// pauses (and goes on), ESC stops, F12 still takes a shot.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <string>
#include <vector>

#include "platform/devices/keyboard_feed.h"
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

// When the timer pushed the second Space, on the steady clock's count.
std::atomic<std::chrono::steady_clock::rep> secondSpaceAt{0};

Uint32 PushSpaceLater(Uint32, void*) {
  secondSpaceAt = std::chrono::steady_clock::now().time_since_epoch().count();
  PushSpace();
  return 0;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The time each of count passes of the replay took, in seconds.
std::vector<double> Passes(int count) {
  std::vector<double> took;
  auto last = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) {
    ActiveBackend().Idle();
    const auto now = std::chrono::steady_clock::now();
    took.push_back(std::chrono::duration<double>(now - last).count());
    last = now;
  }
  return took;
}

// At twice the recorded pace a pass of 20 ms takes 10. A pass the machine held up comes late,
// and the ones after it come at once until the replay is back on its pace; a replay slower than
// its pace makes every pass late. So most passes within 15 ms tell the pace, on a busy machine too.
void ExpectMostPassesOnTime(const std::vector<double>& took) {
  const auto onTime = std::count_if(took.begin(), took.end(), [](double s) { return s < 0.015; });
  EXPECT_GE(onTime, static_cast<long>(took.size() / 2)) << "kept the pace";
}

// Passes until one had to wait for its time: from then on the replay is on its pace, and the
// next pass waits too, taking in the events (one that runs behind polls them only every quarter
// of a millisecond).
bool OnThePace() {
  for (int i = 0; i < 500; ++i) {
    const auto start = std::chrono::steady_clock::now();
    ActiveBackend().Idle();
    if (Seconds(start) >= 0.005) return true;
  }
  return false;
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
  StartReplay(Waits(2000), true, 2.0);

  // The pace starts with the first pass: 200 ms recorded take at least 100.
  const std::vector<double> first = Passes(10);
  EXPECT_GE(std::accumulate(first.begin(), first.end(), 0.0), 0.095) << "never ahead of the pace";
  ExpectMostPassesOnTime(first);
  EXPECT_DOUBLE_EQ(ActiveBackend().Now(), 200.0);

  // Space pauses at once, until the second Space 400 ms later; the pass that took it in lasts
  // the whole pause.
  ASSERT_TRUE(OnThePace());
  const auto start = std::chrono::steady_clock::now();
  PushSpace();
  SDL_AddTimer(400, PushSpaceLater, nullptr);
  auto passStart = start;
  do {
    passStart = std::chrono::steady_clock::now();
    ActiveBackend().Idle();
  } while (secondSpaceAt.load() == 0);
  EXPECT_GE(Seconds(start), 0.399) << "paused until the second Space (the timer counts whole milliseconds)";
  EXPECT_LT(std::chrono::duration<double>(passStart - start).count(), 0.2) << "paused from the first Space";
  const std::chrono::steady_clock::time_point resumed{std::chrono::steady_clock::duration{secondSpaceAt.load()}};
  EXPECT_LT(Seconds(resumed), 0.25) << "and on at once";
  // On at the pace again: forty more passes, 800 ms recorded, take 400 after the pause, or less
  // by what a busy machine had put the replay behind before it; a replay that made up for the
  // pause's 400 ms would rush through them.
  const std::vector<double> after = Passes(40);
  EXPECT_GE(Seconds(resumed), 0.2) << "the pause is not made up for";
  ExpectMostPassesOnTime(after);

  PushKey(SDLK_F12);
  const auto shot = std::chrono::steady_clock::now();
  while (!std::filesystem::exists(folder.path() / "prallino-0001.png") && Seconds(shot) < 2.0) ActiveBackend().Idle();
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "prallino-0001.png"));
  PushKey(SDLK_ESCAPE);
  // Taken in at the next poll of the events.
  const auto stopped = std::chrono::steady_clock::now();
  EXPECT_THROW(
      {
        while (Seconds(stopped) < 2.0) ActiveBackend().Idle();
      },
      ReplayStopped);
  StopJournal();
  SDL_QuitSubSystem(SDL_INIT_TIMER);
  ActiveBackend().Shutdown();
  ResetPlatform(PlatformOptions{});
}

}  // namespace
