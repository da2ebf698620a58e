// SPDX-License-Identifier: GPL-2.0-or-later
// Scripted runs: keyboard and mouse input from a file, shots and dumps.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ScriptLine {
  enum class Kind { Wait, Keys, Type, MouseMove, MouseDown, MouseUp, MouseClick, Shot, Dump };
  Kind kind;
  long ms = 0;                          // Wait
  std::vector<std::vector<int>> keys;   // Keys/Type: each key as its buffer codes (1 or 2 bytes); CTRL-BREAK is {-1}
  int dx = 0, dy = 0;                   // MouseMove
  int button = 0;                       // Mouse buttons: bit number 0 left, 1 right, 2 middle
  std::string file;                     // Shot/Dump
  int lineNumber = 0;
};

// Parses a script; on failure returns nullopt and error names the file and line.
std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, const std::string& fileName,
                                                   std::string& error);
// The codes a key name puts into the buffer (NAME of the `key` line), or empty if unknown.
std::vector<int> KeyNameCodes(const std::string& name);
// The named keys of the `key` line, each with its codes as in ScriptLine::keys; a
// single character not named here is the key that types it.
struct NamedKey {
  std::string_view name;
  std::vector<int> codes;
};
const std::vector<NamedKey>& NamedKeys();

// Runs the lines at every look at the input from now on; shots and dumps go into shotsFolder.
void StartScript(std::vector<ScriptLine> lines, std::string shotsFolder = ".");
bool ScriptActive();
// Runs the lines that are due at time now (ms); throws ScriptEnded when all is used up.
void RunScript(double now);
// When the next line is due (ms); after the last line, when its wait ends; negative if nothing waits.
double NextScriptTime();
void StopScript();

// Writes the game records as one JSON object (set by the program).
void SetDumpWriter(std::function<std::string()> writer);
