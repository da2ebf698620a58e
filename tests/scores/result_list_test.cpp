// SPDX-License-Identifier: GPL-2.0-or-later
// Entering results into the table, the date text, the once-per-game rule and
// the list screen.
#include "platform/devices/keyboard_feed.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "scores_fixture.h"

namespace scores {
namespace {

using ResultListTest = ScoresTest;

std::vector<std::int32_t> ListScores() {
  std::vector<std::int32_t> s;
  for (int e = 11; e <= 20; ++e) s.push_back(ResultTable[e].score.Get());
  return s;
}

std::vector<std::string> ListNames() {
  std::vector<std::string> s;
  for (int e = 11; e <= 20; ++e) s.push_back(ResultTable[e].name.Text());
  return s;
}

int NewEntries() {
  int n = 0;
  for (int e = 1; e <= 20; ++e) n += ResultTable[e].isNew != 0;
  return n;
}

TEST_F(ResultListTest, DateTextPadsDayAndMonthWithBlanks) {
  struct Case {
    const char* clock;
    const char* text;
  };
  const Case cases[] = {
      {"1991-03-05 09:05:07.00", " 5. 3.1991"},
      {"2024-12-31 23:59:59.00", "31.12.2024"},
      {"2000-10-09 00:00:00.00", " 9.10.2000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    PlatformOptions options;
    options.headless = true;
    options.clock = c.clock;
    ResetPlatform(options);
    MakeDateText();
    EXPECT_EQ(Scores.DateText, c.text);
  }
}

TEST_F(ResultListTest, FirstResultInAnEmptyTableIsRankOne) {
  ResetResults();
  Game.PlayerName1 = "ANNA     ";
  Game.Score = 120;
  Game.SecondScore = 0;
  EnterResult();
  EXPECT_EQ(ResultTable[11].name.Text(), "ANNA     ");
  EXPECT_EQ(ResultTable[11].date.Text(), " 5. 3.1991");
  EXPECT_EQ(ResultTable[11].score.Get(), 120);
  EXPECT_EQ(ResultTable[11].isNew, 1);
  EXPECT_EQ(ListScores(), (std::vector<std::int32_t>{120, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(NewEntries(), 1);
}

TEST_F(ResultListTest, AGameWithoutPointsEntersTheSecondPlayersEmptyName) {
  ResetResults();
  Game.PlayerName1 = "BERT     ";
  Game.PlayerName2 = "";
  Game.Score = 0;
  Game.SecondScore = 0;
  EnterResult();
  // Equal to the tenth (0): it replaces entry 20 and stays there.
  EXPECT_EQ(ResultTable[20].name.Text(), "");
  EXPECT_EQ(ResultTable[20].date.Text(), " 5. 3.1991");
  EXPECT_EQ(ResultTable[20].score.Get(), 0);
  EXPECT_EQ(ResultTable[20].isNew, 1);
  EXPECT_EQ(NewEntries(), 1);
}

TEST_F(ResultListTest, AnEqualResultReplacesTheTenthAndStaysBelowTheOlderOnes) {
  ResetResults();
  FillList({{"P0", 500}, {"P1", 500}, {"P2", 500}, {"P3", 500}, {"P4", 500},
            {"P5", 500}, {"P6", 500}, {"P7", 500}, {"P8", 500}, {"P9", 500}});
  Game.PlayerName1 = "NEW";
  Game.Score = 500;
  EnterResult();
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7",
                                                    "P8", "NEW"}));
  EXPECT_EQ(ResultTable[20].isNew, 1);
  EXPECT_EQ(NewEntries(), 1);
}

TEST_F(ResultListTest, AResultBelowTheTenthOnlyClearsTheFlags) {
  ResetResults();
  FillList({{"A", 1000}, {"B", 900}, {"C", 800}, {"D", 700}, {"E", 600},
            {"F", 500}, {"G", 400}, {"H", 300}, {"I", 200}, {"J", 100}});
  ResultTable[13].isNew = 1;
  ResultTable[2].isNew = 1;
  Bytes expected = TableBytes();
  expected[12 * 517 + 516] = 0;  // entry 13
  expected[1 * 517 + 516] = 0;   // entry 2
  Game.PlayerName1 = "LOW";
  Game.Score = 99;
  EnterResult();
  EXPECT_EQ(TableBytes(), expected);
}

TEST_F(ResultListTest, ANewBestMovesToRankOneAsAWholeEntry) {
  ResetResults();
  FillList({{"A", 1000}, {"B", 900}, {"C", 800}, {"D", 700}, {"E", 600},
            {"F", 500}, {"G", 400}, {"H", 300}, {"I", 200}, {"J", 100}});
  // Bytes behind the texts mark each entry; they must move with it.
  for (int e = 11; e <= 20; ++e) {
    ResultTable[e].name.chars[200] = static_cast<std::uint8_t>(e);
    ResultTable[e].date.chars[100] = static_cast<std::uint8_t>(e + 100);
  }
  Game.PlayerName1 = "TOP";
  Game.Score = 5000;
  EnterResult();
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"TOP", "A", "B", "C", "D", "E", "F", "G", "H", "I"}));
  EXPECT_EQ(ResultTable[11].isNew, 1);
  EXPECT_EQ(ResultTable[11].name.chars[200], 20);  // it was entered into entry 20, over J
  for (int e = 12; e <= 20; ++e) {
    EXPECT_EQ(ResultTable[e].name.chars[200], e - 1);
    EXPECT_EQ(ResultTable[e].date.chars[100], e - 1 + 100);
  }
}

