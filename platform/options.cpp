// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/options.h"

#include <charconv>
#include <cstdlib>
#include <limits>

#include "platform/harness/input_file.h"
#include "platform/services/clock.h"
#include "platform/services/printable.h"

namespace {

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A decimal number without sign inside [low, high].
bool ParseNumber(std::string_view text, long low, long high, long& value) {
  if (!AllDigits(text)) return false;
  long parsed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  if (parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

// A decimal fraction as from_chars reads one ("2", "2.5", ".5", "1e1"): no blanks, no sign
// in front, no hexadecimal, and nothing after it. strtod reads it, since the web build's
// library has no from_chars for double; the program keeps the C locale.
bool ParseDecimal(const std::string& text, double& value) {
  if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

// "YYYY-MM-DD HH:MM:SS.CC": a real calendar day inside the DOS calendar (1980-2099)
// and a time of day in hundredths.
bool ValidClock(std::string_view text) {
  CalendarDate date{};
  TimeOfDay time{};
  return ParseClockText(text, date, time) && date.year >= 1980 && date.year <= 2099;
}

enum class Arg { None, Value };

struct OptionSpec {
  std::string_view name;
  Arg arg;
};

constexpr OptionSpec kOptions[] = {
    {"--headless", Arg::None},        {"--script", Arg::Value},     {"--clock", Arg::Value},
    {"--adapter", Arg::Value},        {"--shots", Arg::Value},      {"--trace", Arg::Value},
    {"--sound-log", Arg::Value},      {"--heap-limit", Arg::Value}, {"--no-mouse", Arg::None},
    {"--ticks-per-second", Arg::Value}, {"--fullscreen", Arg::None}, {"--help", Arg::None},
    {"--version", Arg::None},         {"--xdg", Arg::None},
    {"--record", Arg::Value},         {"--replay", Arg::Value},     {"--replay-speed", Arg::Value},
};

// Options that a replay takes from its journal, so they cannot be given beside it.
constexpr std::string_view kFromTheJournal[] = {"--script", "--clock", "--adapter", "--heap-limit",
                                                "--no-mouse", "--ticks-per-second", "--record"};

// Stores one option's value; false with error set when the value is malformed.
bool Apply(std::string_view name, const std::string& value, PlatformOptions& options, std::string& error) {
  const std::string option(name);
  // A file-name option must also be anchored in AnchorOptionPaths (data_folder.cpp), so that
  // under --xdg it still names a file of the start directory.
  auto needFile = [&](std::string& target) {
    if (value.empty()) {
      error = "option " + option + " needs a file name";
      return false;
    }
    target = value;
    return true;
  };
  if (name == "--headless") {
    options.headless = true;
  } else if (name == "--no-mouse") {
    options.noMouse = true;
  } else if (name == "--fullscreen") {
    options.fullscreen = true;
  } else if (name == "--help") {
    options.help = true;
  } else if (name == "--version") {
    options.version = true;
  } else if (name == "--xdg") {
    options.xdg = true;
  } else if (name == "--script") {
    return needFile(options.script);
  } else if (name == "--record") {
    return needFile(options.record);
  } else if (name == "--replay") {
    return needFile(options.replay);
  } else if (name == "--replay-speed") {
    double speed = 0.0;
    if (!ParseDecimal(value, speed) || !(speed >= 0.1) || !(speed <= 100.0)) {
      error = "option --replay-speed: \"" + value + "\" is not a number from 0.1 to 100";
      return false;
    }
    options.replaySpeed = speed;
  } else if (name == "--trace") {
    return needFile(options.trace);
  } else if (name == "--sound-log") {
    return needFile(options.soundLog);
  } else if (name == "--shots") {
    if (value.empty()) {
      error = "option --shots needs a folder";
      return false;
    }
    options.shots = value;
  } else if (name == "--clock") {
    if (!ValidClock(value)) {
      error = "option --clock: \"" + value + "\" is not a date and time \"YYYY-MM-DD HH:MM:SS.CC\"";
      return false;
    }
    options.clock = value;
  } else if (name == "--adapter") {
    if (value == "ega") {
      options.adapter = Adapter::EGA;
    } else if (value == "vga") {
      options.adapter = Adapter::VGA;
    } else if (value == "cga") {
      options.adapter = Adapter::CGA;
    } else {
      error = "option --adapter: \"" + value + "\" is not ega, vga or cga";
      return false;
    }
  } else if (name == "--heap-limit") {
    long bytes = 0;
    if (!ParseNumber(value, 1, std::numeric_limits<long>::max(), bytes)) {
      error = "option --heap-limit: \"" + value + "\" is not a positive number of bytes";
      return false;
    }
    options.heapLimit = bytes;
  } else if (name == "--ticks-per-second") {
    long ticks = 0;
    if (!ParseNumber(value, 1, 100000, ticks)) {
      error = "option --ticks-per-second: \"" + value + "\" is not a number from 1 to 100000";
      return false;
    }
    options.ticksPerSecond = static_cast<int>(ticks);
  }
  return true;
}

std::optional<PlatformOptions> ParseArgs(const std::vector<std::string>& args, std::string& error) {
  PlatformOptions options;
  std::vector<std::string_view> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      error = arg.empty() || arg[0] != '-' ? "unexpected argument \"" + arg + "\"" : "unknown option " + arg;
      return std::nullopt;
    }
    const std::size_t equals = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, equals);
    const OptionSpec* spec = nullptr;
    for (const OptionSpec& candidate : kOptions)
      if (candidate.name == name) spec = &candidate;
    if (spec == nullptr) {
      error = "unknown option " + std::string(name);
      return std::nullopt;
    }
    std::string value;
    if (spec->arg == Arg::None) {
      if (equals != std::string::npos) {
        error = "option " + std::string(name) + " takes no value";
        return std::nullopt;
      }
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      error = "option " + std::string(name) + " needs a value";
      return std::nullopt;
    }
    if (!Apply(name, value, options, error)) return std::nullopt;
    given.push_back(spec->name);
  }
  const auto wasGiven = [&](std::string_view name) {
    for (const std::string_view g : given)
      if (g == name) return true;
    return false;
  };
  if (!options.replay.empty()) {
    for (const std::string_view name : kFromTheJournal) {
      if (wasGiven(name)) {
        error = "option " + std::string(name) + " cannot go with --replay: the journal holds it";
        return std::nullopt;
      }
    }
  } else if (wasGiven("--replay-speed")) {
    error = "option --replay-speed needs --replay";
    return std::nullopt;
  }
  return options;
}

}  // namespace

