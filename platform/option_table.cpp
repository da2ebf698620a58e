// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/option_table.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/devices/clock.h"
#include "platform/devices/clock_feed.h"
#include "platform/graphics/adapter_name.h"
#include "platform/graphics/graphics_feed.h"

namespace {

// Holds the command-line options as one constant table, together with the functions that check and
// store the values needing more than a file or folder name. Such a function parses the text, tests
// its range, and then either stores the result in PlatformOptions or sets a one-line error and
// leaves the options as they were. Entries may also carry a pair of small functions that copy a
// setting into a journal's header and back, so a replay runs with the recorded settings.
bool AllDigits(std::string_view text) {
  // The loop below would accept an empty text, as it finds no wrong character in it.
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A decimal number without sign inside [low, high].
bool ParseNumber(std::string_view text, long low, long high, long& value) {
  // from_chars would take a leading minus, so the digits are checked first. Leading zeros pass:
  // "007" gives 7.
  if (!AllDigits(text)) return false;
  long parsed = 0;
  // A row of digits too long for a long comes back as an error in ec, not as a wrapped number.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  if (parsed < low || parsed > high) return false;
  // Written only after every check has passed, so the caller's variable keeps its old content on
  // failure.
  value = parsed;
  return true;
}

// A decimal fraction as from_chars reads one ("2", "2.5", ".5", "1e1"): no blanks, no sign
// in front, no hexadecimal, and nothing after it. strtod reads it, since the web build's
// library has no from_chars for double; the program keeps the C locale.
bool ParseDecimal(const std::string& text, double& value) {
  // strtod itself would skip leading blanks and accept a sign, "inf" or "nan"; the test of the
  // first character shuts these out.
  if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) return false;
  // Leaves out the x that strtod needs for hexadecimal, so "0x10" fails here.
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // Catches what the character test lets through: for "1e" strtod stops before the e, and for "."
  // it reads nothing. A huge "1e999" does pass, as infinity, so callers must check the range. Note
  // that value has been written even when this gives false.
  return end == text.c_str() + text.size();
}

// "YYYY-MM-DD HH:MM:SS.CC": a real calendar day inside the DOS calendar (1980-2099)
// and a time of day in hundredths.
bool ValidClock(std::string_view text) {
  CalendarDate date{};
  TimeOfDay time{};
  // The order matters: the year is looked at only once ParseClockText has reported success.
  return ParseClockText(text, date, time) && date.year >= 1980 && date.year <= 2099;
}

bool ReadAdapter(const std::string& value, PlatformOptions& options, std::string& error) {
  const std::optional<Adapter> adapter = AdapterNamed(value);
  // AdapterNamed gives an empty optional for a name it does not know; the value is quoted in the
  // message as it was typed.
  if (!adapter) {
    error = "option --adapter: \"" + value + "\" is not ega, vga or cga";
    return false;
  }
  options.adapter = *adapter;
  return true;
}

bool ReadTicksPerSecond(const std::string& value, PlatformOptions& options, std::string& error) {
  long ticks = 0;
  if (!ParseNumber(value, 1, 100000, ticks)) {
    error = "option --ticks-per-second: \"" + value + "\" is not a number from 1 to 100000";
    return false;
  }
  // The range check above keeps the number at 100000 or less, so it fits an int.
  options.ticksPerSecond = static_cast<int>(ticks);
  return true;
}

bool ReadHeapLimit(const std::string& value, PlatformOptions& options, std::string& error) {
  long bytes = 0;
  // Zero is refused; the upper bound is simply the largest long, so only a number that overflows
  // the type is too big.
  if (!ParseNumber(value, 1, std::numeric_limits<long>::max(), bytes)) {
    error = "option --heap-limit: \"" + value + "\" is not a positive number of bytes";
    return false;
  }
  options.heapLimit = bytes;
  return true;
}

bool ReadClock(const std::string& value, PlatformOptions& options, std::string& error) {
  if (!ValidClock(value)) {
    error = "option --clock: \"" + value + "\" is not a date and time \"YYYY-MM-DD HH:MM:SS.CC\"";
    return false;
  }
  // The text is stored as typed; the date and time parsed during the check are dropped, so whoever
  // needs them parses the text again.
  options.clock = value;
  return true;
}

bool ReadReplaySpeed(const std::string& value, PlatformOptions& options, std::string& error) {
  double speed = 0.0;
  // The parse comes first, so speed is compared only when it holds a full number. The negated
  // comparisons are false-proof for NaN as well, and the upper limit stops the infinity that
  // "1e999" yields.
  if (!ParseDecimal(value, speed) || !(speed >= 0.1) || !(speed <= 100.0)) {
    error = "option --replay-speed: \"" + value + "\" is not a number from 0.1 to 100";
    return false;
  }
  options.replaySpeed = speed;
  return true;
}

using K = OptionKind;
using O = PlatformOptions;

// In the order of the help text.
constexpr OptionSpec kOptions[] = {
    {.name = "--fullscreen", .kind = K::Switch, .help = "start in full screen", .flag = &O::fullscreen},
    {.name = "--adapter",
     .kind = K::Value,
     .argument = "ega|vga|cga",
     .help = "the graphics adapter found (640x350, 640x480 default, 640x200)",
     .read = ReadAdapter,
     .heldByJournal = 3,
     .toJournal = [](const O& options, JournalSettings& settings) { settings.adapter = options.adapter; },
     .fromJournal = [](const JournalSettings& settings, O& options) { options.adapter = settings.adapter; }},
    {.name = "--no-mouse",
     .kind = K::Switch,
     .help = "run as if no mouse driver were installed",
     .flag = &O::noMouse,
     .heldByJournal = 5,
     .toJournal = [](const O& options, JournalSettings& settings) { settings.mouse = !options.noMouse; },
     .fromJournal = [](const JournalSettings& settings, O& options) { options.noMouse = !settings.mouse; }},
    {.name = "--ticks-per-second",
     .kind = K::Value,
     .argument = "N",
     .help = "pace of the game loop, 1 to 100000 (default 200)",
     .read = ReadTicksPerSecond,
     .heldByJournal = 6,
     .toJournal = [](const O& options, JournalSettings& settings) {
       // Copied unchanged, unlike the mouse setting, which is turned round in both directions:
       // noMouse true is written as mouse false.
       settings.ticksPerSecond = options.ticksPerSecond;
     },
     .fromJournal = [](const JournalSettings& settings, O& options) {
       // This overwrites the pace in options. No choice of the user is lost, because a nonzero
       // heldByJournal already keeps this option from being given along with --replay.
       options.ticksPerSecond = settings.ticksPerSecond;
     }},
    {.name = "--heap-limit",
     .kind = K::Value,
     .argument = "BYTES",
     .help = "size of the heap the pop-up windows save their background in",
     .read = ReadHeapLimit,
     .heldByJournal = 4,
     .toJournal = [](const O& options, JournalSettings& settings) { settings.heapLimit = options.heapLimit; },
     .fromJournal = [](const JournalSettings& settings, O& options) { options.heapLimit = settings.heapLimit; }},
    {.name = "--headless", .kind = K::Switch, .help = "no window and no audio; virtual clock", .flag = &O::headless},
    {.name = "--script",
     .kind = K::File,
     .argument = "FILE",
     .help = "take keyboard and mouse input from a script (at most {largest input file})",
     .path = &O::script,
     .heldByJournal = 1},
    {.name = "--clock",
     .kind = K::Value,
     .argument = "\"YYYY-MM-DD HH:MM:SS.CC\"",
     .help = "headless: start of the virtual clock (default: now)",
     .read = ReadClock,
     .heldByJournal = 2},
    {.name = "--shots",
     .kind = K::Folder,
     .argument = "DIR",
     .help = "folder for the script's shot and dump files (default: .)",
     .path = &O::shots},
    {.name = "--trace",
     .kind = K::File,
     .argument = "FILE",
     .help = "one JSON line of the game records per pass of the game loop",
     .path = &O::trace},
    {.name = "--sound-log",
     .kind = K::File,
     .argument = "FILE",
     .help = "one line per speaker call",
     .path = &O::soundLog},
    {.name = "--xdg",
     .kind = K::Switch,
     .help = "keep the high scores and screenshots in $XDG_DATA_HOME/prallino\n"
             "(default ~/.local/share/prallino), not in the current folder",
     .flag = &O::xdg},
    {.name = "--record",
     .kind = K::File,
     .argument = "FILE",
     .help = "write every answer of the outside world to a journal",
     .path = &O::record,
     .heldByJournal = 7},
    {.name = "--replay",
     .kind = K::File,
     .argument = "FILE",
     .help = "play a journal back (at most {largest input file}): the same run, pass for\n"
             "pass; the adapter and mouse options come from the journal",
     .path = &O::replay},
    {.name = "--replay-speed",
     .kind = K::Value,
     .argument = "N",
     .help = "a window replay's pace, 0.1 to 100 times the recorded one\n"
             "(Space pauses, ESC stops, F12 still takes a shot)",
     .read = ReadReplaySpeed,
     .needsReplay = true},
    {.name = "--replay-output",
     .kind = K::Folder,
     .argument = "DIR",
     .help = "keep what a replay writes (its high scores) in DIR, a new or\n"
             "empty folder; else it goes with the replay's own folder",
     .path = &O::replayOutput,
     .needsReplay = true},
    {.name = "--help", .kind = K::Switch, .help = "print this text and exit", .flag = &O::help},
    {.name = "--version", .kind = K::Switch, .help = "print the version and exit", .flag = &O::version},
};

}  // namespace

// The span refers to an array that lives for the whole run, so callers may keep pointers to its
// entries, as the parser does.
std::span<const OptionSpec> OptionTable() { return kOptions; }
