// SPDX-License-Identifier: GPL-2.0-or-later
// End-to-end runs of the program through scripts: the whole flow as a player meets it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/files.h"
#include "support/json.h"
#include "support/run_program.h"

namespace {

const std::vector<std::string> kHeadlessEga = {"--headless", "--adapter", "ega", "--clock", "1991-03-05 14:30:00.00"};

std::vector<std::string> With(std::vector<std::string> base, const std::vector<std::string>& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// The score of entry (1 to 20) in the bytes of PRALLINO.RES.
std::int32_t ScoreOf(const std::string& res, int entry) {
  return static_cast<std::int32_t>(LittleEndian32(res, static_cast<std::size_t>(entry - 1) * 517 + 512));
}

TEST(Flow, TitleShotHasTheAdaptersSizeAndPalette) {
  for (const auto& [adapter, height] : std::vector<std::pair<std::string, std::uint32_t>>{
           {"ega", 350}, {"vga", 480}, {"cga", 200}}) {
    RunFolder folder;
    const ProgramRun run =
        RunPrallino(folder, {"--headless", "--adapter", adapter}, "wait 100\nshot title.png\n");
    EXPECT_EQ(run.exitCode, 3) << adapter << run.err;
    EXPECT_NE(run.err.find("script ended"), std::string::npos);
    const std::string png = folder.Read("title.png");
    ASSERT_GT(png.size(), 33u) << adapter;
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(BigEndian32(png, 16), 640u);
    EXPECT_EQ(BigEndian32(png, 20), height);
    const std::size_t plte = png.find("PLTE");
    ASSERT_NE(plte, std::string::npos);
    EXPECT_EQ(png.substr(plte + 4 + 3, 3), std::string("\x00\x00\xAA", 3));      // 1 blue
    EXPECT_EQ(png.substr(plte + 4 + 3 * 14, 3), std::string("\xFF\xFF\x55", 3));  // 14 yellow
  }
}

TEST(Flow, QOnTheTitleIsTheEmergencyStop) {
  RunFolder folder;
  const ProgramRun run = RunPrallino(folder, kHeadlessEga, "wait 100\nkey Q\n");
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.out.find("User NOT-AUS"), std::string::npos) << run.out;
  // Nothing was loaded, so nothing is written.
  EXPECT_TRUE(folder.Read("PRALLINO.RES").empty());
}

TEST(Flow, AGameOfAMinuteThenSpaceAndBackToDos) {
  RunFolder folder;
  // With the mouse on, a left click starts a resting ball and does nothing in play,
  // so clicking every half second keeps the game going for the minute; the slow
  // speed keeps the balls from running out in it.
  const ProgramRun run =
      RunScenario(folder, With(kHeadlessEga, {"--trace", "trace.jsonl"}), "program/scripts/minute_game.txt");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ(run.out.find("NOT-AUS"), std::string::npos);

  const std::vector<std::string> trace = TextLines(folder.Read("trace.jsonl"));
  ASSERT_GT(trace.size(), 11000u);
  EXPECT_EQ(JsonNumber(trace.front(), "pass"), 1);
  EXPECT_EQ(JsonNumber(trace.front(), "TimeLeft"), 600);
  const std::string& last = trace.back();
  const long timeLeft = JsonNumber(last, "TimeLeft");
  EXPECT_GE(timeLeft, 538);
  EXPECT_LE(timeLeft, 590);
  EXPECT_GT(JsonNumber(last, "Score"), 0);
  // The ball moved: its position differs between passes a second apart.
  EXPECT_NE(JsonAt(trace[200], "Ball"), JsonAt(trace[400], "Ball"));

  const std::string res = folder.Read("PRALLINO.RES");
  ASSERT_EQ(res.size(), 10340u);
  EXPECT_EQ(res[10 * 517 + 1], 'H');  // entry 11, the name "Hans"
  EXPECT_EQ(res[10 * 517 + 516], 1);  // highlighted
  EXPECT_EQ(ScoreOf(res, 11), JsonNumber(last, "Score"));
  EXPECT_FALSE(folder.Read("field.png").empty());
  EXPECT_NE(folder.Read("play.json").find("\"Stars\""), std::string::npos);
}

TEST(Flow, TwoGamesThenTheNextRunHighlightsTheLastOne) {
  RunFolder folder;
  const ProgramRun first =
      RunScenario(folder, With(kHeadlessEga, {"--trace", "t.jsonl"}), "program/scripts/two_games.txt");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::string res = folder.Read("PRALLINO.RES");
  ASSERT_EQ(res.size(), 10340u);
  int highlighted = 0;
  for (int e = 11; e <= 20; ++e) highlighted += res[static_cast<std::size_t>(e - 1) * 517 + 516];
  EXPECT_EQ(highlighted, 1);
  const long lastScore = JsonNumber(TextLines(folder.Read("t.jsonl")).back(), "Score");

  const ProgramRun second = RunScenario(folder, kHeadlessEga, "program/scripts/list_again.txt");
  EXPECT_EQ(second.exitCode, 2) << second.err;
  const std::string after = folder.Read("PRALLINO.RES");
  for (int e = 11; e <= 20; ++e) {
    if (after[static_cast<std::size_t>(e - 1) * 517 + 516] == 1) {
      EXPECT_EQ(ScoreOf(after, e), lastScore);
    }
  }
  EXPECT_FALSE(folder.Read("list.png").empty());
}

TEST(Flow, AMouseGameStartedWithALeftClickAndEndedWithARightClick) {
  RunFolder folder;
  const ProgramRun run =
      RunScenario(folder, With(kHeadlessEga, {"--trace", "m.jsonl"}), "program/scripts/mouse_game.txt");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string moved = folder.Read("moved.json");
  EXPECT_NE(moved.find("\"MouseOn\":true"), std::string::npos);
  // The pointer went 60 left and 40 up from where the driver reset put it (320, 175).
  EXPECT_EQ(JsonNumber(moved, "Paddle.x"), 260);
  EXPECT_EQ(JsonNumber(moved, "Paddle.y"), 135);
  const std::vector<std::string> trace = TextLines(folder.Read("m.jsonl"));
  ASSERT_FALSE(trace.empty());
  EXPECT_NE(trace.back().find("\"waiting\":false"), std::string::npos);
}

TEST(Flow, ABadOptionOrScriptLineEndsWith64) {
  RunFolder folder;
  EXPECT_EQ(RunPrallino(folder, {"--headless", "--adapter", "herc"}, "").exitCode, 64);
  const ProgramRun bad = RunPrallino(folder, {"--headless"}, "wait 10\njump 3\n");
  EXPECT_EQ(bad.exitCode, 64);
  EXPECT_NE(bad.err.find("script.txt"), std::string::npos);
  EXPECT_NE(bad.err.find('2'), std::string::npos);
}

}  // namespace