TEST_F(ResultListTest, TheHiddenListIsSortedStablyToo) {
  ResetResults();
  const std::int32_t scores[10] = {3, 1, 4, 1, 5, 9, 2, 6, 5, -3};
  for (int e = 1; e <= 10; ++e) {
    ResultTable[e].score.Set(scores[e - 1]);
    ResultTable[e].name.Assign(std::string(1, static_cast<char>('a' + e - 1)));
  }
  Game.Score = 10;
  EnterResult();
  std::string order;
  std::vector<std::int32_t> sorted;
  for (int e = 1; e <= 10; ++e) {
    order += ResultTable[e].name.Text();
    sorted.push_back(ResultTable[e].score.Get());
  }
  EXPECT_EQ(sorted, (std::vector<std::int32_t>{9, 6, 5, 5, 4, 3, 2, 1, 1, -3}));
  EXPECT_EQ(order, "fheicagbdj");  // equal scores keep their order: e before i, b before d
}

TEST_F(ResultListTest, AGameIsEnteredOnceAndOnlyWhenStarted) {
  ResetResults();
  Game.PlayerName1 = "ONCE";
  Game.Score = 300;

  // Before any game: nothing to enter.
  const Bytes before = TableBytes();
  EnterPendingResult();
  EXPECT_EQ(TableBytes(), before);

  Scores.GameResultPending = true;  // a game was set up
  EnterPendingResult();
  EXPECT_FALSE(Scores.GameResultPending);
  EXPECT_EQ(ResultTable[11].name.Text(), "ONCE");
  const Bytes entered = TableBytes();

  // A stop after the game was entered must not enter it again.
  EnterPendingResult();
  EXPECT_EQ(TableBytes(), entered);

  Scores.GameResultPending = true;
  EnterResult();  // the normal end of a game clears it as well
  EXPECT_FALSE(Scores.GameResultPending);
}

TEST_F(ResultListTest, ListShowsRanksNamesDatesAndScoresInTheirColours) {
  ResetResults();
  Game.PlayerName1 = "ANNA     ";
  Game.Score = 120;
  EnterResult();
  ScoreWindow(true);
  EXPECT_TRUE(WaitsForInput([] { ShowResultList(); }));

  // The two rules, clipped at the drawing area's right edge.
  EXPECT_EQ(AreaPixel(2, 23), Yellow);
  EXPECT_EQ(AreaPixel(200, 151), Yellow);
  EXPECT_EQ(AreaPixel(1, 23), Brown);
  EXPECT_EQ(AreaPixel(357, 23), Brown);  // the gap between the two frames
  // Title and prompt.
  EXPECT_GT(AreaCountColour(56, 7, 56 + 27 * 8, 15, Yellow), 0);
  EXPECT_GT(AreaCountColour(16, 159, 16 + 27 * 8, 167, Yellow), 0);

  // Rank 1 (y 35) is the new entry (x 0 and 356 are the window's inner frame), yellow; rank 2 (y 46) light cyan.
  EXPECT_GT(AreaCountColour(16, 31, 31, 39, Yellow), 0);        // " 1"
  EXPECT_GT(AreaCountColour(40, 31, 40 + 4 * 8, 39, Yellow), 0);  // "ANNA"
  EXPECT_GT(AreaCountColour(144, 31, 223, 39, Yellow), 0);      // the date
  EXPECT_EQ(AreaCountColour(1, 31, 355, 39, LightCyan), 0);
  // The score is right-aligned in ten characters: "       120".
  EXPECT_EQ(AreaCountColour(256, 31, 311, 39, Yellow), 0);
  EXPECT_GT(AreaCountColour(312, 31, 335, 39, Yellow), 0);
  EXPECT_GT(AreaCountColour(16, 42, 31, 50, LightCyan), 0);     // " 2"
  EXPECT_GT(AreaCountColour(328, 42, 335, 50, LightCyan), 0);   // its score 0
  EXPECT_EQ(AreaCountColour(1, 42, 327, 50, Yellow), 0);
  EXPECT_GT(AreaCountColour(16, 136, 31, 144, LightCyan), 0);   // "10" at y 140

  PushKey(' ');
  ShowResultList();
  EXPECT_EQ(Choice.LastKey, 0);
  ScoreWindow(false);
}

