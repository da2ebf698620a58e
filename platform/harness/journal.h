// SPDX-License-Identifier: GPL-2.0-or-later
// The journal: records every answer the outside world gives the program (and
// the clock at each wait) while the program runs, or gives them back in a
// replay, so that the run is the same pass for pass on any backend.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/harness/journal_format.h"
#include "platform/seam/backend.h"

// A replay whose journal does not fit the program: a question it does not hold, or a
// state that differs from the recorded one.
struct ReplayOutOfStep {
  long pass;               // passes of the game loop so far
  double clockMs;          // the program's clock then
  std::string recordedBy;  // the version of the program that recorded the journal
};
// A replay stopped by its viewer (ESC, the window closed, an interrupt).
struct ReplayStopped {};

// The one line that says a replay is out of step, naming both versions when they differ.
std::string OutOfStepMessage(const ReplayOutOfStep& step, const std::string& thisProgram);

// How the wrapped backend's clock goes into the journal: a virtual clock exactly, so that
// recording changes nothing; a real one to the microsecond, which keeps the journal small.
enum class JournalClock { Exact, Microseconds };

// Wraps a backend so that its clock and its display go through the journal:
// the clock moves only when the program waits. Transparent while no journal runs.
std::unique_ptr<Backend> MakeJournalBackend(std::unique_ptr<Backend> inner, JournalClock clock);

// A journal read and checked, ready to be replayed.
struct LoadedJournal {
  JournalSettings settings;
  std::string file;   // the journal's bytes: its blocks are unpacked one at a time as the replay goes
  bool torn = false;  // it stops before its end: the recording was cut short
};

// Reads and checks the whole journal at path before anything starts; false with a
// one-line error when it is not one this program can replay.
bool LoadJournal(const std::string& path, LoadedJournal& journal, std::string& error);

// What the journal digests every second of play: the text of the game's records. Recording
// writes its CRC-32 down; a replay compares and ends out of step on the first difference.
void SetJournalState(std::function<std::string()> state);

// Whether path may take a new journal: it does not exist yet, or it is a journal (or empty);
// false with a one-line error when it is something else, which --record leaves alone.
bool MayRecordInto(const std::string& path, std::string& error);
// Starts recording into path (after ResetPlatform, with a journal backend in force): into
// the file itself when it is new, else into a temporary file beside it that replaces it when
// the recording ends. False with a one-line error when the file cannot be written.
bool StartRecording(const std::string& path, const JournalSettings& settings, std::string& error);
// Starts the replay of a loaded journal (after ResetPlatform, with a journal backend in
// force). Paced: at the recorded pace times speed (Space pauses, ESC stops); else as fast
// as it goes.
void StartReplay(LoadedJournal journal, bool paced, double speed);
// The replay ran out of its journal where the recording was cut short.
bool ReplayStopsShort();
// Writes the rest of a recording, its end, and puts it in place; ends a replay. Any end of the run.
void StopJournal();
