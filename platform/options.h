// SPDX-License-Identifier: GPL-2.0-or-later
// The platform's command-line options (they only choose the platform).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/harness/journal_format.h"

struct PlatformOptions {
  bool headless = false;
  std::string script;       // empty: no script
  std::string clock;        // "YYYY-MM-DD HH:MM:SS.CC"; empty: the host's local time
  Adapter adapter = Adapter::VGA;
  std::string shots = ".";
  std::string trace;        // empty: no trace
  std::string soundLog;     // empty: no sound log
  long heapLimit = -1;      // -1: default size
  bool noMouse = false;
  int ticksPerSecond = 200;
  bool fullscreen = false;
  bool help = false;
  bool version = false;
  bool xdg = false;         // the data folder as the current directory
  std::string record;       // empty: no journal written
  std::string replay;       // empty: no replay
  double replaySpeed = 1.0; // a window replay's pace against the recorded one
  std::string replayOutput; // empty: what a replay writes is thrown away
};

// Parses the arguments after the program name; on failure returns nullopt and
// sets error to a one-line message that names the option.
std::optional<PlatformOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
// The --help text: every option and the keys of the game.
std::string OptionsHelpText();
// The journal's header for a recording of a run with these options by that program version.
JournalSettings JournalSettingsOf(const PlatformOptions& options, const std::string& program);
// Sets the options a journal's header holds as the header of the journal to replay says.
void TakeJournalSettings(const JournalSettings& settings, PlatformOptions& options);
