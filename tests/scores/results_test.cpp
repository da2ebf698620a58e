// SPDX-License-Identifier: GPL-2.0-or-later
// The high-score file: its byte layout, loading good, bad and missing files,
// saving, and the save errors that must leave the stored results alone.
#include "scores_fixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>

#include <algorithm>
#include <utility>

#include "platform/devices/keyboard_feed.h"
#include "platform/files/typed_file_feed.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/world/answers.h"

namespace scores {
namespace {

using ResultFileTest = ScoresTest;

// The bytes of a table whose list holds these names and scores, in this order, dated as
// another day's games; the rest empty.
Bytes ListBytes(const std::vector<std::pair<std::string, std::int32_t>>& entries, int from = 11) {
  const ResultTableType saved = ResultTable;
  ResultTable = ResultTableType{};
  int e = from;
  for (const auto& [name, score] : entries) {
    ResultTable[e].name.Assign(name);
    ResultTable[e].date.Assign(" 1. 1.1990");
    ResultTable[e].score.Set(score);
    ++e;
  }
  const Bytes bytes = TableBytes();
  ResultTable = saved;
  return bytes;
}

// A game of the first player with this score ends, and its result is entered.
void EnterGame(const std::string& name, std::int32_t score) {
  Game.PlayerName1 = name;
  Game.Score = score;
  Game.SecondScore = 0;
  EnterResult();
}

// The list as the player sees it: name and score of each filled rank, "new" on the highlight.
std::vector<std::string> ListOf() {
  std::vector<std::string> list;
  for (int e = 11; e <= 20; ++e) {
    if (ResultTable[e].name.length == 0) continue;
    list.push_back(ResultTable[e].name.Text() + " " + std::to_string(ResultTable[e].score.Get()) +
                   (ResultTable[e].isNew == 1 ? " new" : ""));
  }
  return list;
}

TEST_F(ResultFileTest, SavedFileHasTheEntryLayout) {
  ResetResults();
  ResultTable[1].name.Assign("ABC");
  ResultTable[1].date.Assign(" 5. 3.1991");
  ResultTable[1].score.Set(-2);
  ResultTable[1].isNew = 1;
  ResultTable[20].name.Assign(std::string(300, 'x'));  // cut to 255
  ResultTable[20].score.Set(0x01020304);

  PushKey(' ');  // stays unread unless an error screen takes it
  SaveResults();
  EXPECT_TRUE(KeyPressed());

  const Bytes file = ReadBytes("PRALLINO.RES");
  ASSERT_EQ(file.size(), 10340u);
  EXPECT_EQ(file[0], 3);
  EXPECT_EQ(std::string(file.begin() + 1, file.begin() + 4), "ABC");
  EXPECT_EQ(file[256], 10);
  EXPECT_EQ(std::string(file.begin() + 257, file.begin() + 267), " 5. 3.1991");
  EXPECT_EQ(Bytes(file.begin() + 512, file.begin() + 516), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(file[516], 1);
  const std::size_t e20 = 19 * 517;
  EXPECT_EQ(file[e20], 255);
  EXPECT_EQ(file[e20 + 255], 'x');
  EXPECT_EQ(Bytes(file.begin() + e20 + 512, file.begin() + e20 + 516), (Bytes{0x04, 0x03, 0x02, 0x01}));
  EXPECT_EQ(file[e20 + 516], 0);

  // And back: a file written by hand reads into the same fields.
  ResultTable = {};
  Scores = {};
  LoadResults();
  EXPECT_TRUE(Scores.ResultsLoaded);
  EXPECT_EQ(ResultTable[1].name.Text(), "ABC");
  EXPECT_EQ(ResultTable[1].score.Get(), -2);
  EXPECT_EQ(ResultTable[1].isNew, 1);
  EXPECT_EQ(ResultTable[20].name.Text(), std::string(255, 'x'));
  EXPECT_EQ(ResultTable[20].score.Get(), 0x01020304);
  EXPECT_TRUE(KeyPressed());
}

// Any content of 10340 bytes or more is a table: lengths up to 255, any score,
// any flags, unsorted. Bytes behind the first 10340 are ignored.
TEST_F(ResultFileTest, AnyContentOfFullSizeLoadsAsItIs) {
  const std::size_t sizes[] = {10340, 10341, 20000};
  for (std::size_t size : sizes) {
    SCOPED_TRACE(size);
    ResultTable = {};
    Scores = {};
    const Bytes content = RandomBytes(size, static_cast<unsigned>(size));
    WriteBytes("PRALLINO.RES", content);
    PushKey(' ');
    LoadResults();
    EXPECT_TRUE(KeyPressed());  // no error screen
    EXPECT_TRUE(Scores.ResultsLoaded);
    EXPECT_EQ(TableBytes(), Bytes(content.begin(), content.begin() + 10340));
    ReadKey();

    // Such a table can be shown, entered into and saved without harm.
    ScoreWindow(true);
    PushKey(' ');
    ShowResultList();
    Game.Score = 1;
    EnterResult();
    PushKey(' ');
    SaveResults();
    EXPECT_TRUE(KeyPressed());
    ReadKey();
    EXPECT_EQ(ReadBytes("PRALLINO.RES"), TableBytes());
    ScoreWindow(false);
  }
}

TEST_F(ResultFileTest, UnreadableFilesGiveTheReadErrorAndAnEmptyTable) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"missing", [] {}},
      {"empty", [] { WriteBytes("PRALLINO.RES", {}); }},
      {"one byte short", [] { WriteBytes("PRALLINO.RES", RandomBytes(10339, 1)); }},
      {"read-only",
       [] {
         WriteBytes("PRALLINO.RES", RandomBytes(10340, 2));
         chmod("PRALLINO.RES", 0444);
       }},
      {"a folder", [] { mkdir("PRALLINO.RES", 0755); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("PRALLINO.RES");
    c.prepare();
    const Bytes fileBefore = ReadBytes("PRALLINO.RES");
    ResultTable = {};
    Scores = {};
    ResultTable[11].score.Set(77);  // whatever the table held before goes
    ScoreWindow(true);

    EXPECT_TRUE(WaitsForInput([] { LoadResults(); }));
    // The message and the prompt, in the window's yellow.
    EXPECT_GT(AreaCountColour(8, 25, 8 + 34 * 8, 33, Yellow), 0);
    EXPECT_GT(AreaCountColour(8, 153, 8 + 22 * 8, 161, Yellow), 0);
    EXPECT_FALSE(Scores.ResultsLoaded);

    PushKey(' ');
    LoadResults();
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(Choice.LastKey, kKeyEscape);
    EXPECT_TRUE(Scores.ResultsLoaded);
    EXPECT_EQ(TableBytes(), EmptyTableBytes());
    // No trace of the texts is left.
    EXPECT_EQ(AreaCountColour(8, 5, 352, 169, Brown), (352 - 8 + 1) * (169 - 5 + 1));
    EXPECT_EQ(ReadBytes("PRALLINO.RES"), fileBefore);  // reading never changes the file
    ScoreWindow(false);
  }
  std::filesystem::remove_all("PRALLINO.RES");
}

TEST_F(ResultFileTest, QOnTheReadErrorIsTheEmergencyStopAndLeavesTheTableUnloaded) {
  const std::vector<std::vector<std::uint8_t>> keys = {{'Q'}, {'q'}, {0, kScanPgDn}, {'x', 'Q'}};
  for (const auto& k : keys) {
    SCOPED_TRACE(testing::Message() << "first key " << int(k[0]));
    StartHeadlessScreen(Adapter::EGA);
    SavedImage = {};
    ResultTable = {};
    Scores = {};
    ScoreWindow(true);
    for (std::uint8_t code : k) PushKey(code);
    EXPECT_EQ(HaltCode([] { LoadResults(); }), 2);
    EXPECT_FALSE(Scores.ResultsLoaded);  // so the emergency stop writes nothing
  }
}

// While it waits, the error screen is exactly its message and prompt, in the
// window's yellow, on the window as it was opened.
TEST_F(ResultFileTest, ErrorScreenIsExactlyItsMessageAndPrompt) {
  const std::string_view messages[] = {ReadErrorMessage, SaveErrorMessage};
  for (std::string_view message : messages) {
    SCOPED_TRACE(std::string(message));
    ScoreWindow(true);
    ASSERT_TRUE(WaitsForInput([message] { ShowFileError(message); }));
    const std::vector<std::uint8_t> shown = ScreenPixels();
    ScoreWindow(false);

    ScoreWindow(true);
    settextjustify(LeftText, CenterText);
    setcolor(Yellow);
    outtextxy(8, 29, message);
    outtextxy(8, 157, "dr\x81" "cken Sie eine Taste");
    EXPECT_TRUE(ScreenPixels() == shown);
    ScoreWindow(false);
  }
  EXPECT_EQ(ReadErrorMessage, "Fehler beim Lesen von PRALLINO.RES");
  EXPECT_EQ(SaveErrorMessage, "Fehler beim Speichern von PRALLINO.RES");
}

TEST_F(ResultFileTest, OfSeveralWaitingKeysTheLastCounts) {
  ScoreWindow(true);
  Type("Qx");
  EXPECT_EQ(HaltCode([] { ShowFileError(ReadErrorMessage); }), -1);
  EXPECT_EQ(Choice.LastKey, kKeyEscape);
  EXPECT_FALSE(KeyPressed());
}

// The bytes after the texts travel with the table: saving what was loaded gives
// the same file, again and again, and saving changes nothing in memory.
TEST_F(ResultFileTest, SavingTheLoadedTableGivesTheSameFile) {
  const Bytes content = RandomBytes(10340, 7);
  WriteBytes("PRALLINO.RES", content);
  PushKey(' ');
  LoadResults();
  SaveResults();
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadBytes("PRALLINO.RES"), content);
  EXPECT_EQ(TableBytes(), content);
  SaveResults();
  EXPECT_EQ(ReadBytes("PRALLINO.RES"), content);
  EXPECT_TRUE(WriteResultFile());
  EXPECT_EQ(ReadBytes("PRALLINO.RES"), content);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"PRALLINO.RES"});
}

