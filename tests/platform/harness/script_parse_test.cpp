// Reading scripts: key names, typed text, every command and the error messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/harness/script.h"

namespace {

using Kind = ScriptLine::Kind;
using Codes = std::vector<int>;

std::vector<ScriptLine> Parse(const std::string& text) {
  std::string error;
  auto lines = ParseScript(text, "run.txt", error);
  EXPECT_TRUE(lines.has_value()) << error;
  return lines ? *lines : std::vector<ScriptLine>{};
}

TEST(ScriptKeyNames, EveryNameGivesTheCodesTheKeyboardWouldBuffer) {
  const struct {
    const char* name;
    Codes codes;
  } cases[] = {
      {"RET", {13}},           {"ESC", {27}},           {"SPACE", {32}},          {"BS", {8}},
      {"TAB", {9}},            {"F1", {0, 59}},         {"F2", {0, 60}},          {"F3", {0, 61}},
      {"F4", {0, 62}},         {"F5", {0, 63}},         {"F6", {0, 64}},          {"F7", {0, 65}},
      {"F8", {0, 66}},         {"F9", {0, 67}},         {"F10", {0, 68}},         {"UP", {0, 72}},
      {"DOWN", {0, 80}},       {"LEFT", {0, 75}},       {"RIGHT", {0, 77}},       {"PGUP", {0, 73}},
      {"PGDN", {0, 81}},       {"HOME", {0, 71}},       {"END", {0, 79}},         {"INS", {0, 82}},
      {"DEL", {0, 83}},        {"CTRL-LEFT", {0, 115}}, {"CTRL-RIGHT", {0, 116}}, {"CTRL-HOME", {0, 119}},
      {"CTRL-END", {0, 117}},  {"CTRL-PGUP", {0, 132}}, {"CTRL-PGDN", {0, 118}},  {"CTRL-BREAK", {-1}},
      // A single character is the key that types it, as its code page 437 code.
      {"a", {97}},             {"Q", {81}},             {";", {59}},              {"#", {35}},
      {"\xC3\xA4", {0x84}},    {"\xC3\x9C", {0x9A}},    {"\xC3\x9F", {0xE1}},     {"\xC3\xB6", {0x94}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyNameCodes(c.name), c.codes) << c.name;
}

TEST(ScriptKeyNames, UnknownNamesGiveNoCodes) {
  for (const char* name : {"ret", "F11", "CTRL-UP", "ab", "", "\xE2\x82\xAC" /* euro sign */, "\xC3"})
    EXPECT_TRUE(KeyNameCodes(name).empty()) << name;
}

TEST(ScriptParse, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
  const auto lines = Parse(
      "# a comment\n"
      "\n"
      "wait 250\n"
      "key RET F1 x\n"
      "   \t\n"
      "  # an indented comment\n"
      "type ab\n"
      "mouse move -12 +7\n"
      "mouse down left\n"
      "mouse up right\n"
      "mouse click middle\n"
      "shot title.png\r\n"
      "dump state.json");
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0].kind, Kind::Wait);
  EXPECT_EQ(lines[0].ms, 250);
  EXPECT_EQ(lines[0].lineNumber, 3);
  EXPECT_EQ(lines[1].kind, Kind::Keys);
  EXPECT_EQ(lines[1].keys, (std::vector<Codes>{{13}, {0, 59}, {120}}));
  EXPECT_EQ(lines[2].kind, Kind::Type);
  EXPECT_EQ(lines[2].keys, (std::vector<Codes>{{97}, {98}}));
  EXPECT_EQ(lines[2].lineNumber, 7);
  EXPECT_EQ(lines[3].kind, Kind::MouseMove);
  EXPECT_EQ(lines[3].dx, -12);
  EXPECT_EQ(lines[3].dy, 7);
  EXPECT_EQ(lines[4].kind, Kind::MouseDown);
  EXPECT_EQ(lines[4].button, 0);
  EXPECT_EQ(lines[5].kind, Kind::MouseUp);
  EXPECT_EQ(lines[5].button, 1);
  EXPECT_EQ(lines[6].kind, Kind::MouseClick);
  EXPECT_EQ(lines[6].button, 2);
  EXPECT_EQ(lines[7].kind, Kind::Shot);
  EXPECT_EQ(lines[7].file, "title.png");  // the CR of a CR LF line end is not part of the name
  EXPECT_EQ(lines[8].kind, Kind::Dump);
  EXPECT_EQ(lines[8].file, "state.json");
  EXPECT_EQ(lines[8].lineNumber, 13);
}

TEST(ScriptParse, TypeTakesTheRestOfTheLineAsWrittenInCodePage437) {
  // "type Mü ß  ÄÖ!" : one blank after the command, the rest kept, double blank included.
  const auto lines = Parse("type M\xC3\xBC \xC3\x9F  \xC3\x84\xC3\x96!\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].keys,
            (std::vector<Codes>{{'M'}, {0x81}, {' '}, {0xE1}, {' '}, {' '}, {0x8E}, {0x99}, {'!'}}));
  // A leading blank after the first one is part of the text, and so is a '#'.
  EXPECT_EQ(Parse("type  #1")[0].keys, (std::vector<Codes>{{' '}, {'#'}, {'1'}}));
}

TEST(ScriptParse, ErrorsNameTheFileAndTheLine) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"jump 3", "run.txt:1: unknown command \"jump\""},
      {"# ok\n\nwait", "run.txt:3: wait needs one number of milliseconds"},
      {"wait -5", "run.txt:1: wait needs one number of milliseconds"},
      {"wait 1.5", "run.txt:1: wait needs one number of milliseconds"},
      {"wait 5 6", "run.txt:1: wait needs one number of milliseconds"},
      {"key", "run.txt:1: key needs at least one key name"},
      {"key RET ENTER", "run.txt:1: unknown key \"ENTER\""},
      {"key \xE2\x82\xAC", "run.txt:1: unknown key \"\xE2\x82\xAC\""},
      {"type", "run.txt:1: type needs a text"},
      {"type a\xE2\x82\xAC", "run.txt:1: type: no key types the character U+20AC"},
      {"type \xC3(", "run.txt:1: type: the text is not valid UTF-8"},
      {"mouse", "run.txt:1: mouse needs move, down, up or click"},
      {"mouse jump", "run.txt:1: mouse needs move, down, up or click"},
      {"mouse move 3", "run.txt:1: mouse move needs two whole numbers DX DY"},
      {"mouse move 3 x", "run.txt:1: mouse move needs two whole numbers DX DY"},
      {"mouse down", "run.txt:1: mouse down needs one button: left, right or middle"},
      {"mouse click centre", "run.txt:1: mouse click needs one button: left, right or middle"},
      {"shot", "run.txt:1: shot needs one file name"},
      {"dump a b", "run.txt:1: dump needs one file name"},
      {"WAIT 5", "run.txt:1: unknown command \"WAIT\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, "run.txt", error).has_value()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
