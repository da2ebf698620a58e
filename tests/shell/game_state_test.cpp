// SPDX-License-Identifier: GPL-2.0-or-later
// The game-wide reset: after a played game every record is back where the
// program starts, and the same input then plays the same game again.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/harness/script.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "platform/runtime/halt.h"
#include "records/records.h"
#include "shell/game_state.h"
#include "shell/main_loop.h"
#include "shell/record_list.h"
#include "shell/trace.h"
#include "scripted_run.h"
#include "support/run_program.h"

namespace {

// A copy of every record the reset puts back.
auto Records() {
  return std::apply([](const auto&... record) { return std::tuple(record...); }, EveryRecord());
}

// Title, mouse and sound on, a name, the first list, the fastest speed; then a
// ball started with the mouse, the help, a pause, and a few seconds of play.
const char* const kGame =
    "wait 200\n"
    "key SPACE\nwait 50\nkey j\nwait 50\nkey j\nwait 50\n"
    "type Hans\nkey RET\nwait 50\n"
    "key SPACE\nwait 50\nkey SPACE\nwait 50\nkey RET\nwait 100\n"
    "mouse click left\nwait 1500\nmouse move 40 -20\nwait 1500\n"
    "key F1\nwait 100\nkey ESC\nwait 50\nkey ESC\nwait 100\n"
    "key ESC\nwait 300\nkey ESC\nwait 4000\n";

// Plays the script from the program's start until it runs out; the records as one JSON line.
std::string PlayAndDump(const std::filesystem::path& folder) {
  StartScriptedRun(kGame, folder.string());
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  bool ended = false;
  try {
    RunProgram();
  } catch (const ScriptEnded&) {
    ended = true;
  }
  std::filesystem::current_path(here);
  EXPECT_TRUE(ended);
  return GameRecordsJson();
}

TEST(GameState, AResetPutsEveryRecordBackToItsStartUpState) {
  // ctest runs every test in a process of its own: the records hold what the program starts with.
  const auto atStart = Records();
  EXPECT_EQ(atStart, decltype(Records()){});

  RunFolder folder;
  const std::string first = PlayAndDump(folder.path());
  EXPECT_NE(Records(), atStart);
  EXPECT_GT(Game.Score, 0);

  ResetPlatform(PlatformOptions{});
  ResetGameState();
  EXPECT_EQ(Records(), atStart);

  // And so the same input plays the same game once more.
  RunFolder again;
  EXPECT_EQ(PlayAndDump(again.path()), first);
  ResetPlatform(PlatformOptions{});
  ResetGameState();
}

}  // namespace
