// SPDX-License-Identifier: GPL-2.0-or-later
// The journal's digests of the game's state, inside the test process: a replay by a
// program whose scoring differs ends out of step at the first second that shows it,
// and one whose game is the same replays to the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/harness/journal.h"
#include "platform/harness/script.h"
#include "platform/headless/headless_backend.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "platform/runtime/halt.h"
#include "records/records.h"
#include "shell/game_state.h"
#include "shell/main_loop.h"
#include "shell/trace.h"
#include "support/files.h"

namespace {

// Title, mouse and sound on, a name, the first list, the fastest speed; then a ball
// started with the mouse and some seconds of play, in which it scores.
const char* const kGame =
    "wait 200\n"
    "key SPACE\nwait 50\nkey j\nwait 50\nkey j\nwait 50\n"
    "type Hans\nkey RET\nwait 50\n"
    "key SPACE\nwait 50\nkey SPACE\nwait 50\nkey RET\nwait 100\n"
    "mouse click left\nwait 1500\nmouse move 40 -20\nwait 6000\n";

PlatformOptions Options() {
  PlatformOptions options;
  options.headless = true;
  options.clock = "1991-03-05 14:30:00.00";
  return options;
}

// The platform with a journal backend and every record at its start, the digests taken of state.
void Start(std::function<std::string()> state) {
  ResetPlatform(Options(), MakeJournalBackend(MakeHeadlessBackend(200), JournalClock::Exact));
  ResetGameState();
  SetJournalState(std::move(state));
}

// Runs the program until its input runs out; the replay's end when it is out of step.
std::optional<ReplayOutOfStep> Play() {
  std::optional<ReplayOutOfStep> outOfStep;
  try {
    RunProgram();
  } catch (const ScriptEnded&) {
  } catch (const ReplayOutOfStep& step) {
    outOfStep = step;
  }
  StopJournal();
  SetJournalState(nullptr);
  return outOfStep;
}

// The state as a program would have it whose every point counts twice.
std::string StateScoringTwice() {
  const auto score = Game.Score;
  Game.Score = score * 2;
  std::string state = GameRecordsJson();
  Game.Score = score;
  return state;
}

TEST(JournalDigest, AReplayWhoseScoringDiffersEndsOutOfStepAtTheFirstSecondThatShowsIt) {
  const TempFolder folder(true);  // the files the runs write
  // Recorded, with the clock and the score at each digest.
  std::vector<std::pair<double, long>> digests;
  Start([&] {
    digests.emplace_back(ActiveBackend().Now(), static_cast<long>(Game.Score));
    return GameRecordsJson();
  });
  std::string error;
  std::optional<std::vector<ScriptLine>> lines = ParseScript(kGame, "script", error);
  ASSERT_TRUE(lines.has_value()) << error;
  StartScript(std::move(*lines), folder.path().string());
  ASSERT_TRUE(StartRecording("run.jnl", JournalSettingsOf(Options(), PRALLINO_VERSION), error)) << error;
  ASSERT_FALSE(Play().has_value());
  std::optional<double> firstScored;
  for (const auto& [ms, score] : digests) {
    if (score > 0 && !firstScored) firstScored = ms;
  }
  ASSERT_TRUE(firstScored.has_value()) << "the ball scored in " << digests.size() << " seconds";

  LoadedJournal journal;
  ASSERT_TRUE(LoadJournal("run.jnl", journal, error)) << error;
  Start(GameRecordsJson);
  StartReplay(journal, false, 1.0);
  EXPECT_FALSE(Play().has_value()) << "the same program replays its own journal";

  Start(StateScoringTwice);
  StartReplay(journal, false, 1.0);
  const std::optional<ReplayOutOfStep> step = Play();
  ASSERT_TRUE(step.has_value());
  EXPECT_EQ(step->clockMs, *firstScored);
  char at[32];
  std::snprintf(at, sizeof at, "%.2f s", *firstScored / 1000.0);
  EXPECT_EQ(OutOfStepMessage(*step, "1.1.0"),
            std::string("replay out of step at ") + at +
                ": the program differs from the one that recorded (recorded by " PRALLINO_VERSION ", this is 1.1.0)");
  ResetPlatform(PlatformOptions{});
  ResetGameState();
}

}  // namespace
