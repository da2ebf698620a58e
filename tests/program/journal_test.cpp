// SPDX-License-Identifier: GPL-2.0-or-later
// The journal, headless: a recorded run and its replay write the same files;
// journals that cannot be replayed are refused before anything starts; a
// journal that runs out, or no longer fits the program, ends the replay clearly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/harness/journal_format.h"
#include "support/files.h"
#include "support/run_program.h"

namespace {

const std::vector<std::string> kOutputs = {"--trace", "trace.jsonl", "--sound-log", "sound.log"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The entries of a journal file, decoded.
std::vector<JournalEntry> Entries(const std::string& file, JournalSettings& settings) {
  std::string raw, error;
  EXPECT_TRUE(ReadJournal(file, settings, raw, error)) << error;
  std::vector<JournalEntry> entries;
  JournalDecoder decoder(raw);
  for (JournalEntry entry; decoder.Next(entry);) entries.push_back(entry);
  return entries;
}

std::string Journal(const JournalSettings& settings, const std::vector<JournalEntry>& entries) {
  std::string raw;
  AnswerHistory history;
  for (const JournalEntry& entry : entries) EncodeEntry(entry, history, raw);
  return JournalFormatLine(settings) + CompressedBlock(raw);
}

void ExpectSameFiles(const RunFolder& recorded, const RunFolder& replayed) {
  for (const char* name : {"trace.jsonl", "sound.log", "PRALLINO.RES"}) {
    SCOPED_TRACE(name);
    const std::string a = recorded.Read(name);
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == replayed.Read(name));
  }
}

// Scenarios that end in different ways: the program's own end, the emergency stop, a script run out.
TEST(Journal, AReplayWritesWhatTheRecordedRunWroteAndRecordingChangesNothing) {
  const struct {
    const char* script;
    int exitCode;
  } cases[] = {
      {"program/scripts/whole_game.txt", 0},
      {"program/scripts/keys/play_toggles.txt", 2},
      {"program/scripts/two_games.txt", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const std::vector<std::string> args = With({"--headless", "--clock", "1991-03-05 14:30:00.00"}, kOutputs);
    RunFolder plain, recorded, replayed;
    const ProgramRun p = RunScenario(plain, args, c.script);
    const ProgramRun r = RunScenario(recorded, With(args, {"--record", "run.jnl"}), c.script);
    ASSERT_EQ(p.exitCode, c.exitCode) << p.err;
    ASSERT_EQ(r.exitCode, c.exitCode) << r.err;
    ExpectSameFiles(plain, recorded);
    EXPECT_EQ(p.out, r.out);

    const ProgramRun replay = RunPrallino(replayed, With({"--headless", "--replay", recorded.File("run.jnl")}, kOutputs), "");
    EXPECT_EQ(replay.exitCode, c.exitCode) << replay.err;
    EXPECT_EQ(replay.out, r.out);
    ExpectSameFiles(recorded, replayed);
  }
}

TEST(Journal, AReplayReadsTheFilesAsTheyWereWhenRecordedAndLeavesTheirsAlone) {
  const std::vector<std::string> args = With({"--headless", "--clock", "1991-03-05 14:30:00.00"}, kOutputs);
  RunFolder recorded, replayed;
  ASSERT_EQ(RunScenario(recorded, args, "program/scripts/minute_game.txt").exitCode, 0);
  const std::string before = recorded.Read("PRALLINO.RES");
  // The second game reads the first one's file: the journal holds its bytes.
  const ProgramRun second = RunScenario(recorded, With(args, {"--record", "run.jnl"}), "program/scripts/minute_game.txt");
  const std::string after = recorded.Read("PRALLINO.RES");
  ASSERT_TRUE(before != after) << "the second game is in the file too";
  replayed.Write("PRALLINO.RES", std::string(10340, 'x'));  // not what the recorded run read
  const ProgramRun replay = RunPrallino(replayed, With({"--headless", "--replay", recorded.File("run.jnl")}, kOutputs), "");
  EXPECT_EQ(replay.exitCode, second.exitCode) << replay.err;
  ExpectSameFiles(recorded, replayed);
  EXPECT_EQ(recorded.Read("PRALLINO.RES"), after);
}

TEST(Journal, AJournalThatCannotBeReplayedIsRefusedBeforeAnythingStarts) {
  RunFolder source;
  ASSERT_EQ(RunScenario(source, {"--headless", "--record", "run.jnl"}, "program/scripts/minute_game.txt").exitCode, 0);
  const std::string good = source.Read("run.jnl");
  const std::size_t firstBlock = good.find('\n') + 1;
  std::string otherVersion = good;
  otherVersion.replace(0, good.find(' ', 17), "PRALLINO-JOURNAL 2");
  std::string damaged = good;
  damaged[firstBlock + kBlockHeaderBytes + 20] ^= 0x10;
  JournalSettings settings;
  settings.program = "1.0.0";
  const std::string keyOutOfRange = JournalFormatLine(settings) + CompressedBlock("\x11\xd8\x04");  // key 300
  std::string badLine = good;
  badLine.replace(badLine.find("adapter=vga"), 11, "adapter=xyz");
  const struct {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"not ours", "hello\n", "not a PRALLINO journal"},
      {"empty", "", "not a PRALLINO journal"},
      {"a PNG", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\0'), "not a PRALLINO journal"},
      {"another version", otherVersion, "a journal of format version 2; this program replays version 1"},
      {"truncated", good.substr(0, good.size() - 7), "the journal is cut short (block at byte"},
      {"cut in a block header", good.substr(0, firstBlock + 5), "the journal is cut short (block at byte"},
      {"corrupted", damaged, "the journal is damaged (block at byte"},
      {"format line damaged", badLine, "the journal's format line is damaged"},
      {"an answer that cannot be", keyOutOfRange, "the journal is damaged (an entry that cannot be)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunFolder folder;
    folder.Write("run.jnl", c.bytes);
    const ProgramRun run = RunPrallino(folder, With({"--headless", "--replay", "run.jnl"}, kOutputs), "");
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.err.rfind("prallino: run.jnl: " + c.message, 0), 0u) << run.err;
    EXPECT_EQ(TextLines(run.err).size(), 1u) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "trace.jsonl")) << "nothing started";
  }
  RunFolder missing;
  const ProgramRun run = RunPrallino(missing, {"--headless", "--replay", "nowhere.jnl"}, "");
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_EQ(run.err, "prallino: nowhere.jnl: cannot read the journal\n");
}