TEST_F(ResultFileTest, SaveErrorsLeaveTheOldFileAndTheTable) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    bool fileSurvives;  // there is an old file to keep
  };
  const Case cases[] = {
      {"read-only file", [] { chmod("PRALLINO.RES", 0444); }, true},
      {"disk full during the write", [] { SimulateDiskFullAfter(100); }, true},
      {"disk full at once", [] { SimulateDiskFullAfter(0); }, true},
      {"folder where nothing can be created", [] { ASSERT_EQ(chdir("/proc"), 0); }, false},
  };
  const Bytes old = ListBytes({{"ALT", 500}, {"ALT", 50}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    chmod("PRALLINO.RES", 0644);
    WriteBytes("PRALLINO.RES", old);
    Scores = {};
    LoadResults();
    EnterGame("NEU", 99);
    const Bytes table = TableBytes();
    ScoreWindow(true);
    c.prepare();

    EXPECT_TRUE(WaitsForInput([] { SaveResults(); }));
    EXPECT_GT(AreaCountColour(8, 25, 8 + 38 * 8, 33, Yellow), 0);
    PushKey(' ');
    SaveResults();
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(Choice.LastKey, kKeyEscape);
    EXPECT_EQ(AreaCountColour(8, 5, 352, 169, Brown), (352 - 8 + 1) * (169 - 5 + 1));
    EXPECT_FALSE(WriteResultFile());
    EXPECT_EQ(TableBytes(), table);

    SimulateDiskFullAfter(-1);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    if (c.fileSurvives) {
      EXPECT_EQ(ReadBytes("PRALLINO.RES"), old);
    }
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"PRALLINO.RES"});  // nothing half-written beside it

    // Once the obstacle is gone, the next save goes through.
    chmod("PRALLINO.RES", 0644);
    PushKey(' ');
    SaveResults();
    EXPECT_TRUE(KeyPressed());
    ReadKey();
    EXPECT_EQ(ReadBytes("PRALLINO.RES"), table);
    ScoreWindow(false);
  }
}