// Every pixel of the list: the rules, the two texts and one line per rank at
// its place, with ranks and scores right-aligned in 2 and 10 characters.
TEST_F(ResultListTest, ListScreenIsExactlyItsRulesAndTexts) {
  struct Row {
    const char* name;
    const char* date;
    std::int32_t score;
    std::uint8_t isNew;
    const char* rank;       // as it must appear
    const char* scoreText;  // as it must appear
  };
  const Row rows[] = {
      {"ANNA     ", " 5. 3.1991", 2147483647, 0, " 1", "2147483647"},
      {"BERT", "31.12.2024", 120, 1, " 2", "       120"},
      {"", "", 0, 0, " 3", "         0"},
      {"C.D. 9", " 9.10.2000", -5, 0, " 4", "        -5"},
      {"E", "x", -2147483647 - 1, 0, " 5", "-2147483648"},  // wider than 10: all of it
      {"F", "y", 7, 1, " 6", "         7"},
      {"G", "z", 8, 0, " 7", "         8"},
      {"H", "", 9, 0, " 8", "         9"},
      {"I", "", 10, 0, " 9", "        10"},
      {"J", "", 11, 0, "10", "        11"},
  };
  ResetResults();
  for (int r = 1; r <= 10; ++r) {
    ResultEntry& e = ResultTable[r + 10];
    e.name.Assign(rows[r - 1].name);
    e.date.Assign(rows[r - 1].date);
    e.score.Set(rows[r - 1].score);
    e.isNew = rows[r - 1].isNew;
  }
  ScoreWindow(true);
  ASSERT_TRUE(WaitsForInput([] { ShowResultList(); }));
  const std::vector<std::uint8_t> shown = ScreenPixels();
  ScoreWindow(false);

  // The same screen drawn from the pixel positions of the list.
  ScoreWindow(true);
  settextjustify(LeftText, CenterText);
  setcolor(Yellow);
  line(2, 23, 358, 23);
  line(2, 151, 358, 151);
  outtextxy(56, 11, "PRALLINO - High-Score Liste");
  outtextxy(16, 163, "weiter mit Tastendruck ....");
  const int ys[10] = {35, 46, 58, 70, 81, 93, 105, 116, 128, 140};
  for (int r = 0; r < 10; ++r) {
    setcolor(rows[r].isNew == 1 ? Yellow : LightCyan);
    outtextxy(16, ys[r], rows[r].rank);
    outtextxy(40, ys[r], rows[r].name);
    outtextxy(144, ys[r], rows[r].date);
    outtextxy(256, ys[r], rows[r].scoreText);
  }
  EXPECT_TRUE(ScreenPixels() == shown);
  ScoreWindow(false);
}

TEST_F(ResultListTest, QOnTheListIsTheEmergencyStop) {
  struct Case {
    std::vector<std::uint8_t> keys;
    int halt;  // -1: the list returns
  };
  const Case cases[] = {
      {{'x'}, -1}, {{'Q'}, 2}, {{'q'}, 2}, {{0, kScanPgDn}, 2},  // PgDn's scan code is 'Q'
      {{'Q', 'x'}, -1}, {{'x', 'q'}, 2}, {{0, kScanUp}, -1},
  };
  ResetResults();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "keys from " << int(c.keys[0]) << ", " << c.keys.size() << " codes");
    SavedImage = {};
    ScoreWindow(true);
    for (std::uint8_t k : c.keys) PushKey(k);
    EXPECT_EQ(HaltCode([] { ShowResultList(); }), c.halt);
    EXPECT_FALSE(KeyPressed());
    if (c.halt < 0) {
      EXPECT_EQ(Choice.LastKey, 0);
    }
  }
}

}  // namespace
}  // namespace scores