TEST(Journal, ACrashKeepsTheJournalUpToItAndItsReplayRunsOutLikeAScript) {
  // Headless without a script, the program waits on its title for ever; then it crashes.
  RunFolder folder;
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.path().c_str()) != 0 || !freopen("/dev/null", "w", stdout)) _exit(120);
    const std::string bin = ProgramPath();
    execl(bin.c_str(), bin.c_str(), "--headless", "--record", "run.jnl", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Once the recording runs (the format line is written at its start), a second more, then the crash.
  for (int i = 0; i < 200 && ReadFile(folder.path() / "run.jnl").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  kill(pid, SIGSEGV);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);

  JournalSettings settings;
  EXPECT_GT(Entries(folder.Read("run.jnl"), settings).size(), 1000u);
  RunFolder replayed;
  const ProgramRun replay = RunPrallino(replayed, {"--headless", "--replay", folder.File("run.jnl")}, "");
  EXPECT_EQ(replay.exitCode, 3);
  EXPECT_EQ(replay.err, "replay ended\n");
}

TEST(Journal, AJournalThatNoLongerFitsTheQuestionsEndsOutOfStep) {
  RunFolder source;
  ASSERT_EQ(RunScenario(source, {"--headless", "--record", "run.jnl"}, "program/scripts/minute_game.txt").exitCode, 0);
  JournalSettings settings;
  const std::vector<JournalEntry> entries = Entries(source.Read("run.jnl"), settings);

  // At the start: the program asks for the file search first, not for a wait.
  JournalEntry wait;
  wait.deltaUs = 1000;
  // In play: one answer less, as a program that looks at the keyboard once more per pass would find.
  std::vector<JournalEntry> lessInPlay = entries;
  std::size_t waits = 0;
  for (std::size_t i = 0; i < lessInPlay.size(); ++i) {
    if (lessInPlay[i].kind == JournalEntry::Kind::Wait && ++waits == 5000) {
      while (lessInPlay[i].kind != JournalEntry::Kind::Answer) ++i;
      lessInPlay.erase(lessInPlay.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  const struct {
    const char* name;
    std::vector<JournalEntry> entries;
    std::regex message;
  } cases[] = {
      {"at the start", {wait}, std::regex("prallino: replay out of step at pass 0\n")},
      {"in play", lessInPlay, std::regex("prallino: replay out of step at pass [1-9][0-9]+\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunFolder folder;
    folder.Write("run.jnl", Journal(settings, c.entries));
    const ProgramRun run = RunPrallino(folder, {"--headless", "--replay", "run.jnl"}, "");
    EXPECT_EQ(run.exitCode, 65);
    EXPECT_TRUE(std::regex_match(run.err, c.message)) << run.err;
  }
}

TEST(Journal, AWholeGameIsWellUnderAMegabyte) {
  RunFolder folder;
  ASSERT_EQ(RunScenario(folder, {"--headless", "--record", "run.jnl"}, "program/scripts/whole_game.txt").exitCode, 0);
  EXPECT_LT(folder.Read("run.jnl").size(), 100000u);
}

}  // namespace
