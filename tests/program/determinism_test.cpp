// SPDX-License-Identifier: GPL-2.0-or-later
// The program as a deterministic machine: on a fixed clock, the same script gives
// the same run, down to every byte it writes. Anything that leaks in from outside
// (the host's time, uninitialised memory, addresses, the order of a hash) shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/json.h"
#include "support/run_program.h"

namespace {

// Where two byte strings first differ (the shorter one's size if one is the start of the other).
std::size_t FirstDifference(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t at = 0;
  while (at < n && a[at] == b[at]) ++at;
  return at;
}

std::vector<std::string> SortedNames(const RunFolder& folder) {
  std::vector<std::string> names = folder.Names();
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Determinism, TheSameScriptTwiceGivesTheSameFilesToTheByte) {
  const std::vector<std::string> args = {"--headless", "--adapter", "vga", "--clock", "1991-03-05 14:30:00.00",
                                         "--trace", "trace.jsonl", "--sound-log", "sound.log"};
  RunFolder first;
  RunFolder second;
  const ProgramRun one = RunScenario(first, args, "program/scripts/whole_game.txt");
  const ProgramRun two = RunScenario(second, args, "program/scripts/whole_game.txt");
  ASSERT_EQ(one.exitCode, 0) << one.err << one.out;
  ASSERT_EQ(two.exitCode, 0) << two.err << two.out;
  EXPECT_EQ(one.out, two.out);
  EXPECT_EQ(one.err, two.err);

  // The run went the whole way: everything the script asks for was written, and nothing else.
  const std::vector<std::string> written = {"PRALLINO.RES", "end.png",   "field.png",    "help.png",
                                            "list.png",     "play.json", "play.png",     "resting.json",
                                            "sound.log",    "title.png", "trace.jsonl"};
  std::vector<std::string> expected = written;
  expected.insert(expected.end(), {".stderr", ".stdout"});  // the run's own output, kept by RunPrallino
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(SortedNames(first), expected);
  EXPECT_EQ(SortedNames(second), expected);

  for (const std::string& name : written) {
    SCOPED_TRACE(name);
    const std::string a = first.Read(name);
    const std::string b = second.Read(name);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b) << "the runs differ from byte " << FirstDifference(a, b) << " on";
  }

  // What makes the comparison worth it: the mouse and the sound were on, tones were
  // played, and both games are in the high-score file.
  const std::string play = first.Read("play.json");
  EXPECT_EQ(JsonAt(play, "MouseOn"), "true");
  EXPECT_EQ(JsonAt(play, "SoundOn"), "true");
  EXPECT_NE(first.Read("sound.log").find(" on "), std::string::npos);
  EXPECT_GT(TextLines(first.Read("trace.jsonl")).size(), 5000u);
  const std::string res = first.Read("PRALLINO.RES");
  ASSERT_EQ(res.size(), 10340u);
  int games = 0;
  for (int entry = 11; entry <= 20; ++entry)
    if (res.compare(static_cast<std::size_t>(entry - 1) * 517 + 1, 4, "Lena") == 0) ++games;
  EXPECT_EQ(games, 2);
}

}  // namespace
