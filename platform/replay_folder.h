// SPDX-License-Identifier: GPL-2.0-or-later
// A replay's own folder: a fresh one the replay runs in, so that what it writes (the high
// scores of the recorded run among them) never reaches the player's files; only where
// --replay-output names a folder are the files kept, in that folder.
#pragma once

#include <string>

#include "platform/options.h"

// The folder a replay runs in, and the one to go back to.
struct ReplayFolder {
  std::string path;       // empty: none entered
  int previous = -1;      // the current directory before, open
  std::string startedIn;  // and its name
};

// Whether dir may take a replay's files: it does not exist yet, or it is an empty folder;
// false with error set to one line that names it.
bool MayKeepReplayFilesIn(const std::string& dir, std::string& error);
// Makes a fresh folder readable only by this user below $TMPDIR (or /tmp), anchors the
// options' relative paths where the program started, and makes the folder the current
// directory; false with error set to one line when it cannot.
bool EnterReplayFolder(PlatformOptions& options, ReplayFolder& folder, std::string& error);
// Copies the files the replay wrote into keepIn when it is not empty (made if missing;
// a file there is never replaced), goes back to the folder before and removes the replay's.
void LeaveReplayFolder(ReplayFolder& folder, const std::string& keepIn);
