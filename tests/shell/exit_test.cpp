// SPDX-License-Identifier: GPL-2.0-or-later
// The ends of the program: the text screens by exit code, the emergency stop's
// save rules and the out-of-memory path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/name_entry.h"
#include "platform/devices/clock.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/runtime/heap.h"
#include "platform/runtime/heap_feed.h"
#include "platform/runtime/text_output_feed.h"
#include "records/flags.h"
#include "records/records.h"
#include "records/stop.h"
#include "scores/result_list.h"
#include "scores/results.h"
#include "screen/windows.h"
#include "shell/exit.h"
#include "support/files.h"
#include "support/halt_code.h"
#include "support/screen_fixture.h"

namespace {

// Halts the program inside the test and checks what its exit procedure leaves behind: the text
// shown, the time waited and the results file. SetUp opens the headless screen and collects all
// text in out_, which OutLines splits for comparison. HaltWith installs the exit procedure before
// each halt, because a halt uses it up. The temporary current directory keeps PRALLINO.RES of one
// test away from the next.
class ExitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadlessScreen(Adapter::EGA);
    SetTextSink([this](std::string_view text) { out_ += text; });
  }
  void TearDown() override {
    // The text sink holds a pointer to this fixture, so it must be gone before the fixture is.
    ResetTextOutput();
    System.ExitProc = nullptr;
  }

  // Halts with code through the installed exit procedure; returns the code halted with.
  int HaltWith(int code) {
    InstallExitHandlers();
    return HaltCode([code] { Halt(code); });
  }

  std::vector<std::string> OutLines() const {
    std::vector<std::string> lines;
    std::string current;
    for (char c : out_) {
      // Carriage returns are dropped, so CR LF ends one line, and empty lines are kept because the
      // screens contain them. A last line without an end is added after the loop.
      if (c == '\n') {
        lines.push_back(current);
        current.clear();
      } else if (c != '\r') {
        current += c;
      }
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
  }

  std::string out_;
  TempFolder folder_{true};  // the current directory while the test runs
};

TEST_F(ExitTest, EachCodeShowsItsScreen) {
  struct Case {
    int code;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {2, {"User NOT-AUS"}},
      {1,
       {"", "Fehler beim Öffnen eines Fensters !!!", "", "Sie haben entweder:", "",
        "   -  nicht genügend Speicher in Ihrem Rechner,",
        "   -  zu viele residente Programme im Hintergrund laufen,",
        "   -  oder der Heap wurde zu stark fragmentiert.", "", "Kaufen Sie sich mehr Arbeitsspeicher.", "",
        "Programm abgebrochen ...."}},
      {255,
       {"", "Dieses Programm hat nicht plausible Daten gefunden !",
        "Falls  ein  Drucker  an  diesem   Rechner  installiert  ist, ",
        "machen Sie einen Ausdruck von diesem Bildschirm durch drücken von",
        "(Schift-PrtSc) , anderenfalls  notieren  Sie  bitte  Datum/Uhrzeit , Art des",
        "Fehlers , PC Nummer  und informieren Sie den Autor.",
        "Danach können Sie das Programm neu starten durch Eingabe von PRALLINO <CR>.", ""}},
  };
  for (const Case& c : cases) {
    out_.clear();
    System.ExitProc = nullptr;
    // The halt of the case before closed the graphics, so each case opens them again and then sets
    // the text sink, in the order of SetUp.
    StartHeadlessScreen(Adapter::EGA);
    SetTextSink([this](std::string_view text) { out_ += text; });
    const double before = RunMilliseconds();
    EXPECT_EQ(HaltWith(c.code), c.code);
    EXPECT_EQ(OutLines(), c.lines) << "exit code " << c.code;
    EXPECT_FALSE(GraphicsOpen());
    // The emergency stop neither sounds nor waits; the other screens hold their tone 2 s.
    const double waited = RunMilliseconds() - before;
    if (c.code == 2) {
      EXPECT_LT(waited, 1.0);
    } else {
      EXPECT_GE(waited, 2000.0);
    }
  }
}

