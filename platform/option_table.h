// SPDX-License-Identifier: GPL-2.0-or-later
// The table of the command-line options: each option once, with what the parser, the --help
// text, the journal's header and the --xdg anchoring need to know of it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/options.h"

// What follows an option's name.
enum class OptionKind {
  Switch,  // nothing: the option sets its flag
  File,    // a file name, not empty
  Folder,  // a folder name, not empty
  Value,   // any other value, read by the option's own function
};

struct OptionSpec {
  std::string_view name;      // "--adapter"
  OptionKind kind;
  std::string_view argument = {};  // the value as the help shows it ("ega|vga|cga"); none for a switch
  std::string_view help;  // the help's lines for it, '\n' between them; kLargestInputFileMark stands
                          // for the size of the largest script or journal
  bool PlatformOptions::* flag = nullptr;         // Switch: set by it
  std::string PlatformOptions::* path = nullptr;  // File, Folder: the name given
  // Value: stores the value, or sets error to a one-line message that names the option.
  bool (*read)(const std::string& value, PlatformOptions& options, std::string& error) = nullptr;
  // Nonzero: a replay takes it from its journal, so the option cannot go with --replay; of
  // several such given, the one of the lowest number is named.
  int heldByJournal = 0;
  bool needsReplay = false;  // only with --replay
  // Set when the journal's header holds it: copies it into a recording's header, and back
  // from the header of the journal a replay plays.
  void (*toJournal)(const PlatformOptions& options, JournalSettings& settings) = nullptr;
  void (*fromJournal)(const JournalSettings& settings, PlatformOptions& options) = nullptr;
};

inline constexpr std::string_view kLargestInputFileMark = "{largest input file}";

// Every option, in the order of the help text.
std::span<const OptionSpec> OptionTable();
