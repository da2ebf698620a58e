// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/options.h"

#include "platform/harness/input_file.h"
#include "platform/option_table.h"
#include "platform/text/printable.h"

namespace {

// Turns the command line into PlatformOptions, and moves settings between the options and a
// journal's header, all driven by the option table. ParseArgs splits each argument into name and
// value, finds its entry, lets Apply store the value and remembers the entry; only then does
// ClashWithReplay judge the combination. The first problem ends the parsing with a message. The
// help text is built from the same table, so its option list follows the entries.
const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : OptionTable())
    if (option.name == name) return &option;
  return nullptr;
}

// Stores one option's value; false with error set when the value is malformed.
bool Apply(const OptionSpec& option, const std::string& value, PlatformOptions& options, std::string& error) {
  switch (option.kind) {
    case OptionKind::Switch:
      // The entry names a member of PlatformOptions, so a Switch needs flag set, just as File and
      // Folder need path.
      options.*option.flag = true;
      return true;
    case OptionKind::File:
    case OptionKind::Folder:
      // An empty value can get here from "--script=" or from an empty argument after the name.
      if (value.empty()) {
        error = "option " + std::string(option.name) +
                (option.kind == OptionKind::File ? " needs a file name" : " needs a folder");
        return false;
      }
      options.*option.path = value;
      return true;
    case OptionKind::Value:
      break;
  }
  // Only Value entries reach this call, so each of them must have its read function set.
  return option.read(value, options, error);
}

// The option given that does not fit the presence or absence of --replay: with a replay, of the
// options its journal holds the one of the lowest number; without, one that needs a replay.
// nullptr when all fit.
const OptionSpec* ClashWithReplay(const std::vector<const OptionSpec*>& given, bool replay) {
  const OptionSpec* clash = nullptr;
  for (const OptionSpec* option : given) {
    // The lowest number wins, whatever the order given: with --adapter (3) and --script (1) beside
    // --replay, --script is named. Without a replay it is the first one on the command line.
    if (replay && option->heldByJournal != 0 &&
        (clash == nullptr || option->heldByJournal < clash->heldByJournal)) {
      clash = option;
    } else if (!replay && option->needsReplay && clash == nullptr) {
      clash = option;
    }
  }
  return clash;
}

std::optional<PlatformOptions> ParseArgs(const std::vector<std::string>& args, std::string& error) {
  PlatformOptions options;
  std::vector<const OptionSpec*> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A name needs at least one character after the two dashes. So "-x" and "--" are reported as
    // unknown options, while "x" and an empty argument are unexpected arguments.
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      error = arg.empty() || arg[0] != '-' ? "unexpected argument \"" + arg + "\"" : "unknown option " + arg;
      return std::nullopt;
    }
    // Only the first equals sign splits, so a file name may contain more of them. Without one,
    // find gives npos and substr takes the whole argument as the name.
    const std::size_t equals = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, equals);
    const OptionSpec* option = FindOption(name);
    if (option == nullptr) {
      error = "unknown option " + std::string(name);
      return std::nullopt;
    }
    std::string value;
    if (option->kind == OptionKind::Switch) {
      // Even "--fullscreen=" with nothing after the sign is refused.
      if (equals != std::string::npos) {
        error = "option " + std::string(name) + " takes no value";
        return std::nullopt;
      }
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // Takes the next argument whatever it looks like, even one starting with dashes, and steps
      // past it so that the loop does not read it as an option.
      value = args[++i];
    } else {
      error = "option " + std::string(name) + " needs a value";
      return std::nullopt;
    }
    // An option given twice is applied twice, so the later value replaces the earlier one.
    if (!Apply(*option, value, options, error)) return std::nullopt;
    given.push_back(option);
  }
  // Looked at after the loop, so --replay may stand before or after the options it clashes with.
  // Apply refuses an empty file name, so a non-empty one means the option was given.
  const bool replay = !options.replay.empty();
  if (const OptionSpec* clash = ClashWithReplay(given, replay)) {
    error = "option " + std::string(clash->name) +
            (replay ? " cannot go with --replay: the journal holds it" : " needs --replay");
    return std::nullopt;
  }
  return options;
}

// One option's lines of the help: its name and value, then its help in a column of its own.
void AppendOptionHelp(const OptionSpec& option, std::string& text) {
  constexpr std::size_t kHelpColumn = 29;
  const std::string indent(kHelpColumn, ' ');
  std::string head = "  " + std::string(option.name);
  if (!option.argument.empty()) head += " " + std::string(option.argument);
  text += head;
  // "  --adapter ega|vga|cga" is 23 long and gets 6 blanks. The head of --clock is 34 long, so its
  // help starts on the next line; a head of exactly 29 does too, as no blank would be left between
  // them.
  text += head.size() < kHelpColumn ? std::string(kHelpColumn - head.size(), ' ') : "\n" + indent;
  std::string help(option.help);
  // Searches from the start after each replacement, so the inserted text must not contain the
  // mark, or the loop would not end.
  for (std::size_t mark; (mark = help.find(kLargestInputFileMark)) != std::string::npos;)
    help.replace(mark, kLargestInputFileMark.size(), LargestInputFileText());
  // The increment puts the indent behind the line break and moves the next search past it;
  // otherwise the same break would be found again.
  for (std::size_t newline = 0; (newline = help.find('\n', newline)) != std::string::npos;)
    help.insert(++newline, indent);
  text += help + "\n";
}

}  // namespace

// On success error is left as the caller passed it.
std::optional<PlatformOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  std::optional<PlatformOptions> options = ParseArgs(args, error);
  if (!options) error = Printable(error);  // the values quoted in it stay on one line
  return options;
}

JournalSettings JournalSettingsOf(const PlatformOptions& options, const std::string& program) {
  JournalSettings settings;
  settings.program = program;
  // Entries without toJournal, such as --shots, leave no trace in the header.
  for (const OptionSpec& option : OptionTable())
    if (option.toJournal != nullptr) option.toJournal(options, settings);
  return settings;
}

// Replaces the adapter, mouse, pace and heap settings in options; the others stay as parsed.
void TakeJournalSettings(const JournalSettings& settings, PlatformOptions& options) {
  for (const OptionSpec& option : OptionTable())
    if (option.fromJournal != nullptr) option.fromJournal(settings, options);
}

std::string OptionsHelpText() {
  std::string text =
      "Usage: prallino [options]\n"
      "PRALLINO - fast wie Squash mit Hindernissen. Without options it runs as it always did;\n"
      "the options only choose the platform.\n"
      "\n";
  for (const OptionSpec& option : OptionTable()) AppendOptionHelp(option, text);
  return text +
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

