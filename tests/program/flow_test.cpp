// End-to-end runs of the program through scripts: the whole flow as a player meets it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

const std::vector<std::string> kHeadlessEga = {"--headless", "--adapter", "ega", "--clock", "1991-03-05 14:30:00.00"};

std::vector<std::string> With(std::vector<std::string> base, const std::vector<std::string>& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

std::uint32_t Be32(const std::string& s, std::size_t at) {
  return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

// The number after "key": in a JSON line.
long Member(const std::string& line, const std::string& key) {
  const std::string needle = "\"" + key + "\":";
  const std::size_t at = line.find(needle);
  if (at == std::string::npos) return -99999;
  return std::stol(line.substr(at + needle.size()));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Title, any key, both questions answered no, the name, the read error of a first run
// (or nothing when a file exists), the first list, and the speed menu's first line.
std::string OpeningScript(bool fileExists) {
  std::string s =
      "wait 200\n"
      "key SPACE\n"
      "wait 50\n"
      "key RET\n"
      "wait 50\n"
      "key RET\n"
      "wait 50\n"
      "type Hans\n"
      "key RET\n"
      "wait 50\n";
  if (!fileExists) s += "key SPACE\nwait 50\n";  // the read error
  s += "key SPACE\n"                              // the list
       "wait 50\n"
       "key RET\n"                                // ball speed 100 %
       "wait 50\n";
  return s;
}

int32_t ScoreOf(const std::string& res, int entry) {
  const std::size_t at = static_cast<std::size_t>(entry - 1) * 517 + 512;
  return static_cast<int32_t>(std::uint32_t(std::uint8_t(res[at])) | (std::uint32_t(std::uint8_t(res[at + 1])) << 8) |
                              (std::uint32_t(std::uint8_t(res[at + 2])) << 16) |
                              (std::uint32_t(std::uint8_t(res[at + 3])) << 24));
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
    EXPECT_EQ(Be32(png, 16), 640u);
    EXPECT_EQ(Be32(png, 20), height);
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
  std::string script =
      "wait 200\n"
      "key SPACE\n"
      "wait 50\n"
      "key j\n"
      "wait 50\n"
      "key RET\n"
      "wait 50\n"
      "type Hans\n"
      "key RET\n"
      "wait 50\n"
      "key SPACE\n"
      "wait 50\n"
      "key SPACE\n"
      "wait 50\n"
      "key DOWN DOWN DOWN DOWN DOWN DOWN RET\n"  // "  2 %": two stars, a slow ball
      "wait 50\n"
      "shot field.png\n"
      "key RET\n";
  for (int i = 0; i < 120; ++i) script += "wait 500\nmouse click left\n";
  script +=
      "shot play.png\n"
      "dump play.json\n"
      "wait 5\n"
      "key SPACE\n"
      "wait 50\n"
      "key j\n"
      "wait 50\n"
      "key SPACE\n";
  const ProgramRun run = RunPrallino(folder, With(kHeadlessEga, {"--trace", "trace.jsonl"}), script);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ(run.out.find("NOT-AUS"), std::string::npos);

  const std::vector<std::string> trace = Lines(folder.Read("trace.jsonl"));
  ASSERT_GT(trace.size(), 11000u);
  EXPECT_EQ(Member(trace.front(), "pass"), 1);
  EXPECT_EQ(Member(trace.front(), "TimeLeft"), 600);
  const std::string& last = trace.back();
  const long timeLeft = Member(last, "TimeLeft");
  EXPECT_GE(timeLeft, 538);
  EXPECT_LE(timeLeft, 590);
  EXPECT_GT(Member(last, "Score"), 0);
  // The ball moved: its position differs between passes a second apart.
  EXPECT_NE(trace[200].substr(trace[200].find("\"Ball\"")), trace[400].substr(trace[400].find("\"Ball\"")));

  const std::string res = folder.Read("PRALLINO.RES");
  ASSERT_EQ(res.size(), 10340u);
  EXPECT_EQ(res[10 * 517 + 1], 'H');  // entry 11, the name "Hans"
  EXPECT_EQ(res[10 * 517 + 516], 1);  // highlighted
  EXPECT_EQ(ScoreOf(res, 11), Member(last, "Score"));
  EXPECT_FALSE(folder.Read("field.png").empty());
  EXPECT_NE(folder.Read("play.json").find("\"Stars\""), std::string::npos);
}

TEST(Flow, TwoGamesThenTheNextRunHighlightsTheLastOne) {
  RunFolder folder;
  const std::string script = OpeningScript(false) +
                             "key RET\n"
                             "wait 20000\n"
                             "key SPACE\n"
                             "wait 50\n"
                             "key n\n"  // not back to DOS
                             "wait 50\n"
                             "key j\n"  // a new game
                             "wait 50\n"
                             "key SPACE\n"  // the list of the first game
                             "wait 50\n"
                             "key DOWN DOWN DOWN DOWN DOWN DOWN DOWN RET\n"  // "  1 %": no stars
                             "wait 50\n"
                             "key RET\n"
                             "wait 3000\n"
                             "key SPACE\n"
                             "wait 50\n"
                             "key j\n"
                             "wait 50\n"
                             "key SPACE\n";
  const ProgramRun first = RunPrallino(folder, With(kHeadlessEga, {"--trace", "t.jsonl"}), script);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::string res = folder.Read("PRALLINO.RES");
  ASSERT_EQ(res.size(), 10340u);
  int highlighted = 0;
  for (int e = 11; e <= 20; ++e) highlighted += res[static_cast<std::size_t>(e - 1) * 517 + 516];
  EXPECT_EQ(highlighted, 1);
  const long lastScore = Member(Lines(folder.Read("t.jsonl")).back(), "Score");

  const ProgramRun second = RunPrallino(folder, kHeadlessEga,
                                        "wait 200\nkey SPACE\nwait 50\nkey RET\nwait 50\nkey RET\nwait 50\n"
                                        "type Hans\nkey RET\nwait 50\nshot list.png\nkey Q\n");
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
  const std::string script =
      "wait 200\n"
      "key SPACE\n"
      "wait 50\n"
      "key j\n"  // a mouse
      "wait 50\n"
      "key RET\n"
      "wait 50\n"
      "type Maus\n"
      "key RET\n"
      "wait 50\n"
      "key SPACE\n"
      "wait 50\n"
      "key SPACE\n"
      "wait 50\n"
      "mouse click left\n"  // the speed menu's first line
      "wait 50\n"
      "mouse move -60 0\n"
      "wait 50\n"
      "mouse move 0 -40\n"
      "wait 50\n"
      "dump moved.json\n"
      "mouse click left\n"  // the ball starts
      "wait 5000\n"
      "mouse move 30 30\n"
      "wait 2000\n"
      "mouse click left\n"  // a lost ball starts again; in play the left button does nothing
      "wait 5\n"
      "mouse click right\n"  // the end-of-game questions
      "wait 50\n"
      "key j\n"
      "wait 50\n"
      "key SPACE\n";
  const ProgramRun run = RunPrallino(folder, With(kHeadlessEga, {"--trace", "m.jsonl"}), script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string moved = folder.Read("moved.json");
  EXPECT_NE(moved.find("\"MouseOn\":true"), std::string::npos);
  // The pointer went 60 left and 40 up from where the driver reset put it (320, 175).
  const std::string paddle = moved.substr(moved.find("\"Paddle\""));
  EXPECT_EQ(Member(paddle, "x"), 260);
  EXPECT_EQ(Member(paddle, "y"), 135);
  const std::vector<std::string> trace = Lines(folder.Read("m.jsonl"));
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

  const std::vector<std::string> sound = Lines(folder.Read("snd.txt"));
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
