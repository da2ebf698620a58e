// SPDX-License-Identifier: GPL-2.0-or-later
// The journal, headless: a recorded run and its replay write the same files, and
// the replay never writes the player's; journals that cannot be replayed are
// refused before anything starts, in bounded memory; one cut short replays what
// is whole; one that no longer fits the program ends the replay out of step.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/harness/journal_format.h"
#include "support/files.h"
#include "support/journal_file.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kOutputs = {"--trace", "trace.jsonl", "--sound-log", "sound.log"};
const std::vector<std::string> kHeadless = {"--headless", "--clock", "1991-03-05 14:30:00.00"};
// The most a refused journal may make the program hold at once.
constexpr long kMostKilobytesRefused = 64 * 1024;

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// A journal of the scenario, recorded headless.
std::string Recorded(const std::string& script, std::vector<std::string> options = {}) {
  RunFolder folder;
  const ProgramRun run = RunScenario(folder, With(With(kHeadless, options), {"--record", "run.jnl"}), script);
  EXPECT_NE(run.exitCode, 64) << run.err;
  return folder.Read("run.jnl");
}

// Where each block of a journal file starts, the end block's among them, and where the file ends.
std::vector<std::size_t> BlockStarts(const std::string& file) {
  std::vector<std::size_t> starts;
  std::size_t pos = file.find('\n') + 1;
  while (pos + kBlockHeaderBytes <= file.size()) {
    starts.push_back(pos);
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) stored |= std::uint32_t{static_cast<unsigned char>(file[pos + 9 + i])} << (8 * i);
    pos += kBlockHeaderBytes + stored;
  }
  starts.push_back(file.size());
  return starts;
}

// The journal with its format line made anew from settings.
std::string WithSettings(const std::string& file, const JournalSettings& settings) {
  return JournalFormatLine(settings) + file.substr(file.find('\n') + 1);
}

std::string WithProgram(const std::string& file, const std::string& program) {
  JournalSettings settings;
  JournalEntries(file, settings);
  settings.program = program;
  return WithSettings(file, settings);
}

// The journal's entries written again in blocks of a thousand, with the change made to them.
template <typename Change>
std::string Changed(const std::string& file, Change change) {
  JournalSettings settings;
  std::vector<JournalEntry> entries = JournalEntries(file, settings);
  change(entries);
  return JournalFile(settings, entries, true, 1000);
}

// The trace and the sound log where the run was told to write them; the high scores where it
// wrote them (a replay: the folder that keeps what it wrote).
void ExpectSameFiles(const fs::path& recorded, const fs::path& replayed, const fs::path& replayedScores) {
  for (const char* name : {"trace.jsonl", "sound.log", "PRALLINO.RES"}) {
    SCOPED_TRACE(name);
    const std::string a = ReadFile(recorded / name);
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == ReadFile((std::string(name) == "PRALLINO.RES" ? replayedScores : replayed) / name));
  }
}