namespace {

TEST(FlowWindow, AClickThatIsNeverReadStillLetsTheScriptEnd) {
  RunFolder folder;
  const ProgramRun run = RunPrallino(folder, {"--headless"}, "wait 100\nmouse click left\n");
  EXPECT_EQ(run.exitCode, 3) << run.err;
}

}  // namespace

namespace {

TEST(FlowEnds, ASmallHeapEndsInTheOutOfMemoryScreenAfterTheSweep) {
  RunFolder folder;
  // The question box is the first window; 20000 bytes less the 16000 reserve cannot hold it.
  const ProgramRun run = RunPrallino(folder, With(kHeadlessEga, {"--heap-limit", "20000", "--sound-log", "snd.txt"}),
                                     "wait 100\nkey SPACE\nwait 5000\n");
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out.rfind("\nFehler beim Öffnen eines Fensters !!!\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("Kaufen Sie sich mehr Arbeitsspeicher.\n\nProgramm abgebrochen ....\n"), std::string::npos);

  const std::vector<std::string> sound = TextLines(folder.Read("snd.txt"));
  std::vector<long> sweep;
  for (const std::string& line : sound) {
    const std::size_t on = line.find(" on ");
    if (on != std::string::npos) sweep.push_back(std::stol(line.substr(on + 4)));
  }
  // 800 to 2000 Hz in steps of 1, then the tone of the screen.
  ASSERT_EQ(sweep.size(), 1202u);
  EXPECT_EQ(sweep.front(), 800);
  EXPECT_EQ(sweep[1200], 2000);
  EXPECT_EQ(sweep.back(), 1000);
  EXPECT_NE(sound.back().find(" off"), std::string::npos);
}

}  // namespace