std::optional<PlatformOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  std::optional<PlatformOptions> options = ParseArgs(args, error);
  if (!options) error = Printable(error);  // the values quoted in it stay on one line
  return options;
}

std::string OptionsHelpText() {
  return "Usage: prallino [options]\n"
         "PRALLINO - fast wie Squash mit Hindernissen. Without options it runs as it always did;\n"
         "the options only choose the platform.\n"
         "\n"
         "  --fullscreen               start in full screen\n"
         "  --adapter ega|vga|cga      the graphics adapter found (640x350, 640x480 default, 640x200)\n"
         "  --no-mouse                 run as if no mouse driver were installed\n"
         "  --ticks-per-second N       pace of the game loop, 1 to 100000 (default 200)\n"
         "  --heap-limit BYTES         size of the heap the pop-up windows save their background in\n"
         "  --headless                 no window and no audio; virtual clock\n"
         "  --script FILE              take keyboard and mouse input from a script (at most " +
         LargestInputFileText() + ")\n"
         "  --clock \"YYYY-MM-DD HH:MM:SS.CC\"\n"
         "                             headless: start of the virtual clock (default: now)\n"
         "  --shots DIR                folder for the script's shot and dump files (default: .)\n"
         "  --trace FILE               one JSON line of the game records per pass of the game loop\n"
         "  --sound-log FILE           one line per speaker call\n"
         "  --xdg                      keep the high scores and screenshots in $XDG_DATA_HOME/prallino\n"
         "                             (default ~/.local/share/prallino), not in the current folder\n"
         "  --record FILE              write every answer of the outside world to a journal\n"
         "  --replay FILE              play a journal back (at most " + LargestInputFileText() +
         "): the same run, pass for\n"
         "                             pass; the adapter and mouse options come from the journal\n"
         "  --replay-speed N           a window replay's pace, 0.1 to 100 times the recorded one\n"
         "                             (Space pauses, ESC stops, F12 still takes a shot)\n"
         "  --help                     print this text and exit\n"
         "  --version                  print the version and exit\n"
         "An option's value may also follow an equals sign: --adapter=ega.\n"
         "\n"
         "Keys in the game:\n"
         "  RET, left mouse button     start the ball; confirm a choice\n"
         "  cursor keys, PgUp/PgDn/Home/End\n"
         "                             move the paddle fast; with Ctrl: slowly\n"
         "  ESC                        pause on / off\n"
         "  S / M                      sound / mouse on or off\n"
         "  F1                         help (PgDn/PgUp turn the pages, ESC twice returns)\n"
         "  Space, right mouse button  end the game\n"
         "  Q                          emergency stop: ends at once, the result is saved\n"
         "  middle mouse button        emergency stop on the title screen, in questions and menus\n"
         "  Alt+Enter or F11           full screen on / off\n"
         "  F12                        save a screenshot\n"
         "  Ctrl+F10                   release a captured mouse\n"
         "A game controller: d-pad and left stick the cursor keys (a small push the slow steps),\n"
         "  A RET, B and Start ESC, X Space, Y and Back F1.\n"
         "\n"
         "Ctrl+Break (or Ctrl+C in the terminal) is the DOS break; closing the window is the\n"
         "emergency stop.\n"
         "\n"
         "Exit codes:\n"
         "  0    normal end\n"
         "  1    out of memory, or the graphics start-up failed (no display)\n"
         "  2    emergency stop: Q, or the window closed; the result is saved\n"
         "  3    a script or a replay ran out\n"
         "  64   a bad option, script line or journal, or a data folder that cannot be used\n"
         "  65   a replay out of step with the program\n"
         "  70   an internal error of the program\n"
         "  201  a value out of range; 203 the heap used up; 204 a bad block given back to the heap\n"
         "       (200 and above: a failed run-time check)\n"
         "  255  Ctrl+Break or Ctrl+C\n";
}

