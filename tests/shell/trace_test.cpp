// SPDX-License-Identifier: GPL-2.0-or-later
// The trace lines and the dump of the game records.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/devices/clock.h"
#include "platform/graphics/graphics_feed.h"
#include "records/flags.h"
#include "records/records.h"
#include "screen/mouse.h"
#include "shell/trace.h"
#include "support/files.h"
#include "support/json.h"
#include "support/screen_fixture.h"

namespace {

// Checks the JSON text of the game records, the trace file built from one such line per pass, and
// the way doubles are spelled in both. The tests write straight into the global records, call
// GameRecordsJson or run BeginTracePass and WriteTraceLine, then take the text apart with
// JsonMembers and JsonValue. The pass counter outlives a single test, so the fixture resets the
// trace on both sides of each one. The last test stands outside the fixture because it needs only
// AppendReal and a list of numbers.
class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadlessScreen(Adapter::EGA);
    ResetTrace();
  }
  void TearDown() override { ResetTrace(); }
};

TEST_F(TraceTest, MembersInTheirOrder) {
  const std::string json = GameRecordsJson();
  const auto top = JsonMembers(json);
  EXPECT_EQ(JsonNames(top),
            (std::vector<std::string>{"pass", "ms", "waiting", "Score", "SecondScore", "TimeLeft", "TimeMinutes",
                                      "TimeSeconds", "BallsLeft", "BallDelay", "StarsInPlay", "PointsFactor",
                                      "SpeedLevel", "FallSpeed", "CurrentStar", "StarDivider", "SpawnDivider",
                                      "SoundOn", "MouseOn", "PendingKey", "Ball", "Paddle", "Stars"}));
  EXPECT_EQ(JsonNames(JsonMembers(JsonValue(top, "Ball"))),
            (std::vector<std::string>{"exactX", "exactY", "x", "y", "lastX", "lastY", "vx", "vy", "reach", "hitX",
                                      "hitY", "stepCounter", "stepPeriod", "waiting", "firstDraw"}));
  EXPECT_EQ(JsonNames(JsonMembers(JsonValue(top, "Paddle"))),
            (std::vector<std::string>{"x", "y", "shown", "shownX", "shownY"}));
  const std::string stars = JsonValue(top, "Stars");
  ASSERT_EQ(stars.front(), '[');
  ASSERT_EQ(stars.back(), ']');
  int count = 0;
  // Walks the array object by object, starting behind the '['. A star holds no nested object, so
  // the next '}' is its end; after the last star pos rests on ']' and the loop stops. Were a '}'
  // missing, npos + 1 would wrap to 0, where '[' ends the loop too.
  for (std::size_t pos = 1; pos < stars.size() && stars[pos] == '{'; ++count) {
    EXPECT_EQ(JsonNames(JsonMembers(stars, pos)),
              (std::vector<std::string>{"active", "left", "top", "right", "bottom", "exactTop", "drawnLeft",
                                        "drawnTop"}));
    pos = stars.find('}', pos) + 1;
    if (stars[pos] == ',') ++pos;
  }
  EXPECT_EQ(count, 10);
}

TEST_F(TraceTest, RealsReadBackExactlyBooleansAreWords) {
  // The sum is 0.30000000000000004, not 0.3, so a writer that rounds to fewer than 17 digits fails
  // the exact comparison below.
  Ball.exactX = 0.1 + 0.2;
  Ball.vy = -1.0 / 1.2;
  Ball.vx = -3.6;
  Ball.exactY = 1e-4;
  // JSON has no word for NaN, so null is expected in its place.
  Game.SpeedLevel = std::nan("");
  Game.FallSpeed = 58 / 50.0 / 7.0;
  Game.PointsFactor = 0.42;
  Stars[10].exactTop = 65.0 + 1.16 * 3;
  Ball.waiting = true;
  Shell.SoundOn = true;
  Game.Score = 2147483000;
  Shell.PendingKey = 200;
  const auto top = JsonMembers(GameRecordsJson());
  const auto ball = JsonMembers(JsonValue(top, "Ball"));
  EXPECT_EQ(std::strtod(JsonValue(ball, "exactX").c_str(), nullptr), 0.1 + 0.2);
  EXPECT_EQ(std::strtod(JsonValue(ball, "vy").c_str(), nullptr), -1.0 / 1.2);
  EXPECT_EQ(JsonValue(ball, "vx"), "-3.6");
  // The shorter spelling wins: 1e-04 has five characters, 0.0001 has six. For 0.42 the fixed form
  // is the shorter one.
  EXPECT_EQ(JsonValue(ball, "exactY"), "1e-04");
  EXPECT_EQ(JsonValue(top, "SpeedLevel"), "null");
  EXPECT_EQ(std::strtod(JsonValue(top, "FallSpeed").c_str(), nullptr), 58 / 50.0 / 7.0);
  EXPECT_EQ(JsonValue(top, "PointsFactor"), "0.42");
  EXPECT_EQ(JsonValue(top, "SoundOn"), "true");
  EXPECT_EQ(JsonValue(top, "MouseOn"), "false");
  EXPECT_EQ(JsonValue(ball, "waiting"), "true");
  EXPECT_EQ(JsonValue(top, "Score"), "2147483000");
  EXPECT_EQ(JsonValue(top, "PendingKey"), "200");
  const std::string stars = JsonValue(top, "Stars");
  // The last '{' opens the last star, which must be the Stars[10] set above. Its active flag is
  // expected as the number 0, unlike the true and false of the other flags.
  const auto last = JsonMembers(stars, stars.rfind('{'));
  EXPECT_EQ(std::strtod(JsonValue(last, "exactTop").c_str(), nullptr), 65.0 + 1.16 * 3);
  EXPECT_EQ(JsonValue(last, "active"), "0");
}