// Scenarios that end in different ways: the program's own end, the emergency stop, a script
// run out; and a tick that is no whole number of microseconds.
TEST(Journal, AReplayWritesWhatTheRecordedRunWroteAndRecordingChangesNothing) {
  const struct {
    const char* script;
    std::vector<std::string> options;
    int exitCode;
  } cases[] = {
      {"program/scripts/whole_game.txt", {}, 0},
      {"program/scripts/keys/play_toggles.txt", {}, 2},
      {"program/scripts/two_games.txt", {}, 0},
      {"program/scripts/minute_game.txt", {"--ticks-per-second", "70"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const std::vector<std::string> args = With(With(kHeadless, c.options), kOutputs);
    RunFolder plain, recorded, replayed;
    const ProgramRun p = RunScenario(plain, args, c.script);
    const ProgramRun r = RunScenario(recorded, With(args, {"--record", "run.jnl"}), c.script);
    ASSERT_EQ(p.exitCode, c.exitCode) << p.err;
    ASSERT_EQ(r.exitCode, c.exitCode) << r.err;
    ExpectSameFiles(plain.path(), recorded.path(), recorded.path());
    EXPECT_EQ(p.out, r.out);

    const ProgramRun replay = RunPrallino(
        replayed, With({"--headless", "--replay", recorded.File("run.jnl"), "--replay-output", "kept"}, kOutputs), "");
    EXPECT_EQ(replay.exitCode, c.exitCode) << replay.err;
    EXPECT_EQ(replay.out, r.out);
    ExpectSameFiles(recorded.path(), replayed.path(), replayed.path() / "kept");
  }
}

// The second game of a folder reads the first one's file: its journal carries that table, and
// the replay's table is the recorded run's, which must not reach the player's files.
TEST(Journal, AReplayNeverWritesThePlayersFilesAndKeepsItsOwnOnlyWhereItIsTold) {
  const std::vector<std::string> args = With(kHeadless, kOutputs);
  RunFolder recorded;
  ASSERT_EQ(RunScenario(recorded, args, "program/scripts/minute_game.txt").exitCode, 0);
  const ProgramRun second = RunScenario(recorded, With(args, {"--record", "run.jnl"}), "program/scripts/minute_game.txt");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  const std::string table = recorded.Read("PRALLINO.RES");

  const std::string players(10340, 'x');  // not what the recorded run read
  RunFolder replayed, home, tmp;
  replayed.Write("PRALLINO.RES", players);
  fs::create_directories(home.path() / ".local/share/prallino");
  WriteFile(home.path() / ".local/share/prallino/PRALLINO.RES", players);
  const std::vector<std::string> env = {"HOME=" + home.path().string(), "-XDG_DATA_HOME", "TMPDIR=" + tmp.path().string()};
  const std::string journal = recorded.File("run.jnl");
  const struct {
    const char* name;
    std::vector<std::string> options;
  } cases[] = {
      {"in the current folder", {}},
      {"in the data folder", {"--xdg"}},
      {"kept", {"--replay-output", "kept"}},
      {"kept, with the data folder", {"--xdg", "--replay-output", "kept with xdg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun replay = RunPrallino(replayed, With({"--headless", "--replay", journal}, c.options), "", env);
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(replay.err, "");
    EXPECT_TRUE(replayed.Read("PRALLINO.RES") == players) << "the player's file is left as it was";
    EXPECT_TRUE(ReadFile(home.path() / ".local/share/prallino/PRALLINO.RES") == players);
    EXPECT_TRUE(tmp.Names().empty()) << "the replay's own folder goes with it";
    if (c.options.size() >= 2) {
      const fs::path kept = replayed.path() / c.options.back();
      EXPECT_TRUE(ReadFile(kept / "PRALLINO.RES") == table) << "what the recorded run wrote";
    }
  }
  // Only into a new or empty folder: nothing of the player's is replaced there either.
  const ProgramRun into = RunPrallino(replayed, {"--headless", "--replay", journal, "--replay-output", "."}, "", env);
  EXPECT_EQ(into.exitCode, 64);
  EXPECT_EQ(into.err, "prallino: option --replay-output: . is not a new or empty folder\n");
  EXPECT_TRUE(replayed.Read("PRALLINO.RES") == players);
  const ProgramRun unasked = RunPrallino(replayed, {"--headless", "--replay-output", "kept"}, "", env);
  EXPECT_EQ(unasked.exitCode, 64);
  EXPECT_EQ(unasked.err, "prallino: option --replay-output needs --replay\n");
}

TEST(Journal, AJournalThatCannotBeReplayedIsRefusedBeforeAnythingStartsInBoundedMemory) {
  const std::string good = Recorded("program/scripts/minute_game.txt");
  const std::vector<std::size_t> blocks = BlockStarts(good);
  ASSERT_GT(blocks.size(), 10u) << "a block at least every second of play";
  const std::size_t firstBlock = blocks[0];
  std::string damaged = good;
  damaged[firstBlock + kBlockHeaderBytes + 20] ^= 0x10;
  std::string badLine = good;
  badLine.replace(badLine.find("adapter=vga"), 11, "adapter=ega");  // its check no longer fits
  JournalSettings settings = TestJournalSettings();
  const std::string keyOutOfRange = JournalFormatLine(settings) + PackedBlock(0, "\x11\xd8\x04") + EndBlock(1);  // key 300
  const std::string outOfSequence =
      JournalFormatLine(settings) + PackedBlock(0, "\x01\x05") + PackedBlock(2, "\x01\x05") + EndBlock(3);
  // A clock that runs past what a journal holds: the total of its steps is bounded, not each alone.
  const std::string endlessClock = JournalFile(settings, {WaitUntil(1e9), WaitUntil(1e9), WaitUntil(1.2e9)});
  std::string tooLargeBlock = JournalFormatLine(settings);
  const std::string raw(kLargestJournalBlock + 1, '\x03');
  unsigned char header[kBlockHeaderBytes];
  RawBlockHeader(0, raw, header);
  tooLargeBlock += std::string(reinterpret_cast<const char*>(header), sizeof header) + raw;
  const std::string v1 = "PRALLINO-JOURNAL 1 program=1.0.0 adapter=vga mouse=on heap=-1 ticks=200\nZ";
  const struct {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"not ours", "hello\n", "not a PRALLINO journal"},
      {"empty", "", "not a PRALLINO journal"},
      {"a PNG", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\0'), "not a PRALLINO journal"},
      {"of the first format", v1, "a journal of format version 1; this program replays version 2"},
      {"a damaged block before others", damaged, "the journal is damaged (block at byte " + std::to_string(firstBlock) + ")"},
      {"a format line that does not fit its check", badLine, "the journal's format line is damaged"},
      {"an answer that cannot be", keyOutOfRange, "the journal is damaged (an entry that cannot be)"},
      {"a block out of its order", outOfSequence, "the journal is damaged (block at byte"},
      {"bytes after its end", good + "x", "the journal goes on after its end (block at byte"},
      {"a clock past twelve days", endlessClock, "the journal is damaged (an entry that cannot be)"},
      {"a block over its size", tooLargeBlock, "a block of the journal unpacks to more than 2 MiB (block at byte"},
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
    EXPECT_LT(run.peakKilobytes, kMostKilobytesRefused);
    EXPECT_FALSE(fs::exists(folder.path() / "trace.jsonl")) << "nothing started";
  }
  RunFolder missing;
  const ProgramRun run = RunPrallino(missing, {"--headless", "--replay", "nowhere.jnl"}, "");
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_EQ(run.err, "prallino: nowhere.jnl: cannot read the journal\n");
}

// A full disk or a crash in a block's write: what is whole before it replays, and the replay
// says where the recording stops.
TEST(Journal, AJournalCutShortReplaysWhatIsWholeAndSaysTheRecordingStopsThere) {
  const std::string good = Recorded("program/scripts/minute_game.txt");
  const std::vector<std::size_t> blocks = BlockStarts(good);
  ASSERT_GT(blocks.size(), 12u);
  const std::size_t k = blocks.size() / 2;  // a block in the middle of the game
  std::string brokenLast = good.substr(0, blocks[k + 1]);
  brokenLast[blocks[k] + kBlockHeaderBytes + 2] ^= 0x01;
  const struct {
    const char* name;
    std::string bytes;
    std::size_t whole;  // where the whole blocks end
  } cases[] = {
      {"at a block's end", good.substr(0, blocks[k]), blocks[k]},
      {"cut in a block's header", good.substr(0, blocks[k] + 5), blocks[k]},
      {"cut in a block's entries", good.substr(0, (blocks[k] + blocks[k + 1]) / 2 + 9), blocks[k]},
      {"its last block damaged", brokenLast, blocks[k]},
      {"no block at all", good.substr(0, blocks[0]), blocks[0]},
  };
  RunFolder full;
  full.Write("run.jnl", good);
  ASSERT_EQ(RunPrallino(full, With({"--headless", "--replay", "run.jnl"}, kOutputs), "").exitCode, 0);
  const std::string fullTrace = full.Read("trace.jsonl");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunFolder folder;
    folder.Write("run.jnl", c.bytes);
    const ProgramRun run = RunPrallino(folder, With({"--headless", "--replay", "run.jnl"}, kOutputs), "");
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(run.err, "replay ended: the recording stops here\n");
    const std::string trace = folder.Read("trace.jsonl");
    EXPECT_EQ(fullTrace.compare(0, trace.size(), trace), 0) << "the recorded run, as far as it goes";
    // Every wait of the whole blocks was replayed: the trace reaches the last one's pass.
    JournalSettings settings;
    double lastWait = 0.0;
    for (const JournalEntry& entry : JournalEntries(good.substr(0, c.whole), settings))
      if (entry.kind == JournalEntry::Kind::Wait) lastWait = entry.clockMs;
    const std::vector<std::string> lines = TextLines(trace);
    if (c.whole > blocks[0]) {
      ASSERT_FALSE(lines.empty());
      const std::size_t ms = lines.back().find("\"ms\":") + 5;
      EXPECT_GE(std::stod(lines.back().substr(ms)), lastWait - 15.0) << lines.back().substr(0, 60);
    }
  }
  // A run that ended by itself needs nothing after its last entry: without its end block too.
  RunFolder folder;
  folder.Write("run.jnl", good.substr(0, blocks[blocks.size() - 2]));
  const ProgramRun run = RunPrallino(folder, With({"--headless", "--replay", "run.jnl"}, kOutputs), "");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(folder.Read("trace.jsonl") == fullTrace);
}

// A disk that fills up while a game of ten minutes records (a file size limit stands in for
// it, with room for the high scores): the run goes on, says once that the journal ends, and
// the journal replays what it holds.
TEST(Journal, AFullDiskEndsTheJournalWhereItFilledAndItReplaysToThere) {
  constexpr rlim_t kRoom = 40000;  // about half the journal
  RunFolder folder, full;
  const std::vector<std::string> args = With(kHeadless, {"--script", TestFile("golden/long_game/script.txt")});
  ASSERT_EQ(RunPrallino(full, With(args, {"--record", "run.jnl"}), "").exitCode, 0);
  ASSERT_GT(full.Read("run.jnl").size(), 2 * kRoom);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit limit{kRoom, kRoom};
    if (chdir(folder.path().c_str()) != 0 || !freopen("/dev/null", "w", stdout) || !freopen(".stderr", "w", stderr) ||
        signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      _exit(120);
    }
    std::vector<std::string> argv = With({ProgramPath()}, With(args, {"--record", "run.jnl"}));
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    execv(pointers[0], pointers.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game goes on";
  EXPECT_EQ(folder.Read(".stderr"), "prallino: --record: cannot write run.jnl; the journal ends here\n");
  EXPECT_LE(folder.Read("run.jnl").size(), kRoom);

  // The sound log of the replay: the recorded game's, minutes of it, as far as the journal goes.
  RunFolder replayed, whole;
  const ProgramRun replay =
      RunPrallino(replayed, {"--headless", "--replay", folder.File("run.jnl"), "--sound-log", "sound.log"}, "");
  EXPECT_EQ(replay.exitCode, 3);
  EXPECT_EQ(replay.err, "replay ended: the recording stops here\n");
  ASSERT_EQ(RunPrallino(whole, {"--headless", "--replay", full.File("run.jnl"), "--sound-log", "sound.log"}, "").exitCode,
            0);
  const std::string sounds = replayed.Read("sound.log"), wholeSounds = whole.Read("sound.log");
  ASSERT_FALSE(sounds.empty());
  EXPECT_GT(std::stod(TextLines(sounds).back()), 120000.0) << "minutes of play";
  EXPECT_LT(sounds.size(), wholeSounds.size());
  EXPECT_EQ(wholeSounds.compare(0, sounds.size(), sounds), 0);
}

// Starts the program headless without a script in folder, recording run.jnl: it waits on its
// title for ever, until the test ends it. Its pid.
pid_t StartRecordingOnTheTitle(const std::string& folder) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0 || !freopen("/dev/null", "w", stdout)) _exit(120);
    const std::string bin = ProgramPath();
    execl(bin.c_str(), bin.c_str(), "--headless", "--record", "run.jnl", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

TEST(Journal, ACrashKeepsTheJournalUpToItAndItsReplaySaysTheRecordingStopsThere) {
  // Headless without a script, the program waits on its title for ever; then it crashes.
  RunFolder folder;
  const pid_t pid = StartRecordingOnTheTitle(folder.path());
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
  std::string error;
  EXPECT_GT(JournalEntries(folder.Read("run.jnl"), settings, &error).size(), 1000u);
  EXPECT_EQ(error, "");
  RunFolder replayed;
  const ProgramRun replay = RunPrallino(replayed, {"--headless", "--replay", folder.File("run.jnl")}, "");
  EXPECT_EQ(replay.exitCode, 3);
  EXPECT_EQ(replay.err, "replay ended: the recording stops here\n");
}

const std::regex kOutOfStep("prallino: replay out of step at [0-9]+\\.[0-9][0-9] s: the program differs from the one that recorded\n");

TEST(Journal, AJournalThatNoLongerFitsTheQuestionsEndsOutOfStep) {
  const std::string good = Recorded("program/scripts/minute_game.txt");
  JournalSettings settings;
  JournalEntries(good, settings);

  // At the start: the program asks for the file search first, not for a wait.
  const std::string atTheStart = JournalFile(settings, {WaitUntil(1.0)});
  // In play: one answer less, as a program that looks at the keyboard once more per pass would find.
  const std::string lessInPlay = Changed(good, [](std::vector<JournalEntry>& entries) {
    std::size_t waits = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].kind == JournalEntry::Kind::Wait && ++waits == 5000) {
        while (entries[i].kind != JournalEntry::Kind::Answer) ++i;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  });
  for (const std::string& file : {atTheStart, lessInPlay}) {
    RunFolder folder;
    folder.Write("run.jnl", file);
    const ProgramRun run = RunPrallino(folder, {"--headless", "--replay", "run.jnl"}, "");
    EXPECT_EQ(run.exitCode, 65);
    EXPECT_TRUE(std::regex_match(run.err, kOutOfStep)) << run.err;
  }
}

// The digest of the game's state every second: a program whose game differs is caught at the
// first second it shows, by name; one whose game is the same replays as its own.
TEST(Journal, AReplayWhoseGameDiffersEndsOutOfStepAtTheFirstDifferentSecond) {
  const std::string good = Recorded("program/scripts/minute_game.txt");
  std::size_t digests = 0;
  double changedAt = 0.0;
  const std::string changed = Changed(good, [&](std::vector<JournalEntry>& entries) {
    double clock = 0.0;
    for (JournalEntry& entry : entries) {
      if (entry.kind == JournalEntry::Kind::Wait || entry.kind == JournalEntry::Kind::AskClock) clock = entry.clockMs;
      if (entry.kind == JournalEntry::Kind::Digest && ++digests == 20) {
        entry.digest ^= 1;
        changedAt = clock;
      }
    }
  });
  EXPECT_GT(digests, 55u) << "one a second of a game of a minute";
  char at[32];
  std::snprintf(at, sizeof at, "%.2f s", changedAt / 1000.0);
  const std::string line = std::string("prallino: replay out of step at ") + at +
                           ": the program differs from the one that recorded";
  const struct {
    const char* name;
    std::string journal;
    int exitCode;
    std::string err;
  } cases[] = {
      {"a digest that differs", changed, 65, line + "\n"},
      {"by another version", WithProgram(changed, "0.9.0"), 65,
       line + " (recorded by 0.9.0, this is " PRALLINO_VERSION ")\n"},
      {"another version, the same game", WithProgram(good, "0.9.0"), 0, ""},
      {"a version that would send control codes", WithProgram(changed, "9\x1b]2;x\x07"), 65,
       line + " (recorded by 9\\x1B]2;x\\x07, this is " PRALLINO_VERSION ")\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunFolder folder;
    folder.Write("run.jnl", c.journal);
    const ProgramRun run = RunPrallino(folder, With({"--headless", "--replay", "run.jnl"}, kOutputs), "");
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, c.err);
  }
}

// A run whose standard output is the pty's, its bytes as they came, and its exit code.
std::string RunOnTerminal(const RunFolder& folder, std::vector<std::string> args, const std::vector<std::string>& env,
                          int& exitCode) {
  int master = -1;
  termios raw{};
  cfmakeraw(&raw);
  const pid_t pid = forkpty(&master, nullptr, &raw, nullptr);
  if (pid == 0) {
    if (chdir(folder.path().c_str()) != 0 || !freopen("/dev/null", "w", stderr)) _exit(120);
    for (const std::string& e : env) {
      if (e[0] == '-') {
        unsetenv(e.c_str() + 1);
      } else {
        putenv(const_cast<char*>(e.c_str()));
      }
    }
    std::string bin = ProgramPath();
    std::vector<char*> argv = {bin.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    _exit(127);
  }
  std::string out;
  char buffer[4096];
  for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(got));
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// The emergency stop writes its line in yellow on a terminal that takes colours: the replay
// writes what the recorded run wrote, wherever its own output goes.
TEST(Journal, AReplayWritesStandardOutputAsTheRecordedRunFoundIt) {
  const struct {
    const char* name;
    bool terminal;
    std::vector<std::string> env;
    bool colours;
  } cases[] = {
      {"a terminal", true, {"TERM=xterm", "-NO_COLOR"}, true},
      {"a terminal with NO_COLOR", true, {"TERM=xterm", "NO_COLOR=1"}, false},
      {"a dumb terminal", true, {"TERM=dumb", "-NO_COLOR"}, false},
      {"a file", false, {"TERM=xterm", "-NO_COLOR"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunFolder recorded, replayed;
    const std::vector<std::string> args =
        With(kHeadless, {"--script", TestFile("program/scripts/keys/play_toggles.txt"), "--record", "run.jnl"});
    int exitCode = -1;
    std::string out;
    if (c.terminal) {
      out = RunOnTerminal(recorded, args, c.env, exitCode);
    } else {
      const ProgramRun run = RunPrallino(recorded, args, "", c.env);
      exitCode = run.exitCode;
      out = run.out;
    }
    ASSERT_EQ(exitCode, 2);
    EXPECT_NE(out.find("User NOT-AUS"), std::string::npos);
    EXPECT_EQ(out.find("\x1b[") != std::string::npos, c.colours) << out;
    // Replayed into a file with colours wanted, and on a terminal that wants none.
    const ProgramRun toFile =
        RunPrallino(replayed, {"--headless", "--replay", recorded.File("run.jnl")}, "", {"TERM=xterm", "-NO_COLOR"});
    EXPECT_EQ(toFile.exitCode, 2);
    EXPECT_EQ(toFile.out, out);
    EXPECT_EQ(RunOnTerminal(replayed, {"--headless", "--replay", recorded.File("run.jnl")}, {"NO_COLOR=1"}, exitCode), out);
  }
}

// --record never destroys a file that is not a journal, and replaces a journal only by a whole one.
TEST(Journal, RecordingRefusesWhatIsNotAJournalAndReplacesAJournalOnlyWhole) {
  const std::string table(10340, 'r');
  const struct {
    const char* name;
    void (*make)(const RunFolder& folder);
  } refused[] = {
      {"the high scores", [](const RunFolder& folder) { folder.Write("run.jnl", std::string(10340, 'r')); }},
      {"a pipe", [](const RunFolder& folder) { ASSERT_EQ(mkfifo(folder.File("run.jnl").c_str(), 0600), 0); }},
      {"a folder", [](const RunFolder& folder) { fs::create_directory(folder.path() / "run.jnl"); }},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    RunFolder folder;
    c.make(folder);
    const ProgramRun run = RunPrallino(folder, With(With(kHeadless, kOutputs), {"--record", "run.jnl"}), "key Q\n", {},
                                       {0, 20});
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.err, "prallino: option --record: run.jnl is not a journal; it is left as it is\n");
    EXPECT_FALSE(fs::exists(folder.path() / "trace.jsonl")) << "nothing started";
    if (fs::is_regular_file(folder.path() / "run.jnl")) {
      EXPECT_TRUE(folder.Read("run.jnl") == table);
    }
  }

  // A journal there: replaced when the new one is whole, with its permissions.
  RunFolder folder;
  const std::string old = Recorded("program/scripts/keys/play_toggles.txt");
  folder.Write("run.jnl", old);
  ASSERT_EQ(chmod(folder.File("run.jnl").c_str(), 0640), 0);
  const ProgramRun run = RunScenario(folder, With(kHeadless, {"--record", "run.jnl"}), "program/scripts/whole_game.txt");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string recorded = folder.Read("run.jnl");
  EXPECT_TRUE(recorded != old);
  struct stat st {};
  ASSERT_EQ(stat(folder.File("run.jnl").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  for (const std::string& name : folder.Names()) {
    EXPECT_NE(name.rfind("run.jnl.", 0), 0u) << "a temporary file left";
  }

  // Killed while it records over it: the old journal stays whole, the new one is beside it.
  const pid_t pid = StartRecordingOnTheTitle(folder.path());
  std::string beside;
  for (int i = 0; i < 400 && beside.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    for (const std::string& name : folder.Names())
      if (name.rfind("run.jnl.", 0) == 0 && ReadFile(folder.path() / name).size() > 200) beside = name;
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  ASSERT_FALSE(beside.empty());
  EXPECT_TRUE(folder.Read("run.jnl") == recorded);
  RunFolder replayed;
  const ProgramRun replay = RunPrallino(replayed, {"--headless", "--replay", folder.File(beside)}, "");
  EXPECT_EQ(replay.exitCode, 3);
  EXPECT_EQ(replay.err, "replay ended: the recording stops here\n");
}

// Bytes per minute of play, the figure the closing note gives.
TEST(Journal, AWholeGameIsWellUnderAMegabyte) {
  RunFolder folder;
  ASSERT_EQ(RunScenario(folder, With(kHeadless, {"--record", "run.jnl", "--trace", "t.jsonl"}),
                        "program/scripts/whole_game.txt")
                .exitCode,
            0);
  const std::size_t bytes = folder.Read("run.jnl").size();
  EXPECT_LT(bytes, 100000u);
  const std::vector<std::string> lines = TextLines(folder.Read("t.jsonl"));
  const double minutes = std::stod(lines.back().substr(lines.back().find("\"ms\":") + 5)) / 60000.0;
  std::cout << "[ journal  ] headless whole game: " << bytes << " bytes, " << static_cast<long>(bytes / minutes)
            << " bytes a minute of play\n";
}

}  // namespace
