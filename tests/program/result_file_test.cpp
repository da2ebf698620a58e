// SPDX-License-Identifier: GPL-2.0-or-later
// The whole program against high-score files in places that used to hang it, end it
// by a signal or lose results: pipes, size limits, other users' links, games that
// share the file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/as_user.h"
#include "support/run_program.h"

namespace {

// The opening, the read error of the file, then Q on the first list.
const char* const kToTheList =
    "wait 200\nkey SPACE\nwait 50\nkey RET\nwait 50\nkey RET\nwait 50\ntype Hans\nkey RET\nwait 50\n"
    "key SPACE\nwait 50\nkey Q\n";

// The soft file-size limit for as long as it lives; the hard limit stays.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lower = saved_;
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};

TEST(ResultFile, APipeOrAFileSizeLimitGivesTheSaveErrorNotAHangOrASignal) {
  struct Case {
    const char* what;
    std::function<void(const RunFolder&)> prepare;
    rlim_t sizeLimit;  // 0: none
  };
  const Case cases[] = {
      {"a pipe named PRALLINO.RES",
       [](const RunFolder& f) { ASSERT_EQ(mkfifo(f.File("PRALLINO.RES").c_str(), 0666), 0); }, 0},
      {"a file-size limit below the table's size", [](const RunFolder&) {}, 4096},
  };
  alarm(60);  // a run that hangs fails here rather than never
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunFolder folder;
    c.prepare(folder);
    ProgramRun run;
    if (c.sizeLimit != 0) {
      FileSizeLimit limit(c.sizeLimit);
      run = RunPrallino(folder, {"--headless"}, kToTheList);
    } else {
      run = RunPrallino(folder, {"--headless"}, kToTheList);
    }
    EXPECT_EQ(run.exitCode, 2) << "128 + 25 is SIGXFSZ";
    EXPECT_NE(run.out.find("Fehler beim Speichern von PRALLINO.RES"), std::string::npos) << run.out;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename();
      if (name != "script.txt" && name != ".stdout" && name != ".stderr") names.push_back(name);
    }
    // The pipe stays what it was; no file and no temporary file is left beside it.
    EXPECT_EQ(names, c.sizeLimit != 0 ? std::vector<std::string>{} : std::vector<std::string>{"PRALLINO.RES"});
  }
  alarm(0);
}

// A short game of the first player: the opening, the name, a ball that scores at the top
// wall, Space, back to DOS and the list. Exits with 0 after the save.
std::string ShortGame(const std::string& name) {
  return "wait 200\nkey SPACE\nwait 50\nkey RET\nwait 50\nkey RET\nwait 50\ntype " + name +
         "\nkey RET\nwait 50\nkey SPACE\nwait 50\nkey SPACE\nwait 50\nkey RET\nwait 50\nkey RET\nwait 300\n"
         "key SPACE\nwait 50\nkey j\nwait 50\nkey SPACE\n";
}

// The names and scores of the shown list in a stored table.
std::vector<std::string> ListIn(const std::string& table) {
  std::vector<std::string> list;
  if (table.size() != 10340) return list;
  for (int e = 11; e <= 20; ++e) {
    const std::size_t at = static_cast<std::size_t>(e - 1) * 517;
    const auto length = static_cast<unsigned char>(table[at]);
    if (length == 0) continue;
    std::string name = table.substr(at + 1, length);
    name.erase(name.find_last_not_of(' ') + 1);
    list.push_back(name);
  }
  return list;
}

bool Holds(const std::vector<std::string>& list, const std::string& name) {
  return std::count(list.begin(), list.end(), name) == 1;
}

// Two games of a pair, started together in one folder.
struct Pair {
  ProgramRun a, b;
};
Pair RunPair(const RunFolder& folder, const std::vector<std::string>& extraA, const std::vector<std::string>& extraB) {
  std::vector<std::string> argsA = {"--headless", "--clock", "1991-03-05 14:30:00.00", "--script", "a.txt"};
  std::vector<std::string> argsB = {"--headless", "--clock", "1991-03-05 14:30:00.00", "--script", "b.txt"};
  argsA.insert(argsA.end(), extraA.begin(), extraA.end());
  argsB.insert(argsB.end(), extraB.begin(), extraB.end());
  const pid_t a = StartPrallino(folder, argsA, "a.out", "a.err");
  const pid_t b = StartPrallino(folder, argsB, "b.out", "b.err");
  return {WaitPrallino(folder, a, "a.out", "a.err"), WaitPrallino(folder, b, "b.out", "b.err")};
}