TEST_F(ResultFileTest, QOnTheSaveErrorIsTheEmergencyStop) {
  WriteBytes("PRALLINO.RES", RandomBytes(10340, 4));
  chmod("PRALLINO.RES", 0444);
  ResetResults();
  ScoreWindow(true);
  PushKey('q');
  EXPECT_EQ(HaltCode([] { SaveResults(); }), 2);
}

TEST_F(ResultFileTest, ResetEmptiesEveryEntry) {
  SetTableBytes(RandomBytes(10340, 5));
  ResetResults();
  EXPECT_TRUE(Scores.ResultsLoaded);
  for (int e = 1; e <= 20; ++e) {
    EXPECT_EQ(ResultTable[e].name.length, 0);
    EXPECT_EQ(ResultTable[e].date.length, 0);
    EXPECT_EQ(ResultTable[e].score.Get(), 0);
    EXPECT_EQ(ResultTable[e].isNew, 0);
  }
}

// A file that was there but could not be read, or is longer than the table, is kept beside
// before the first save replaces it, as one .bak in place of an older one; a missing file is
// simply made, and a good one simply replaced.
TEST_F(ResultFileTest, AnUnreadFileIsKeptAsideBeforeTheFirstSave) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::vector<std::string> folder;  // after two saves
    Bytes kept;                       // what PRALLINO.RES.bak holds then
    bool noDescriptorLeft = false;    // the load meets a transient "too many open files"
  };
  const Bytes shortFile = RandomBytes(100, 8);
  const Bytes goodFile = ListBytes({{"GUT", 1000}});
  Bytes longFile = goodFile;
  longFile.resize(12000, 'x');
  const Case cases[] = {
      {"missing", [] {}, {"PRALLINO.RES"}, {}},
      {"readable", [&] { WriteBytes("PRALLINO.RES", goodFile); }, {"PRALLINO.RES"}, {}},
      // the save reads it again, and finds a table to enter the result into: nothing to keep
      {"readable, but no descriptor left to open it", [&] { WriteBytes("PRALLINO.RES", goodFile); },
       {"PRALLINO.RES"}, {}, true},
      {"short", [&] { WriteBytes("PRALLINO.RES", shortFile); }, {"PRALLINO.RES", "PRALLINO.RES.bak"}, shortFile},
      {"short, with a .bak of before",
       [&] {
         WriteBytes("PRALLINO.RES", shortFile);
         WriteBytes("PRALLINO.RES.bak", {'o', 'l', 'd'});
       },
       {"PRALLINO.RES", "PRALLINO.RES.bak"}, shortFile},
      {"longer than the table", [&] { WriteBytes("PRALLINO.RES", longFile); },
       {"PRALLINO.RES", "PRALLINO.RES.bak"}, longFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : FolderNames()) std::filesystem::remove(name);
    c.prepare();
    Scores = {};
    ScoreWindow(true);
    PushKey(' ');  // for the read error, if there is one
    if (c.noDescriptorLeft) {
      rlimit saved{};
      ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
      const int lowestFree = dup(0);
      close(lowestFree);
      rlimit none = saved;
      none.rlim_cur = static_cast<rlim_t>(lowestFree);
      ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
      LoadResults();
      setrlimit(RLIMIT_NOFILE, &saved);
      EXPECT_FALSE(KeyPressed()) << "no read error";
    } else {
      LoadResults();
    }
    while (KeyPressed()) ReadKey();
    EnterGame("NEU", 99);
    for (int save = 0; save < 2; ++save) {
      PushKey(' ');  // stays unread unless an error screen takes it
      SaveResults();
      EXPECT_TRUE(KeyPressed()) << "save error";
      ReadKey();
    }
    EXPECT_EQ(ReadBytes("PRALLINO.RES"), TableBytes());
    const std::vector<std::string> list = ListOf();
    EXPECT_NE(std::find(list.begin(), list.end(), "NEU 99 new"), list.end());
    auto names = FolderNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.folder);
    if (!c.kept.empty()) {
      EXPECT_TRUE(ReadBytes("PRALLINO.RES.bak") == c.kept);
    }
    ScoreWindow(false);
  }
}