TEST_F(ExitTest, TheExitProcedureRunsOnceAndTheChainGoesOn) {
  static int earlier = 0;
  // The static is initialized only once per process, so it is cleared here in case the test is
  // repeated.
  earlier = 0;
  // Set before HaltWith installs its own procedure, which must remember this one and pass control
  // on to it.
  System.ExitProc = [] { ++earlier; };
  EXPECT_EQ(HaltWith(2), 2);
  EXPECT_EQ(earlier, 1);
  EXPECT_EQ(System.ExitProc, nullptr);
}

TEST_F(ExitTest, EmergencyStopBeforeTheTableWasLoadedWritesNothing) {
  Game.Score = 500;
  // A finished game with points is waiting, so only the table that was not loaded holds the save
  // back. Writing it would replace stored results with an empty table.
  Scores.GameResultPending = true;
  EXPECT_EQ(HaltWith(2), 2);
  EXPECT_FALSE(std::filesystem::exists("PRALLINO.RES"));
}

TEST_F(ExitTest, EmergencyStopEntersTheGameOnceAndSaves) {
  ResetResults();
  Game.PlayerName1 = "Hans     ";
  Game.Score = 120;
  EnterResult();  // the game was finished and entered already
  // The points are there again, so only GameResultPending can keep them from being entered twice.
  Game.Score = 120;
  Scores.GameResultPending = false;
  EXPECT_EQ(HaltWith(2), 2);
  std::ifstream in("PRALLINO.RES", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 20 records of 517 bytes.
  ASSERT_EQ(bytes.size(), 10340u);
  // The low byte of the score is at offset 512 of its record: 10 * 517 + 512 = 5682.
  EXPECT_EQ(static_cast<unsigned char>(bytes[10 * 517 + 512]), 120);
  EXPECT_EQ(bytes[11 * 517 + 512], 0);  // not entered a second time

  // A game in progress is entered: the graphics screen starts again, the table stays.
  out_.clear();
  // Copies are put back after the new start, so that the loaded table with its 120 points survives
  // it.
  const ResultTableType table = ResultTable;
  const ScoreState scores = Scores;
  StartHeadlessScreen(Adapter::EGA);
  ResultTable = table;
  Scores = scores;
  SetTextSink([this](std::string_view text) { out_ += text; });
  Game.Score = 300;
  Scores.GameResultPending = true;
  EXPECT_EQ(HaltWith(2), 2);
  std::ifstream again("PRALLINO.RES", std::ios::binary);
  std::string after((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  // 300 is 1 * 256 + 44, stored low byte first: 44, then 1. It beats the 120 and takes over record
  // 10.
  EXPECT_EQ(static_cast<unsigned char>(after[10 * 517 + 512]), 300 % 256);
  EXPECT_EQ(static_cast<unsigned char>(after[10 * 517 + 513]), 1);
}

TEST_F(ExitTest, AFailedEmergencySaveIsReportedBeforeUserNotAus) {
  ResetResults();
  {
    std::ofstream old("PRALLINO.RES", std::ios::binary);
    old << std::string(10340, '\0');
  }
  // The block above has closed the file by now. The later save has to open it for writing, which
  // the read-only mode refuses.
  chmod("PRALLINO.RES", 0444);
  // No game is pending here; a loaded table is enough for the stop to try a save. Its failure does
  // not change the exit code.
  EXPECT_EQ(HaltWith(2), 2);
  EXPECT_EQ(OutLines(), (std::vector<std::string>{"Fehler beim Speichern von PRALLINO.RES", "User NOT-AUS"}));
}

TEST_F(ExitTest, AnExhaustedHeapSweepsAndEndsWithTheOutOfMemoryScreen) {
  SetHeapSize(20000);
  // The question window needs 25 * 4 * 60 = 6000 bytes for its image. The heap of 20000 would do,
  // but with 16000 in reserve only 4000 are left.
  SetHeapReserve(16000);
  // No heap error handler is set by hand here; the installed handlers must lead the failed request
  // to exit code 1.
  InstallExitHandlers();
  EXPECT_EQ(HaltCode([] { QuestionWindow(true); }), 1);
  EXPECT_TRUE(Shell.OutOfMemoryFlag);
  const std::vector<std::string> lines = OutLines();
  // Stops the test before lines[1] is read from a list that is too short.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Fehler beim Öffnen eines Fensters !!!");
  EXPECT_EQ(lines.back(), "Programm abgebrochen ....");
}

}  // namespace