TEST_F(TraceTest, OneLinePerPassWithTheWaitingOfItsStart) {
  TempFolder folder;
  const std::string path = folder.File("trace.jsonl");
  OpenTrace(path);
  // Pass 1: the ball is started during the pass.
  Ball.waiting = true;
  BeginTracePass();
  // Changed between the start of the pass and its line, so the two waiting members must differ:
  // the top one keeps the true seen by BeginTracePass, the one inside Ball shows the false of the
  // moment of writing.
  Ball.waiting = false;
  WriteTraceLine();
  // Pass 2, 1234 ms later.
  Delay(1234);
  BeginTracePass();
  WriteTraceLine();
  CloseTrace();

  const auto lines = TextLines(ReadFile(path));
  ASSERT_EQ(lines.size(), 2u);
  const auto first = JsonMembers(lines[0]);
  EXPECT_EQ(JsonValue(first, "pass"), "1");
  EXPECT_EQ(JsonValue(first, "waiting"), "true");
  EXPECT_EQ(JsonValue(JsonMembers(JsonValue(first, "Ball")), "waiting"), "false");
  const auto second = JsonMembers(lines[1]);
  EXPECT_EQ(JsonValue(second, "pass"), "2");
  EXPECT_EQ(JsonValue(second, "waiting"), "false");
  const long ms0 = std::strtol(JsonValue(first, "ms").c_str(), nullptr, 10);
  const long ms1 = std::strtol(JsonValue(second, "ms").c_str(), nullptr, 10);
  EXPECT_EQ(ms1 - ms0, 1234);
  // Nothing delays after the second line, so the clock must still read the ms written there,
  // rounded to a whole number.
  EXPECT_EQ(ms1, std::lround(RunMilliseconds()));
}

TEST_F(TraceTest, ResetStartsCountingAgainAndNoFileMeansNoLines) {
  BeginTracePass();
  BeginTracePass();
  WriteTraceLine();  // no file open: nothing happens
  // Passes are counted even while no trace file is open.
  EXPECT_EQ(JsonValue(JsonMembers(GameRecordsJson()), "pass"), "2");
  ResetTrace();
  EXPECT_EQ(JsonValue(JsonMembers(GameRecordsJson()), "pass"), "0");
  // Before the first pass the dump shows the ball as it is.
  Ball.waiting = true;
  EXPECT_EQ(JsonValue(JsonMembers(GameRecordsJson()), "waiting"), "true");
}

}  // namespace

// The trace's form must be exactly what std::to_chars gives, over the game's own
// values, random doubles of every magnitude (mostly 16 or 17 digits), and short
// digits at every power of ten and whole numbers past 2^53, where the choice
// between fixed and scientific is made on the length.
TEST(TraceReals, MatchTheLibrarysShortestForm) {
  // Picked by hand: both zeros, the smallest and largest doubles, and neighbours of the switch
  // between the two forms. For instance 100 stays fixed, while 1e5 becomes 1e+05, one character
  // shorter than 100000.
  std::vector<double> values = {0.0,   -0.0,   1.0,    -3.6,   0.42,  0.1 + 0.2, 1e20,  1e21,
                                1e-5,  1e-4,   123456789012345678.0,  5e-324,   1.7976931348623157e308,
                                65.0 + 1.16 * 3, 58 / 50.0 / 7.0,     100.0,    1e15,  1234.5e-10,
                                1e5,   -1e-4,  1e16,   1e22,   1e23,  2.5e-5,    0.001, 123456.0};
  // A fixed seed gives the same values in every run, so a failure can be repeated.
  std::uint64_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    double v;
    const std::uint64_t bits = state;
    // Taking the random bits as a double spreads the values over all exponents; infinities and
    // NaNs also turn up and are dropped next.
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
    // The top 24 bits divided by 1024 give exact fractions from 0 to just under 16384, the
    // ordinary sizes that random bit patterns rarely hit.
    values.push_back(static_cast<double>(static_cast<std::int64_t>(state >> 40)) / 1024.0);
  }
  for (int exponent = -325; exponent <= 308; ++exponent) {
    for (const char* digits : {"1", "12", "125", "1234567", "123456789012", "9999999999999999", "5"}) {
      const std::string text = std::string(digits) + "e" + std::to_string(exponent);
      const double v = std::strtod(text.c_str(), nullptr);
      // 12e308 overflows to infinity and is left out, while 1e-325 underflows to 0 and stays. The
      // neighbour towards zero usually needs many digits where v needs few.
      if (std::isfinite(v)) values.insert(values.end(), {v, -v, std::nextafter(v, 0.0)});
    }
  }
  // From the smallest subnormal up to the largest power of two. Below a normal power of two the
  // doubles lie closer together than above it, an edge case for finding the shortest digits.
  for (int power = -1074; power <= 1023; ++power) values.push_back(std::ldexp(1.0, power));
  // Past 2^53 only even whole numbers are doubles, so 2^53 + 1 rounds to 2^53 in the cast. The
  // shifts then carry these values exactly up to about 2^73.
  for (std::uint64_t whole = (1ULL << 53) - 3; whole < (1ULL << 53) + 3; ++whole) {
    for (int shift = 0; shift <= 20; ++shift) values.push_back(std::ldexp(static_cast<double>(whole), shift));
  }
  for (double v : values) {
    char buffer[64];
    // The shortest form takes at most 24 characters, so 64 are enough. No terminating zero is
    // written, which is why the text is cut at result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    std::string ours;
    AppendReal(ours, v);
    ASSERT_EQ(ours, std::string(buffer, result.ptr)) << v;
  }
}
