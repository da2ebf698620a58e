// SPDX-License-Identifier: GPL-2.0-or-later
// Command-line options: values in both spellings, and the messages for bad ones.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/options.h"
#include "platform/services/exit_codes.h"

namespace {

std::optional<PlatformOptions> Parse(const std::vector<std::string>& args, std::string& error) {
  return ParseOptions(args, error);
}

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

TEST(Options, EveryOptionInBothSpellings) {
  const struct {
    std::vector<std::string> args;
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
    ASSERT_TRUE(options) << c.args[0] << ": " << error;
    EXPECT_TRUE(c.check(*options)) << c.args[0];
  }
}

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
    EXPECT_FALSE(Parse(c.args, error)) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
}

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
  std::string error;
  EXPECT_TRUE(Parse({"--clock", "1980-01-01 00:00:00.00"}, error));
  EXPECT_TRUE(Parse({"--clock", "2099-12-31 23:59:59.99"}, error));
}

TEST(Options, HelpNamesEveryOption) {
  const std::string help = OptionsHelpText();
  for (const char* option : {"--headless", "--script", "--clock", "--adapter", "--shots", "--trace", "--sound-log",
                             "--heap-limit", "--no-mouse", "--ticks-per-second", "--fullscreen", "--help",
                             "--version", "--xdg", "--record", "--replay", "--replay-speed", "F1", "ESC", "65"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(Options, HelpNamesEveryExitCode) {
  const std::string help = OptionsHelpText();
  for (int code : {kExitNormal, kExitOutOfMemory, kExitGraphicsFailed, kExitEmergencyStop, kExitScriptEnded, kExitUsage,
                   kExitReplayOutOfStep, kExitInternalError, kExitBreak, kRunErrorRange, kRunErrorHeapOverflow, kRunErrorInvalidPointer}) {
    const std::string number = std::to_string(code);
    EXPECT_TRUE(help.find("\n  " + number + " ") != std::string::npos || help.find("; " + number + " ") != std::string::npos)
        << code;
  }
}

}  // namespace
