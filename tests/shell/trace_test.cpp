// The trace lines and the dump of the game records.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "platform/services/clock.h"
#include "shell/trace.h"

namespace {

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartCleanGame(Adapter::EGA);
    ResetTrace();
  }
  void TearDown() override { ResetTrace(); }
};

// The names of the members of the object that starts at text[pos] ('{'), in order,
// with the text of each value.
struct Member {
  std::string name, value;
};

std::size_t SkipValue(const std::string& text, std::size_t pos) {
  int depth = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') {
      if (depth == 0) return pos;
      --depth;
    }
    if (c == ',' && depth == 0) return pos;
  }
  return pos;
}

std::vector<Member> Members(const std::string& text, std::size_t pos = 0) {
  std::vector<Member> members;
  EXPECT_EQ(text.at(pos), '{');
  ++pos;
  while (pos < text.size() && text[pos] != '}') {
    EXPECT_EQ(text[pos], '"');
    const std::size_t end = text.find('"', pos + 1);
    Member m;
    m.name = text.substr(pos + 1, end - pos - 1);
    EXPECT_EQ(text.at(end + 1), ':');
    const std::size_t valueEnd = SkipValue(text, end + 2);
    m.value = text.substr(end + 2, valueEnd - end - 2);
    members.push_back(m);
    pos = valueEnd;
    if (text[pos] == ',') ++pos;
  }
  return members;
}

std::vector<std::string> Names(const std::vector<Member>& members) {
  std::vector<std::string> names;
  for (const Member& m : members) names.push_back(m.name);
  return names;
}

std::string Value(const std::vector<Member>& members, const std::string& name) {
  for (const Member& m : members)
    if (m.name == name) return m.value;
  ADD_FAILURE() << "no member " << name;
  return {};
}

TEST_F(TraceTest, MembersInTheirOrder) {
  const std::string json = GameRecordsJson();
  const auto top = Members(json);
  EXPECT_EQ(Names(top),
            (std::vector<std::string>{"pass", "ms", "waiting", "Score", "SecondScore", "TimeLeft", "TimeMinutes",
                                      "TimeSeconds", "BallsLeft", "BallDelay", "StarsInPlay", "PointsFactor",
                                      "SpeedLevel", "FallSpeed", "CurrentStar", "StarDivider", "SpawnDivider",
                                      "SoundOn", "MouseOn", "PendingKey", "Ball", "Paddle", "Stars"}));
  EXPECT_EQ(Names(Members(Value(top, "Ball"))),
            (std::vector<std::string>{"exactX", "exactY", "x", "y", "lastX", "lastY", "vx", "vy", "reach", "hitX",
                                      "hitY", "stepCounter", "stepPeriod", "waiting", "firstDraw"}));
  EXPECT_EQ(Names(Members(Value(top, "Paddle"))),
            (std::vector<std::string>{"x", "y", "shown", "shownX", "shownY"}));
  const std::string stars = Value(top, "Stars");
  ASSERT_EQ(stars.front(), '[');
  ASSERT_EQ(stars.back(), ']');
  int count = 0;
  for (std::size_t pos = 1; pos < stars.size() && stars[pos] == '{'; ++count) {
    EXPECT_EQ(Names(Members(stars, pos)),
              (std::vector<std::string>{"active", "left", "top", "right", "bottom", "exactTop", "drawnLeft",
                                        "drawnTop"}));
    pos = stars.find('}', pos) + 1;
    if (stars[pos] == ',') ++pos;
  }
  EXPECT_EQ(count, 10);
}

TEST_F(TraceTest, RealsReadBackExactlyBooleansAreWords) {
  Ball.exactX = 0.1 + 0.2;
  Ball.vy = -1.0 / 1.2;
  Ball.vx = -3.6;
  FallSpeed = 58 / 50.0 / 7.0;
  PointsFactor = 0.42;
  Stars[10].exactTop = 65.0 + 1.16 * 3;
  Ball.waiting = true;
  SoundOn = true;
  Score = 2147483000;
  PendingKey = 200;
  const auto top = Members(GameRecordsJson());
  const auto ball = Members(Value(top, "Ball"));
  EXPECT_EQ(std::strtod(Value(ball, "exactX").c_str(), nullptr), 0.1 + 0.2);
  EXPECT_EQ(std::strtod(Value(ball, "vy").c_str(), nullptr), -1.0 / 1.2);
  EXPECT_EQ(Value(ball, "vx"), "-3.6");
  EXPECT_EQ(std::strtod(Value(top, "FallSpeed").c_str(), nullptr), 58 / 50.0 / 7.0);
  EXPECT_EQ(Value(top, "PointsFactor"), "0.42");
  EXPECT_EQ(Value(top, "SoundOn"), "true");
  EXPECT_EQ(Value(top, "MouseOn"), "false");
  EXPECT_EQ(Value(ball, "waiting"), "true");
  EXPECT_EQ(Value(top, "Score"), "2147483000");
  EXPECT_EQ(Value(top, "PendingKey"), "200");
  const std::string stars = Value(top, "Stars");
  const auto last = Members(stars, stars.rfind('{'));
  EXPECT_EQ(std::strtod(Value(last, "exactTop").c_str(), nullptr), 65.0 + 1.16 * 3);
  EXPECT_EQ(Value(last, "active"), "0");
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(TraceTest, OneLinePerPassWithTheWaitingOfItsStart) {
  const std::string path = ::testing::TempDir() + "game_trace." + std::to_string(getpid()) + ".jsonl";
  OpenTrace(path);
  // Pass 1: the ball is started during the pass.
  Ball.waiting = true;
  BeginTracePass();
  Ball.waiting = false;
  WriteTraceLine();
  // Pass 2, 1234 ms later.
  Delay(1234);
  BeginTracePass();
  WriteTraceLine();
  CloseTrace();

  const auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 2u);
  const auto first = Members(lines[0]);
  EXPECT_EQ(Value(first, "pass"), "1");
  EXPECT_EQ(Value(first, "waiting"), "true");
  EXPECT_EQ(Value(Members(Value(first, "Ball")), "waiting"), "false");
  const auto second = Members(lines[1]);
  EXPECT_EQ(Value(second, "pass"), "2");
  EXPECT_EQ(Value(second, "waiting"), "false");
  const long ms0 = std::strtol(Value(first, "ms").c_str(), nullptr, 10);
  const long ms1 = std::strtol(Value(second, "ms").c_str(), nullptr, 10);
  EXPECT_EQ(ms1 - ms0, 1234);
  EXPECT_EQ(ms1, std::lround(RunMilliseconds()));
  std::remove(path.c_str());
}

TEST_F(TraceTest, ResetStartsCountingAgainAndNoFileMeansNoLines) {
  BeginTracePass();
  BeginTracePass();
  WriteTraceLine();  // no file open: nothing happens
  EXPECT_EQ(Value(Members(GameRecordsJson()), "pass"), "2");
  ResetTrace();
  EXPECT_EQ(Value(Members(GameRecordsJson()), "pass"), "0");
  // Before the first pass the dump shows the ball as it is.
  Ball.waiting = true;
  EXPECT_EQ(Value(Members(GameRecordsJson()), "waiting"), "true");
}

}  // namespace
