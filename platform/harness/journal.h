// SPDX-License-Identifier: GPL-2.0-or-later
// The journal: records every answer the outside world gives the program (and
// the clock at each wait) while the program runs, or gives them back in a
// replay, so that the run is the same pass for pass on any backend.
#pragma once

#include <memory>
#include <string>

#include "platform/harness/journal_format.h"
#include "platform/seam/backend.h"

// A replay whose journal does not fit the questions the program asks.
struct ReplayOutOfStep {
  long pass;  // passes of the game loop so far
};
// A replay stopped by its viewer (ESC, the window closed, an interrupt).
struct ReplayStopped {};

// Wraps a backend so that its clock and its display go through the journal:
// the clock moves only when the program waits, and is journalled to the
// microsecond. Transparent while no journal runs.
std::unique_ptr<Backend> MakeJournalBackend(std::unique_ptr<Backend> inner);

// Reads and checks the whole journal at path before anything starts: its
// settings and its entries; false with a one-line error when it is not one
// this program can replay.
bool LoadJournal(const std::string& path, JournalSettings& settings, std::string& entries, std::string& error);

// Starts recording into path (after ResetPlatform, with a journal backend in
// force); false with a one-line error when the file cannot be written.
bool StartRecording(const std::string& path, const JournalSettings& settings, std::string& error);
// Starts the replay of a loaded journal's entries (after ResetPlatform, with a
// journal backend in force). Paced: at the recorded pace times speed (Space
// pauses, ESC stops); else as fast as it goes.
void StartReplay(std::string entries, bool paced, double speed);
// Writes the rest of a recording and closes it; ends a replay. Any end of the run.
void StopJournal();