// Games that end together in one folder each keep their result: the later save reads the
// file again under the lock and enters its result into what the other saved.
TEST(ResultFile, TwentyPairsOfGamesEndingTogetherKeepEveryResult) {
  alarm(300);
  int kept = 0;
  for (int pair = 1; pair <= 20; ++pair) {
    SCOPED_TRACE(pair);
    RunFolder folder;
    const std::string nameA = "A" + std::to_string(pair), nameB = "B" + std::to_string(pair);
    folder.Write("a.txt", ShortGame(nameA));
    folder.Write("b.txt", ShortGame(nameB));
    const Pair run = RunPair(folder, {}, {});
    EXPECT_EQ(run.a.exitCode, 0) << run.a.err;
    EXPECT_EQ(run.b.exitCode, 0) << run.b.err;
    EXPECT_EQ(run.a.out.find("Fehler beim Speichern"), std::string::npos);
    EXPECT_EQ(run.b.out.find("Fehler beim Speichern"), std::string::npos);
    const std::vector<std::string> list = ListIn(folder.Read("PRALLINO.RES"));
    EXPECT_TRUE(Holds(list, nameA) && Holds(list, nameB)) << testing::PrintToString(list);
    kept += Holds(list, nameA) && Holds(list, nameB) ? 1 : 0;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"PRALLINO.RES", "a.err", "a.out", "a.txt", "b.err", "b.out", "b.txt"}));
  }
  EXPECT_EQ(kept, 20);
  alarm(0);
}

// Recorded together, each game replays alone, without the file, to the same table: the
// file the later save read again comes from its journal.
TEST(ResultFile, AMergedSaveReplaysFromTheJournal) {
  alarm(120);
  RunFolder folder;
  folder.Write("a.txt", ShortGame("ANNA"));
  folder.Write("b.txt", ShortGame("BERT"));
  const Pair run = RunPair(folder, {"--record", "a.journal"}, {"--record", "b.journal"});
  ASSERT_EQ(run.a.exitCode, 0) << run.a.err;
  ASSERT_EQ(run.b.exitCode, 0) << run.b.err;
  const std::string merged = folder.Read("PRALLINO.RES");
  ASSERT_EQ(ListIn(merged).size(), 2u);

  std::vector<std::string> replayed;
  for (const char* journal : {"a.journal", "b.journal"}) {
    SCOPED_TRACE(journal);
    RunFolder elsewhere;
    const ProgramRun replay =
        RunPrallino(elsewhere, {"--headless", "--replay", folder.File(journal), "--replay-output", "kept"}, "");
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    replayed.push_back(elsewhere.Read("kept/PRALLINO.RES"));
  }
  // One of them saved last, into the other's table; the other saved its own result alone.
  const bool bLast = replayed[1] == merged;
  EXPECT_TRUE(bLast || replayed[0] == merged);
  EXPECT_EQ(ListIn(replayed[bLast ? 0 : 1]), std::vector<std::string>{bLast ? "ANNA" : "BERT"});
  alarm(0);
}

// Another user's link at PRALLINO.RES in a folder everyone may write is neither read nor
// written through: the read error, the save error, and the link and the file it points at
// stay as they were, whatever the kernel's own rule for such links is set to.
TEST(ResultFile, AnotherUsersLinkIsNoWayIn) {
  if (!CanBecomeNobody()) GTEST_SKIP() << "needs root to plant the link as nobody";
  alarm(60);
  RunFolder folder;
  ASSERT_EQ(chmod(folder.path().c_str(), 01777), 0);
  TempFolder outside;
  outside.Write("victim", "keep");
  ASSERT_EQ(chmod(outside.path().c_str(), 0755), 0);
  const std::string victim = outside.File("victim");
  const std::string link = folder.File("PRALLINO.RES");
  ASSERT_EQ(AsNobody([&] { return symlink(victim.c_str(), link.c_str()) == 0 ? 0 : 1; }), 0);
  const ProgramRun run = RunPrallino(folder, {"--headless"}, kToTheList);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.out.find("Fehler beim Speichern von PRALLINO.RES"), std::string::npos) << run.out;
  EXPECT_EQ(outside.Read("victim"), "keep");
  EXPECT_EQ(std::filesystem::read_symlink(link).string(), victim);
  alarm(0);
}

}  // namespace
