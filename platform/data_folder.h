// SPDX-License-Identifier: GPL-2.0-or-later
// The player's data folder (--xdg): $XDG_DATA_HOME/prallino as the current directory,
// so that the high-score file and the screenshots live there.
#pragma once

#include <string>

#include "platform/options.h"

// $XDG_DATA_HOME/prallino, or $HOME/.local/share/prallino when XDG_DATA_HOME is
// unset, empty or relative; empty with error set when HOME gives no absolute folder either.
std::string DataFolder(const char* xdgDataHome, const char* home, std::string& error);
// Creates the folder and its missing parents (new ones 0700) and makes it the current
// directory; false with error set to one line that names it and says why.
bool EnterFolder(const std::string& path, std::string& error);
// Makes the options' relative file and folder names absolute, so that they keep naming
// what they named where the program started (a name at its default, as the shots folder ".", stays).
void AnchorOptionPaths(PlatformOptions& options);
// All three with the environment's values: what --xdg does before anything else.
bool EnterDataFolder(PlatformOptions& options, std::string& error);
// A folder as the player knows it: HOME at its start written as "~".
std::string ShownFolder(const std::string& folder, const char* home);
