// SPDX-License-Identifier: GPL-2.0-or-later
// Command-line options: values in both spellings, and the messages for bad ones.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/graphics_feed.h"
#include "platform/option_table.h"
#include "platform/options.h"
#include "platform/runtime/exit_codes.h"

namespace {

// Hands the words to ParseOptions just as a test lists them, with no program name in front. An
// empty result means the words were refused, and error then holds the message, so the tests either
// read the options or compare the text. The first tests use rows written out by hand, while the
// OptionTable tests walk the parser's own table and so take in a new row by themselves.
std::optional<PlatformOptions> Parse(const std::vector<std::string>& args, std::string& error) {
  return ParseOptions(args, error);
}

// The defaults are spelled out here as literals, so changing one in PlatformOptions fails this
// test. The heap limit of -1 lies outside what --heap-limit accepts, which is positive numbers
// only, so it can stand for an option not given.
TEST(Options, NoArgumentsGiveTheDefaults) {
  std::string error;
  const auto options = Parse({}, error);
  ASSERT_TRUE(options);
  EXPECT_FALSE(options->headless);
  EXPECT_TRUE(options->script.empty());
  EXPECT_TRUE(options->clock.empty());
  EXPECT_EQ(options->adapter, Adapter::VGA);
  EXPECT_EQ(options->shots, ".");
  EXPECT_EQ(options->heapLimit, -1);
  EXPECT_FALSE(options->noMouse);
  EXPECT_EQ(options->ticksPerSecond, 200);
}

// Each row is parsed by itself and its check looks only at the members the row is about. The
// replay row with --headless and --trace shows that these two may go beside a journal, unlike
// --script, --adapter and --record, which the next test expects to be refused.
TEST(Options, EveryOptionInBothSpellings) {
  const struct {
    std::vector<std::string> args;
    // Takes the parsed options and tells whether the value arrived. The lambdas capture nothing,
    // so a row depends on its own words alone.
    std::function<bool(const PlatformOptions&)> check;
  } cases[] = {
      {{"--headless"}, [](const PlatformOptions& o) { return o.headless; }},
      {{"--no-mouse"}, [](const PlatformOptions& o) { return o.noMouse; }},
      {{"--fullscreen"}, [](const PlatformOptions& o) { return o.fullscreen; }},
      {{"--help"}, [](const PlatformOptions& o) { return o.help; }},
      {{"--version"}, [](const PlatformOptions& o) { return o.version; }},
      {{"--xdg"}, [](const PlatformOptions& o) { return o.xdg; }},
      {{"--script", "run.txt"}, [](const PlatformOptions& o) { return o.script == "run.txt"; }},
      {{"--script=run.txt"}, [](const PlatformOptions& o) { return o.script == "run.txt"; }},
      {{"--clock", "1991-03-05 09:05:07.42"},
       [](const PlatformOptions& o) { return o.clock == "1991-03-05 09:05:07.42"; }},
      {{"--clock=2000-02-29 23:59:59.99"}, [](const PlatformOptions& o) { return o.clock == "2000-02-29 23:59:59.99"; }},
      {{"--adapter", "ega"}, [](const PlatformOptions& o) { return o.adapter == Adapter::EGA; }},
      {{"--adapter=cga"}, [](const PlatformOptions& o) { return o.adapter == Adapter::CGA; }},
      {{"--adapter", "vga"}, [](const PlatformOptions& o) { return o.adapter == Adapter::VGA; }},
      {{"--shots", "out dir"}, [](const PlatformOptions& o) { return o.shots == "out dir"; }},
      {{"--trace=t.jsonl"}, [](const PlatformOptions& o) { return o.trace == "t.jsonl"; }},
      {{"--sound-log", "s.log"}, [](const PlatformOptions& o) { return o.soundLog == "s.log"; }},
      {{"--heap-limit", "70000"}, [](const PlatformOptions& o) { return o.heapLimit == 70000; }},
      {{"--ticks-per-second=1"}, [](const PlatformOptions& o) { return o.ticksPerSecond == 1; }},
      {{"--ticks-per-second", "100000"}, [](const PlatformOptions& o) { return o.ticksPerSecond == 100000; }},
      // The last of a repeated option counts; an equals sign inside a value stays.
      {{"--adapter=ega", "--adapter=cga"}, [](const PlatformOptions& o) { return o.adapter == Adapter::CGA; }},
      {{"--script=a=b"}, [](const PlatformOptions& o) { return o.script == "a=b"; }},
      {{"--record", "run.jnl"}, [](const PlatformOptions& o) { return o.record == "run.jnl"; }},
      {{"--replay=run.jnl", "--replay-speed", "2.5"},
       [](const PlatformOptions& o) { return o.replay == "run.jnl" && o.replaySpeed == 2.5; }},
      {{"--replay=j", "--replay-speed=.5"}, [](const PlatformOptions& o) { return o.replaySpeed == 0.5; }},
      {{"--replay=j", "--replay-speed=1e1"}, [](const PlatformOptions& o) { return o.replaySpeed == 10.0; }},
      {{"--replay", "run.jnl", "--headless", "--trace", "t"}, [](const PlatformOptions& o) { return o.headless; }},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto options = Parse(c.args, error);
    // This has to be an ASSERT, because the next line dereferences the result. It ends the whole
    // test, so rows after a refused one are not tried.
    ASSERT_TRUE(options) << c.args[0] << ": " << error;
    EXPECT_TRUE(c.check(*options)) << c.args[0];
  }
}

// The messages are compared in full, so a change of wording in the parser has to be made here too.
// An unknown option is named without its value: --bogus=1 gives "unknown option --bogus". The rows
// at the end put --replay both before and after the option it excludes, so the refusal may not
// depend on the order of the words.
TEST(Options, BadOptionsGiveAMessageNamingTheOption) {
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--bogus=1"}, "unknown option --bogus"},
      {{"-h"}, "unknown option -h"},
      {{"--"}, "unknown option --"},
      {{"extra"}, "unexpected argument \"extra\""},
      {{"--headless=yes"}, "option --headless takes no value"},
      {{"--xdg=/tmp"}, "option --xdg takes no value"},
      {{"--script"}, "option --script needs a value"},
      {{"--script="}, "option --script needs a file name"},
      {{"--shots", ""}, "option --shots needs a folder"},
      {{"--adapter", "herc"}, "option --adapter: \"herc\" is not ega, vga or cga"},
      {{"--adapter=EGA"}, "option --adapter: \"EGA\" is not ega, vga or cga"},
      {{"--heap-limit", "0"}, "option --heap-limit: \"0\" is not a positive number of bytes"},
      {{"--heap-limit=-5"}, "option --heap-limit: \"-5\" is not a positive number of bytes"},
      {{"--heap-limit=64k"}, "option --heap-limit: \"64k\" is not a positive number of bytes"},
      {{"--heap-limit=99999999999999999999999"},
       "option --heap-limit: \"99999999999999999999999\" is not a positive number of bytes"},
      {{"--ticks-per-second=0"}, "option --ticks-per-second: \"0\" is not a number from 1 to 100000"},
      {{"--ticks-per-second=100001"}, "option --ticks-per-second: \"100001\" is not a number from 1 to 100000"},
      {{"--ticks-per-second"}, "option --ticks-per-second needs a value"},
      // Outside text stays on one line.
      {{"--adapter", "vga\nega"}, "option --adapter: \"vga\\nega\" is not ega, vga or cga"},
      {{"--clock=\x1B[2J"}, "option --clock: \"\\x1B[2J\" is not a date and time \"YYYY-MM-DD HH:MM:SS.CC\""},
      {{"--bo\tgus\r"}, "unknown option --bo\\tgus\\r"},
      {{"one\ntwo"}, "unexpected argument \"one\\ntwo\""},
      {{"--record="}, "option --record needs a file name"},
      {{"--replay", "j", "--replay-speed", "0"}, "option --replay-speed: \"0\" is not a number from 0.1 to 100"},
      {{"--replay", "j", "--replay-speed=fast"}, "option --replay-speed: \"fast\" is not a number from 0.1 to 100"},
      // Plain decimals only: no blank, sign, hexadecimal or trailing text.
      {{"--replay", "j", "--replay-speed= 2"}, "option --replay-speed: \" 2\" is not a number from 0.1 to 100"},
      {{"--replay", "j", "--replay-speed=+2"}, "option --replay-speed: \"+2\" is not a number from 0.1 to 100"},
      {{"--replay", "j", "--replay-speed=0x10"}, "option --replay-speed: \"0x10\" is not a number from 0.1 to 100"},
      {{"--replay", "j", "--replay-speed=2e"}, "option --replay-speed: \"2e\" is not a number from 0.1 to 100"},
      {{"--replay-speed=2"}, "option --replay-speed needs --replay"},
      // A replay takes its input and the game's options from the journal.
      {{"--replay", "j", "--script", "s"}, "option --script cannot go with --replay: the journal holds it"},
      {{"--adapter=ega", "--replay", "j"}, "option --adapter cannot go with --replay: the journal holds it"},
      {{"--replay", "j", "--record", "k"}, "option --record cannot go with --replay: the journal holds it"},
  };
  for (const auto& c : cases) {
    std::string error;
    // An EXPECT is enough here: the message is compared even when the words were wrongly accepted,
    // and error, being new for each row, is then still empty and shows up as a difference.
    EXPECT_FALSE(Parse(c.args, error)) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
}

// The bad values miss either the shape (no hundredths, a one-digit month, a T in the middle, a
// leading blank) or the calendar and the clock. 1991 is no leap year, so its 29 February is
// refused, while the table above accepts that of 2000. The hour 24 and the minute or second 60 are
// each one past the largest value allowed.
TEST(Options, ClockMustBeARealDateAndTimeInItsExactShape) {
  for (const char* bad : {"1991-03-05 09:05:07", "1991-3-05 09:05:07.00", "1991-03-05T09:05:07.00",
                          "1991-02-29 09:05:07.00", "1991-13-01 09:05:07.00", "1991-00-10 09:05:07.00",
                          "1991-04-31 09:05:07.00", "1991-03-05 24:00:00.00", "1991-03-05 09:60:07.00",
                          "1991-03-05 09:05:60.00", "1991-03-05 09:05:07.0a", "1979-12-31 23:59:59.99",
                          "2100-01-01 00:00:00.00", " 1991-03-05 09:05:07.00", ""}) {
    std::string error;
    EXPECT_FALSE(Parse({"--clock", bad}, error)) << bad;
    EXPECT_EQ(error, std::string("option --clock: \"") + bad + "\" is not a date and time \"YYYY-MM-DD HH:MM:SS.CC\"");
  }
  // The first and last moments accepted. The list above holds their neighbours, 1979-12-31
  // 23:59:59.99 and 2100-01-01 00:00:00.00, so both ends of the range are tested from both sides.
  std::string error;
  EXPECT_TRUE(Parse({"--clock", "1980-01-01 00:00:00.00"}, error));
  EXPECT_TRUE(Parse({"--clock", "2099-12-31 23:59:59.99"}, error));
}

// The names are listed by hand instead of being read from OptionTable(), so a row that vanishes
// from the table is noticed here, which a walk over the table cannot do. A new option has to be
// added to this list.
TEST(Options, HelpNamesEveryOption) {
  const std::string help = OptionsHelpText();
  for (const char* option : {"--headless", "--script", "--clock", "--adapter", "--shots", "--trace", "--sound-log",
                             "--heap-limit", "--no-mouse", "--ticks-per-second", "--fullscreen", "--help",
                             "--version", "--xdg", "--record", "--replay", "--replay-speed", "F1", "ESC", "65"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(Options, HelpNamesEveryExitCode) {
  const std::string help = OptionsHelpText();
  // This list is kept by hand as well: a new exit code is checked only once it is added here.
  for (int code : {kExitNormal, kExitOutOfMemory, kExitGraphicsFailed, kExitEmergencyStop, kExitScriptEnded, kExitUsage,
                   kExitReplayOutOfStep, kExitInternalError, kExitBreak, kRunErrorRange, kRunErrorHeapOverflow, kRunErrorInvalidPointer}) {
    const std::string number = std::to_string(code);
    // The number must open an indented line or follow a semicolon, and a blank must come after it.
    // A bare search would also find a short code inside a longer one, such as 20 inside 203.
    EXPECT_TRUE(help.find("\n  " + number + " ") != std::string::npos || help.find("; " + number + " ") != std::string::npos)
        << code;
  }
}

// Each row of the option table is read by the parser as its kind says, and a value it cannot
// take gives a message that names it.
TEST(OptionTable, EveryRowParsesAsItsKindSays) {
  for (const OptionSpec& option : OptionTable()) {
    const std::string name(option.name);
    // A row that needs a replay would be refused alone, as --replay-speed is in the table of bad
    // options, so such rows get a journal name in front. The parser does not open the file, and
    // any name will do.
    const std::vector<std::string> replay = option.needsReplay ? std::vector<std::string>{"--replay", "j"}
                                                               : std::vector<std::string>{};
    std::vector<std::string> args = replay;
    std::string error;
    switch (option.kind) {
      case OptionKind::Switch: {
        // The member pointer is applied further down, and applying a null one is undefined, so a
        // row without it must end the test here. The same holds for option.path below.
        ASSERT_NE(option.flag, nullptr) << name;
        EXPECT_TRUE(option.argument.empty()) << name;
        args.push_back(name);
        const auto options = Parse(args, error);
        ASSERT_TRUE(options) << name << ": " << error;
        EXPECT_TRUE((*options).*option.flag) << name;
        // The switch must be off in untouched options, or finding it on after parsing would prove
        // nothing.
        EXPECT_FALSE(PlatformOptions{}.*option.flag) << name << " is off by default";
        break;
      }
      case OptionKind::File:
      case OptionKind::Folder: {
        ASSERT_NE(option.path, nullptr) << name;
        args.insert(args.end(), {name, "some/name"});
        const auto options = Parse(args, error);
        ASSERT_TRUE(options) << name << ": " << error;
        EXPECT_EQ((*options).*option.path, "some/name") << name;
        break;
      }
      // What a good value looks like differs from row to row, so only the presence of a reader is
      // checked here. Good values for these options stand in the table of
      // EveryOptionInBothSpellings.
      case OptionKind::Value:
        ASSERT_NE(option.read, nullptr) << name;
        break;
    }
    if (option.kind != OptionKind::Switch) {
      EXPECT_FALSE(option.argument.empty()) << name;
      // Starts again from the replay words alone, dropping the valid use a File or Folder row
      // added above, so that the empty value is the only thing left to refuse.
      args = replay;
      args.push_back(name + "=");
      EXPECT_FALSE(Parse(args, error)) << name << " with an empty value";
      // rfind with position 0 can match only at the very start, so this asks whether the message
      // begins with the option's name. The rest is left open because it differs by kind, for
      // instance "needs a file name" or "needs a folder".
      EXPECT_EQ(error.rfind("option " + name, 0), 0u) << error;
    }
  }
}

// The help shows every row: its name and value at the start of a line, and each of its help lines.
TEST(OptionTable, TheHelpShowsEveryRowWithEachOfItsLines) {
  const std::string help = OptionsHelpText();
  // The mark is a placeholder inside the rows' help lines, and the finished text must not show it.
  EXPECT_EQ(help.find(kLargestInputFileMark), std::string::npos);
  for (const OptionSpec& option : OptionTable()) {
    std::string head = "\n  " + std::string(option.name);
    if (!option.argument.empty()) head += " " + std::string(option.argument);
    // After the name and its value comes either a blank, with the help on the same line, or a line
    // break and an indented line, as when the head is too long for its column.
    EXPECT_TRUE(help.find(head + " ") != std::string::npos || help.find(head + "\n ") != std::string::npos) << head;
    std::string_view lines = option.help;
    while (!lines.empty()) {
      const std::string_view line = lines.substr(0, lines.find('\n'));
      // The finished help has other text where the mark stood, so only the words before it can be
      // searched for. Without a mark, find gives npos and the whole line is kept.
      const std::string_view words = line.substr(0, line.find(kLargestInputFileMark));
      EXPECT_NE(help.find(words), std::string::npos) << option.name << ": " << words;
      // The extra one skips the line break, which the last line lacks, and remove_prefix may not
      // go past the end. With "ab\ncd" the first pass removes 3 and leaves "cd", and the second
      // removes min(2, 3) = 2 and ends the loop.
      lines.remove_prefix(std::min(lines.size(), line.size() + 1));
    }
  }
}

// What the journal's header holds goes in and comes back, each option the right way round, and
// a replay refuses it beside the journal.
TEST(OptionTable, TheJournalsHeaderHoldsTheGameOptionsBothWays) {
  PlatformOptions defaults;
  // JournalSettings{"9.9"} leaves the other members at their own defaults, so equality means the
  // defaults of both types agree. Changing one of them alone fails here.
  EXPECT_EQ(JournalSettingsOf(defaults, "9.9"), JournalSettings{"9.9"}) << "the defaults match";

  // Each value set here differs from its default, so an option lost on the way in or out shows up
  // as the default instead of passing unnoticed.
  PlatformOptions changed;
  changed.adapter = Adapter::CGA;
  changed.noMouse = true;
  changed.heapLimit = 70000;
  changed.ticksPerSecond = 77;
  const JournalSettings settings = JournalSettingsOf(changed, "9.9");
  // The third member is false although noMouse is true: the header holds the opposite sense, and
  // it has to be turned round again on the way back.
  EXPECT_EQ(settings, (JournalSettings{"9.9", Adapter::CGA, false, 70000, 77}));
  PlatformOptions replayed;
  TakeJournalSettings(settings, replayed);
  EXPECT_EQ(replayed.adapter, Adapter::CGA);
  EXPECT_TRUE(replayed.noMouse);
  EXPECT_EQ(replayed.heapLimit, 70000);
  EXPECT_EQ(replayed.ticksPerSecond, 77);

  for (const OptionSpec& option : OptionTable()) {
    // An option is carried both ways or not at all; one direction alone would lose its value in
    // writing or in reading.
    EXPECT_EQ(option.toJournal == nullptr, option.fromJournal == nullptr) << option.name;
    EXPECT_TRUE(option.toJournal == nullptr || option.heldByJournal != 0) << option.name << ": a replay must refuse it";
  }
}

}  // namespace