// Games that share the file: a save reads it again, and where another run saved meanwhile,
// this run's results go into the table as that run left it. The list then shows it so.
TEST_F(ResultFileTest, ASaveTakesInWhatAnotherRunSavedMeanwhile) {
  WriteBytes("PRALLINO.RES", ListBytes({{"ANNA", 500}}));
  LoadResults();
  WriteBytes("PRALLINO.RES", ListBytes({{"ANNA", 500}, {"BERT", 300}}, 12));  // another run's save
  EnterGame("CARL", 400);
  ScoreWindow(true);
  PushKey(' ');
  SaveResults();
  EXPECT_TRUE(KeyPressed()) << "save error";
  ReadKey();
  EXPECT_EQ(ReadBytes("PRALLINO.RES"), TableBytes());
  EXPECT_EQ(ListOf(), (std::vector<std::string>{"ANNA 500", "CARL 400 new", "BERT 300"}));
  ScoreWindow(false);

  // A save that failed keeps its results for the next one: after another run's save they
  // are entered again, once, with the newest one marked.
  SimulateDiskFullAfter(0);
  EnterGame("DORA", 350);
  EXPECT_FALSE(WriteResultFile());
  SimulateDiskFullAfter(-1);
  WriteBytes("PRALLINO.RES", ListBytes({{"ANNA", 500}, {"CARL", 400}, {"EMIL", 380}, {"BERT", 300}}));
  EnterGame("FRED", 100);
  EXPECT_TRUE(WriteResultFile());
  EXPECT_EQ(ListOf(),
            (std::vector<std::string>{"ANNA 500", "CARL 400", "EMIL 380", "DORA 350", "BERT 300", "FRED 100 new"}));
  EXPECT_EQ(ReadBytes("PRALLINO.RES"), TableBytes());
  // Nothing changed since: the table is written as it stands.
  EXPECT_TRUE(WriteResultFile());
  EXPECT_EQ(ReadBytes("PRALLINO.RES"), TableBytes());
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"PRALLINO.RES"});
}

