// SPDX-License-Identifier: GPL-2.0-or-later
// A recording in the window on its real clock (SDL's offscreen video, the dummy audio),
// killed without warning at ten random moments: each journal replays headless to where it
// stops, as the recorded run went, and loses at most the last second of the program's clock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/journal_file.h"
#include "support/run_program.h"

namespace {

// The opening questions, the list, the speed menu, then a game with a click every half
// second and the pointer moved about: longer than any kill comes.
std::string Game() {
  std::string script =
      "wait 300\nkey SPACE\nwait 100\nkey j\nwait 100\nkey RET\nwait 100\ntype Kim\nkey RET\nwait 100\n"
      "key SPACE\nwait 100\nkey SPACE\nwait 100\nkey DOWN DOWN RET\nwait 100\nkey RET\n";
  for (int i = 0; i < 40; ++i) {
    script += "wait 500\nmouse click left\nmouse move " + std::to_string(i % 2 == 0 ? 37 : -41) + " 0\n";
  }
  return script + "key Q\n";
}

// The milliseconds of a trace line.
double Ms(const std::string& line) { return std::stod(line.substr(line.find("\"ms\":") + 5)); }

// The whole lines of a trace (one the kill cut short is left out).
std::vector<std::string> WholeLines(const std::string& text) {
  std::vector<std::string> lines = TextLines(text);
  if (!text.empty() && text.back() != '\n') lines.pop_back();
  return lines;
}

TEST(JournalKill, ARecordingKilledAnyMomentReplaysAllButItsLastSecond) {
  constexpr int kKills = 10;
  constexpr double kTickMs = 5.0;  // the default 200 ticks a second
  std::random_device device;
  const unsigned seed = device();
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> moment(0.5, 10.0);
  std::cout << "[ kills    ] seed " << seed << "\n";

  struct Recording {
    RunFolder folder;
    double killAt = 0.0;  // seconds after the start
    pid_t pid = -1;
    int status = 0;
  };
  std::vector<Recording> recordings(kKills);
  const auto start = std::chrono::steady_clock::now();
  for (Recording& r : recordings) {
    r.killAt = moment(random);
    r.folder.Write("game.txt", Game());
    std::fflush(nullptr);
    r.pid = fork();
    if (r.pid == 0) {
      if (chdir(r.folder.path().c_str()) != 0 || !freopen("/dev/null", "w", stdout) ||
          !freopen(".stderr", "w", stderr)) {
        _exit(120);
      }
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      const std::string bin = ProgramPath();
      execl(bin.c_str(), bin.c_str(), "--script", "game.txt", "--record", "run.jnl", "--trace", "trace.jsonl",
            static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  std::vector<Recording*> byMoment;
  for (Recording& r : recordings) byMoment.push_back(&r);
  std::sort(byMoment.begin(), byMoment.end(), [](const Recording* a, const Recording* b) { return a->killAt < b->killAt; });
  for (Recording* r : byMoment) {
    std::this_thread::sleep_until(start + std::chrono::duration<double>(r->killAt));
    kill(r->pid, SIGKILL);
    waitpid(r->pid, &r->status, 0);
  }

  for (Recording& r : recordings) {
    SCOPED_TRACE("killed at " + std::to_string(r.killAt) + " s");
    if (!WIFSIGNALED(r.status)) {
      if (r.folder.Read(".stderr").find("built without a window") != std::string::npos) {
        GTEST_SKIP() << "built without the window";
      }
      ADD_FAILURE() << "the recording ended before it was killed: " << r.folder.Read(".stderr");
      continue;
    }
    const std::vector<std::string> recorded = WholeLines(r.folder.Read("trace.jsonl"));
    if (!std::filesystem::exists(r.folder.path() / "run.jnl")) {
      EXPECT_TRUE(recorded.empty()) << "a run without its journal";
      continue;
    }
    const ProgramRun replay =
        RunPrallino(r.folder, {"--headless", "--replay", "run.jnl", "--trace", "replay.jsonl"}, "", {}, {0, 120});
    EXPECT_EQ(replay.exitCode, 3);
    EXPECT_EQ(replay.err, "replay ended: the recording stops here\n");
    const std::vector<std::string> replayed = TextLines(r.folder.Read("replay.jsonl"));
    ASSERT_LE(replayed.size(), recorded.size());
    for (std::size_t i = 0; i < replayed.size(); ++i) {
      ASSERT_EQ(replayed[i], recorded[i]) << "pass " << i + 1;
    }
    // The journal reaches the first wait a second after its last block but one: the recorded
    // run got less than a second further, and the replay has every pass up to there.
    JournalSettings settings;
    double reach = 0.0;
    for (const JournalEntry& entry : JournalEntries(r.folder.Read("run.jnl"), settings)) {
      if (entry.kind == JournalEntry::Kind::Wait) reach = entry.clockMs;
    }
    const double recordedMs = recorded.empty() ? 0.0 : Ms(recorded.back());
    EXPECT_LE(recordedMs - reach, 1000.0 + kTickMs);
    std::size_t due = 0;
    while (due < recorded.size() && Ms(recorded[due]) < reach - kTickMs) ++due;
    EXPECT_GE(replayed.size(), due) << "passes the journal holds";
    std::cout << "[ kill     ] at " << r.killAt << " s: " << recorded.size() << " passes recorded to "
              << recordedMs << " ms; the journal reaches " << reach << " ms, " << replayed.size()
              << " passes replayed\n";
  }
}

}  // namespace
