// SPDX-License-Identifier: GPL-2.0-or-later
// Reading scripts: key names, typed text, every command and the error messages.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/devices/key_codes.h"
#include "platform/harness/script.h"
#include "platform/text/cp437.h"

namespace {

using Kind = ScriptLine::Kind;
using Codes = std::vector<int>;

// A script that fails to parse is reported with the parser's own message, but the test runs on:
// the caller gets an empty vector, which a fatal check of the size catches before elements are
// read.
std::vector<ScriptLine> Parse(const std::string& text) {
  std::string error;
  auto lines = ParseScript(text, "run.txt", error);
  EXPECT_TRUE(lines.has_value()) << error;
  return lines ? *lines : std::vector<ScriptLine>{};
}

// The names a script may use, with the key each stands for.
TEST(ScriptKeyNames, EachNameIsItsKeyAndThereAreNoOthers) {
  // An ordinary key has one code; an extended key has two, a 0 and then its scan code, in the
  // order two reads of the keyboard buffer return them.
  const std::map<std::string, Codes> expected = [] {
    std::map<std::string, Codes> keys;
    const std::pair<const char*, std::uint8_t> ordinary[] = {
        {"RET", kKeyEnter}, {"ESC", kKeyEscape}, {"SPACE", kKeySpace}, {"BS", kKeyBackspace}, {"TAB", kKeyTab}};
    for (const auto& [name, code] : ordinary) keys[name] = {code};
    const std::pair<const char*, std::uint8_t> extended[] = {
        {"UP", kScanUp},                {"DOWN", kScanDown},            {"LEFT", kScanLeft},            {"RIGHT", kScanRight},
        {"PGUP", kScanPgUp},            {"PGDN", kScanPgDn},            {"HOME", kScanHome},            {"END", kScanEnd},
        {"INS", kScanIns},              {"DEL", kScanDel},              {"CTRL-LEFT", kScanCtrlLeft},   {"CTRL-RIGHT", kScanCtrlRight},
        {"CTRL-HOME", kScanCtrlHome},   {"CTRL-END", kScanCtrlEnd},     {"CTRL-PGUP", kScanCtrlPgUp},   {"CTRL-PGDN", kScanCtrlPgDn}};
    for (const auto& [name, scan] : extended) keys[name] = {0, scan};
    // The ten scan codes follow one another, so F10 is kScanF1 + 9. F11 gets no entry, and the
    // last comparison fails if the parser offers it.
    for (int n = 1; n <= 10; ++n) keys["F" + std::to_string(n)] = {0, kScanF1 + n - 1};
    // The break is no byte at all; -1 keeps it apart from every code from 0 to 255.
    keys["CTRL-BREAK"] = {-1};
    return keys;
  }();

  // emplace refuses a name it already holds, so a name listed twice fails here; comparing the maps
  // alone could not show it.
  std::map<std::string, Codes> named;
  for (const NamedKey& key : NamedKeys()) {
    EXPECT_TRUE(named.emplace(std::string(key.name), key.codes).second) << key.name << " twice";
    EXPECT_EQ(KeyNameCodes(std::string(key.name)), key.codes) << key.name;
  }
  EXPECT_EQ(named, expected);
}

TEST(ScriptKeyNames, ASingleCharacterIsTheKeyThatTypesItInCodePage437) {
  // The escaped names are single characters of two bytes each in UTF-8: C3 A4 is ä and must give
  // the one code 0x84, not one code for each byte.
  const struct {
    const char* name;
    Codes codes;
  } cases[] = {
      {"a", {97}},          {"Q", {81}},          {";", {59}},          {"#", {35}},
      {"\xC3\xA4", {0x84}}, {"\xC3\x9C", {0x9A}}, {"\xC3\x9F", {0xE1}}, {"\xC3\xB6", {0x94}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyNameCodes(c.name), c.codes) << c.name;
}

// Every code but 0 can be named: by its character in text, and the codes below
// 32 and 127 also by the picture they show (☺, §, ¶, ⌂).
TEST(ScriptKeyNames, EveryCodePage437CharacterNamesItsKey) {
  // The count starts at 1 because a 0 announces an extended key. KeyNameCodes is called directly,
  // so a blank or a line feed can be a name here although a script line could not hold it as one.
  for (int code = 1; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    std::string text, picture;
    cp437::AppendUtf8(text, cp437::ToUnicode(byte));
    cp437::AppendUtf8(picture, cp437::kGlyphs[byte]);
    // For 0x15 the text is the control character U+0015 and the picture is §; both must lead back
    // to 0x15.
    EXPECT_EQ(KeyNameCodes(text), Codes{code}) << code;
    EXPECT_EQ(KeyNameCodes(picture), Codes{code}) << code;
  }
  // The same pictures through the whole parser: key separates its names at blanks, while type
  // takes the characters one by one, so ▼§ becomes two keys, 0x1F and 0x15.
  const auto lines = Parse("key \xC2\xA7 \xC2\xB6 \xE2\x8C\x82 \xE2\x98\xBA\ntype \xE2\x96\xBC\xC2\xA7\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].keys, (std::vector<Codes>{{0x15}, {0x14}, {0x7F}, {0x01}}));
  EXPECT_EQ(lines[1].keys, (std::vector<Codes>{{0x1F}, {0x15}}));
}

TEST(ScriptKeyNames, UnknownNamesGiveNoCodes) {
  // Case counts, so ret is unknown. The rest are a function key past F10, a combination with no
  // entry, two characters, nothing, a character outside code page 437 and a UTF-8 sequence cut
  // short.
  for (const char* name : {"ret", "F11", "CTRL-UP", "ab", "", "\xE2\x82\xAC" /* euro sign */, "\xC3"})
    EXPECT_TRUE(KeyNameCodes(name).empty()) << name;
}

TEST(ScriptParse, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
  // Nine commands in thirteen lines. The last has no line end and must still be read.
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
  EXPECT_EQ(lines[1].keys, (std::vector<Codes>{{kKeyEnter}, {0, kScanF1}, {'x'}}));
  EXPECT_EQ(lines[2].kind, Kind::Type);
  EXPECT_EQ(lines[2].keys, (std::vector<Codes>{{97}, {98}}));
  EXPECT_EQ(lines[2].lineNumber, 7);
  EXPECT_EQ(lines[3].kind, Kind::MouseMove);
  EXPECT_EQ(lines[3].dx, -12);
  EXPECT_EQ(lines[3].dy, 7);
  EXPECT_EQ(lines[4].kind, Kind::MouseDown);
  // The button is a number, left 0, right 1, middle 2, and not the bit the mouse driver reports,
  // where right reads as 2.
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
  // Only control characters are escaped in a message: ESC becomes \x1B and the two bytes of U+0085
  // become \xC2\x85, while the euro sign is printed as it is.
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
      // Outside text stays on one line and cannot steer the terminal.
      {"jump\x1B[2J", "run.txt:1: unknown command \"jump\\x1B[2J\""},
      {"key a\rb", "run.txt:1: unknown key \"a\\rb\""},
      {"key \xC2\x85", "run.txt:1: unknown key \"\\xC2\\x85\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, "run.txt", error).has_value()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  // The file name is escaped too: its line feed has to appear as a backslash and an n, or the
  // message would break into two lines.
  std::string error;
  EXPECT_FALSE(ParseScript("jump", "my\nrun.txt", error).has_value());
  EXPECT_EQ(error, "my\\nrun.txt:1: unknown command \"jump\"");
}

}  // namespace