// Only for the last place does the later save win: with a full list, of two results with the
// same score for place 10 the later one takes it; every other result stays.
TEST_F(ResultFileTest, TheLaterSaveWinsOnlyTheSamePlace) {
  std::vector<std::pair<std::string, std::int32_t>> full;
  for (int rank = 1; rank <= 10; ++rank) full.push_back({"P" + std::to_string(rank), 1100 - 100 * rank});
  WriteBytes("PRALLINO.RES", ListBytes(full));
  LoadResults();
  full.back() = {"OTHER", 150};
  WriteBytes("PRALLINO.RES", ListBytes(full));
  EnterGame("MINE", 150);
  EXPECT_TRUE(WriteResultFile());
  const std::vector<std::string> list = ListOf();
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list[8], "P9 200");
  EXPECT_EQ(list[9], "MINE 150 new");
}

// Another run that holds the lock of the folder makes the save wait, at most the lock wait,
// then it is the save error; the table keeps the result for the next save.
TEST_F(ResultFileTest, ALockHeldTooLongIsTheSaveError) {
  WriteBytes("PRALLINO.RES", ListBytes({{"ANNA", 500}}));
  LoadResults();
  const int held = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  SetLockWait(100);
  EnterGame("CARL", 400);
  const Bytes table = TableBytes();
  ScoreWindow(true);
  EXPECT_TRUE(WaitsForInput([] { SaveResults(); }));
  PushKey(' ');
  SaveResults();
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(ReadBytes("PRALLINO.RES"), ListBytes({{"ANNA", 500}}));
  EXPECT_EQ(TableBytes(), table);
  close(held);
  PushKey(' ');
  SaveResults();
  EXPECT_TRUE(KeyPressed()) << "save error";
  ReadKey();
  EXPECT_EQ(ReadBytes("PRALLINO.RES"), table);
  ScoreWindow(false);
}

