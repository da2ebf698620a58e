// SPDX-License-Identifier: GPL-2.0-or-later
// The high-score table's order and the list screen: entering a game's result,
// the date text of a new entry, and the list of the ten best in the ScoreWindow.
#pragma once

#include "scores/results.h"

// Enters the current result (PlayerName1/Score or PlayerName2/SecondScore) into
// entry 20 if it qualifies, marks it new and sorts both lists. Draws nothing.
void EnterResult();
// The table read from the file, with this run's unsaved results entered into it again
// (each as EnterResult did: the newest marked new); for a save that finds another table there.
void MergeResults(const ResultTableType& onDisk);
// EnterResult, but only while GameResultPending; for the emergency stop.
void EnterPendingResult();
// Sets DateText from today's date.
void MakeDateText();
// Draws the list into the open ScoreWindow and waits for a key; Q stops the program.
void ShowResultList();
