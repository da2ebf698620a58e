// End-to-end: the keys of the attract loop and of both states of the game loop,
// read from dumps the scripts take along the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

const std::vector<std::string> kArgs = {"--headless", "--adapter", "ega", "--clock", "1991-03-05 14:30:00.00"};

// Title, any key, no mouse, no sound, the name, the read error of a first run, the
// list, speed 100 %: the ball then rests on the paddle at the middle (319, 174).
const char* const kOpening =
    "wait 200\nkey SPACE\nwait 50\nkey RET\nwait 50\nkey RET\nwait 50\ntype Hans\nkey RET\nwait 50\n"
    "key SPACE\nwait 50\nkey SPACE\nwait 50\nkey RET\nwait 50\n";

// The text of member key in a JSON object, after the first occurrence of within.
std::string Member(const std::string& json, const std::string& key, const std::string& within = "") {
  std::size_t from = within.empty() ? 0 : json.find("\"" + within + "\"");
  if (from == std::string::npos) return "?";
  const std::string needle = "\"" + key + "\":";
  const std::size_t at = json.find(needle, from);
  if (at == std::string::npos) return "?";
  const std::size_t start = at + needle.size();
  return json.substr(start, json.find_first_of(",}", start) - start);
}

TEST(FlowKeys, TheKeysOfTheGameLoopInBothStates) {
  struct Case {
    const char* what;
    std::string tail;  // after the opening; ends with a dump d.json and key Q
    std::vector<std::pair<std::string, std::string>> expected;  // member, or "Paddle.x" style
  };
  const std::vector<Case> cases = {
      {"waiting: Space and ESC do nothing; Ctrl-Left ('s') and Right ('M') do not toggle",
       "key SPACE ESC\nwait 20\nkey CTRL-LEFT\nwait 20\nkey RIGHT\nwait 20\n",
       {{"waiting", "true"}, {"SoundOn", "false"}, {"MouseOn", "false"}, {"PendingKey", "0"}, {"Paddle.x", "349"}}},
      {"waiting: s and M toggle in either case", "key s\nwait 20\nkey M\nwait 20\n",
       {{"waiting", "true"}, {"SoundOn", "true"}, {"MouseOn", "true"}}},
      {"waiting: a diagonal step is ignored", "key PGDN HOME\nwait 20\n",
       {{"waiting", "true"}, {"Paddle.x", "319"}, {"Paddle.y", "174"}}},
      {"in play: Ctrl-Left steps 4, Right 30, neither toggles", "key RET\nwait 20\nkey CTRL-LEFT\nwait 20\nkey RIGHT\nwait 20\n",
       {{"waiting", "false"}, {"SoundOn", "false"}, {"MouseOn", "false"}, {"PendingKey", "0"}, {"Paddle.x", "345"}}},
      {"in play: S and m toggle", "key RET\nwait 20\nkey S\nwait 20\nkey m\nwait 20\n",
       {{"waiting", "false"}, {"SoundOn", "true"}, {"MouseOn", "true"}, {"PendingKey", "0"}}},
      {"in play: Space asks, ESC twice answers no to both and the game goes on",
       "key RET\nwait 20\nkey SPACE\nwait 20\nkey ESC\nwait 20\nkey ESC\nwait 20\n",
       {{"waiting", "false"}, {"PendingKey", "0"}, {"Ball.waiting", "false"}}},
  };
  for (const Case& c : cases) {
    RunFolder folder;
    const ProgramRun run = RunPrallino(folder, kArgs, std::string(kOpening) + c.tail + "dump d.json\nkey Q\n");
    EXPECT_EQ(run.exitCode, 2) << c.what << "\n" << run.err;
    const std::string dump = folder.Read("d.json");
    ASSERT_FALSE(dump.empty()) << c.what;
    for (const auto& [member, value] : c.expected) {
      const std::size_t dot = member.find('.');
      const std::string got = dot == std::string::npos ? Member(dump, member)
                                                       : Member(dump, member.substr(dot + 1), member.substr(0, dot));
      EXPECT_EQ(got, value) << c.what << ": " << member;
    }
  }
}

// A pause holds the game: nothing moves, the clock stands, Q is read and dropped,
// and only a further ESC ends it.
TEST(FlowKeys, APauseEndsOnlyOnESCAndQInItDoesNotStop) {
  RunFolder folder;
  const ProgramRun run = RunPrallino(
      folder, kArgs,
      std::string(kOpening) +
          "key RET\nwait 100\nkey ESC\nwait 50\ndump a.json\nkey Q q PGDN\nwait 3000\ndump b.json\n"
          "key ESC\nwait 50\ndump c.json\nkey Q\n");
  EXPECT_EQ(run.exitCode, 2) << run.err;
  const std::string a = folder.Read("a.json");
  const std::string b = folder.Read("b.json");
  const std::string c = folder.Read("c.json");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(Member(a, "pass"), Member(b, "pass"));
  EXPECT_EQ(Member(a, "TimeLeft"), Member(b, "TimeLeft"));
  EXPECT_EQ(a.substr(a.find("\"Ball\"")), b.substr(b.find("\"Ball\"")));
  EXPECT_NE(Member(b, "pass"), Member(c, "pass"));  // going on after the second ESC
  EXPECT_EQ(Member(c, "waiting"), "false");
}

TEST(FlowKeys, InTheAttractLoopPgDnStopsLikeQ) {
  RunFolder folder;
  const ProgramRun run = RunPrallino(folder, kArgs, "wait 100\nkey PGDN\n");
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_EQ(run.out, "User NOT-AUS\n");
}

}  // namespace
