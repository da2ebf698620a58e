// SPDX-License-Identifier: GPL-2.0-or-later
// A game played in the window in real time while it is recorded, then replayed
// headless and in the window: the same trace, sound log and high-score file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/files.h"
#include "support/run_program.h"

namespace {

// The opening questions (no mouse, sound on, a name), the list, the speed menu,
// a ball in play with slow paddle steps and a pause, then the emergency stop.
constexpr const char* kGame =
    "wait 300\nkey SPACE\nwait 100\nkey n\nwait 100\nkey j\nwait 100\ntype Lena\nkey RET\nwait 100\n"
    "key SPACE\nwait 100\nkey SPACE\nwait 100\nkey RET\nwait 300\nkey RET\nwait 1500\n"
    "key CTRL-LEFT CTRL-LEFT\nwait 1000\nkey ESC\nwait 300\nkey ESC\nwait 1500\nkey RIGHT\nwait 300\nkey Q\n";

const std::vector<std::string> kOutputs = {"--trace", "trace.jsonl", "--sound-log", "sound.log"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(JournalWindow, AGamePlayedInTheWindowReplaysTheSameHeadlessAndInTheWindow) {
  RunFolder recorded, headless, window;
  const ProgramRun record = RunPrallino(recorded, With({"--record", "run.jnl"}, kOutputs), kGame,
                                        {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(record.exitCode, 2) << record.err;
  ASSERT_NE(recorded.Read("sound.log").find(" on "), std::string::npos) << "the game made sounds";
  ASSERT_GT(TextLines(recorded.Read("trace.jsonl")).size(), 500u);

  const std::string journal = recorded.File("run.jnl");
  const ProgramRun fast =
      RunPrallino(headless, With({"--headless", "--replay", journal, "--replay-output", "kept"}, kOutputs), "");
  const std::string audio = (window.path() / "speaker.raw").string();
  const ProgramRun paced =
      RunPrallino(window, With({"--replay", journal, "--replay-speed", "2", "--replay-output", "kept"}, kOutputs), "",
                  {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio});
  for (const auto* replay : {&fast, &paced}) {
    EXPECT_EQ(replay->exitCode, 2) << replay->err;
    EXPECT_EQ(replay->out, record.out);
  }
  for (const char* name : {"trace.jsonl", "sound.log", "PRALLINO.RES"}) {
    SCOPED_TRACE(name);
    const std::string original = recorded.Read(name);
    ASSERT_FALSE(original.empty());
    // What the replays wrote themselves they keep where they were told.
    const std::string kept = std::string(name) == "PRALLINO.RES" ? "kept/" : "";
    EXPECT_TRUE(headless.Read(kept + name) == original);
    EXPECT_TRUE(window.Read(kept + name) == original);
  }
  // The window replay played the game's sounds.
  const std::string samples = ReadFile(audio);
  bool heard = false;
  for (std::size_t i = 0; i + 1 < samples.size() && !heard; i += 2) heard = LittleEndian16(samples, i) != 0;
  EXPECT_TRUE(heard);
}

}  // namespace
