// SPDX-License-Identifier: GPL-2.0-or-later
// End-to-end: the keys of the attract loop and of both states of the game loop,
// read from dumps the scripts take along the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/json.h"
#include "support/run_program.h"

namespace {

const std::vector<std::string> kArgs = {"--headless", "--adapter", "ega", "--clock", "1991-03-05 14:30:00.00"};

TEST(FlowKeys, TheKeysOfTheGameLoopInBothStates) {
  // Each scenario starts the game with the ball resting on the paddle at the middle
  // (319, 174), presses its keys, dumps d.json and ends on Q.
  struct Case {
    const char* script;  // below program/scripts/keys/
    std::vector<std::pair<std::string, std::string>> expected;  // member, or "Paddle.x" style
  };
  const std::vector<Case> cases = {
      {"waiting_without_toggles.txt",
       {{"waiting", "true"}, {"SoundOn", "false"}, {"MouseOn", "false"}, {"PendingKey", "0"}, {"Paddle.x", "349"}}},
      {"waiting_toggles.txt", {{"waiting", "true"}, {"SoundOn", "true"}, {"MouseOn", "true"}}},
      {"waiting_diagonal.txt", {{"waiting", "true"}, {"Paddle.x", "319"}, {"Paddle.y", "174"}}},
      {"play_without_toggles.txt",
       {{"waiting", "false"}, {"SoundOn", "false"}, {"MouseOn", "false"}, {"PendingKey", "0"}, {"Paddle.x", "345"}}},
      {"play_toggles.txt", {{"waiting", "false"}, {"SoundOn", "true"}, {"MouseOn", "true"}, {"PendingKey", "0"}}},
      {"play_questions_no.txt", {{"waiting", "false"}, {"PendingKey", "0"}, {"Ball.waiting", "false"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    RunFolder folder;
    const ProgramRun run = RunScenario(folder, kArgs, std::string("program/scripts/keys/") + c.script);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    const std::string dump = folder.Read("d.json");
    ASSERT_FALSE(dump.empty());
    for (const auto& [member, value] : c.expected) EXPECT_EQ(JsonAt(dump, member), value) << member;
  }
}

// A pause holds the game: nothing moves, the clock stands, Q is read and dropped,
// and only a further ESC ends it.
TEST(FlowKeys, APauseEndsOnlyOnESCAndQInItDoesNotStop) {
  RunFolder folder;
  const ProgramRun run = RunScenario(folder, kArgs, "program/scripts/keys/pause.txt");
  EXPECT_EQ(run.exitCode, 2) << run.err;
  const std::string a = folder.Read("a.json");
  const std::string b = folder.Read("b.json");
  const std::string c = folder.Read("c.json");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(JsonAt(a, "pass"), JsonAt(b, "pass"));
  EXPECT_EQ(JsonAt(a, "TimeLeft"), JsonAt(b, "TimeLeft"));
  EXPECT_EQ(a.substr(a.find("\"Ball\"")), b.substr(b.find("\"Ball\"")));
  EXPECT_NE(JsonAt(b, "pass"), JsonAt(c, "pass"));  // going on after the second ESC
  EXPECT_EQ(JsonAt(c, "waiting"), "false");
}

TEST(FlowKeys, InTheAttractLoopPgDnStopsLikeQ) {
  RunFolder folder;
  const ProgramRun run = RunPrallino(folder, kArgs, "wait 100\nkey PGDN\n");
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_EQ(run.out, "User NOT-AUS\n");
}

}  // namespace
