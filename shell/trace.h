// SPDX-License-Identifier: GPL-2.0-or-later
// The trace of a scripted run: one JSON object of the game records per pass
// of the game loop, and the same object for a dump.
#pragma once

#include <string>

// Opens (truncates) the trace file; an empty path turns tracing off. False if it cannot be written.
bool OpenTrace(const std::string& path);
// At the start of every game-loop pass: counts the pass and remembers Ball.waiting.
void BeginTracePass();
// At the end of every game-loop pass, before the heap release: writes one line.
void WriteTraceLine();
// The game records as one JSON object (the members of a trace line): ms and the
// other reals in their shortest exact form (whole milliseconds print without a fraction).
std::string GameRecordsJson();
// Appends the shortest text that reads back to v (std::to_chars's plain form); "null" if not finite.
void AppendReal(std::string& out, double v);
// Flushes and closes the trace file.
void CloseTrace();
// Closes the file and puts the pass counter back to 0.
void ResetTrace();