// The journal of a run: each answer is written down, or given back in order.
class ListJournal final : public AnswerJournal {
 public:
  bool Replaying() const override { return replaying_; }
  void Record(Question question, Answer& answer) override {
    if (!replaying_) {
      entries_.push_back({question, answer});
      return;
    }
    ASSERT_LT(next_, entries_.size());
    EXPECT_EQ(entries_[next_].first, question);
    answer = entries_[next_++].second;
  }
  void QuitTaken() override {}
  void Replay() {
    replaying_ = true;
    next_ = 0;
  }
  std::size_t Used() const { return next_; }
  std::size_t Size() const { return entries_.size(); }
  // The questions from the index first on.
  std::vector<Question> QuestionsFrom(std::size_t first) const {
    std::vector<Question> questions;
    for (std::size_t i = first; i < entries_.size(); ++i) questions.push_back(entries_[i].first);
    return questions;
  }

 private:
  std::vector<std::pair<Question, Answer>> entries_;
  std::size_t next_ = 0;
  bool replaying_ = false;
};

// The file read again by a save passes through the journal as the first read does: a replay
// in another folder, without the file, gives the same merged table and writes it there. A save
// of a file that did not change asks what it always asked, so older journals still replay.
TEST_F(ResultFileTest, TheTableReadAgainIsJournalledAndReplaysExactly) {
  ListJournal journal;
  SetAnswerJournal(&journal);
  WriteBytes("PRALLINO.RES", ListBytes({{"ANNA", 500}}));
  LoadResults();
  EnterGame("ANNA", 100);
  std::size_t first = journal.Size();
  EXPECT_TRUE(WriteResultFile());
  EXPECT_EQ(journal.QuestionsFrom(first),
            (std::vector<Question>{Question::FileRewrite, Question::FileWrite, Question::FileClose}));
  WriteBytes("PRALLINO.RES", ListBytes({{"ANNA", 500}, {"BERT", 300}, {"ANNA", 100}}, 12));
  EnterGame("CARL", 400);
  first = journal.Size();
  EXPECT_TRUE(WriteResultFile());
  EXPECT_EQ(journal.QuestionsFrom(first),
            (std::vector<Question>{Question::FileRewrite, Question::FileReset, Question::FileRead,
                                   Question::FileClose, Question::FileRewrite, Question::FileWrite,
                                   Question::FileClose}));
  const Bytes merged = TableBytes();
  EXPECT_EQ(ListOf(), (std::vector<std::string>{"ANNA 500", "CARL 400 new", "BERT 300", "ANNA 100"}));

  TempFolder elsewhere(true);
  ResultTable = {};
  Scores = {};
  journal.Replay();
  LoadResults();
  EnterGame("ANNA", 100);
  EXPECT_TRUE(WriteResultFile());
  EnterGame("CARL", 400);
  EXPECT_TRUE(WriteResultFile());
  SetAnswerJournal(nullptr);
  EXPECT_EQ(journal.Used(), journal.Size());
  EXPECT_EQ(TableBytes(), merged);
  EXPECT_EQ(ReadBytes("PRALLINO.RES"), merged);
}

}  // namespace
}  // namespace scores
