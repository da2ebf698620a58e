// The high-score table's order and the list screen: entering a game's result,
// the date text of a new entry, and the list of the ten best in the ScoreWindow.
#pragma once

#include <string>

// The date put into a new entry, e.g. " 5. 3.1991" (day and month padded with blanks).
extern std::string DateText;

// A started game whose result is not in the table yet. The main loop sets it
// when NewGame has set up a game; EnterResult clears it. The emergency stop
// enters a result only while it is set (EnterPendingResult), so a game is
// entered at most once and nothing is entered before the first game.
extern bool GameResultPending;

// Enters the current result (PlayerName1/Score or PlayerName2/SecondScore) into
// entry 20 if it qualifies, marks it new and sorts both lists. Draws nothing.
void EnterResult();
// EnterResult, but only while GameResultPending; for the emergency stop.
void EnterPendingResult();
// Sets DateText from today's date.
void MakeDateText();
// Draws the list into the open ScoreWindow and waits for a key; Q stops the program.
void ShowResultList();

// Start-up state: no pending result, empty date text.
void ResetResultListState();
