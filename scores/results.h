// SPDX-License-Identifier: GPL-2.0-or-later
// The high-score file PRALLINO.RES: the table of 20 entries of 517 bytes, kept
// in memory exactly as it is stored and read and written as one 10340-byte block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/range_check.h"

// A length-prefixed text of up to 255 CP437 characters, 256 bytes. The bytes
// after the text are kept as they are.
struct StoredText {
  std::uint8_t length = 0;
  std::array<std::uint8_t, 255> chars{};

  std::string Text() const;         // the text of the first `length` characters
  void Assign(std::string_view s);  // at most 255 characters; the bytes after them stay
  bool operator==(const StoredText&) const = default;
};

// A signed 32-bit integer stored little-endian, two's complement, 4 bytes.
struct StoredInt32 {
  std::array<std::uint8_t, 4> bytes{};

  std::int32_t Get() const;       // the stored value
  void Set(std::int32_t value);   // stores value in the four bytes
  bool operator==(const StoredInt32&) const = default;
};

// One entry of the table, 517 bytes: name at 0, date at 256, score at 512, isNew at 516.
struct ResultEntry {
  StoredText name;
  StoredText date;
  StoredInt32 score;
  std::uint8_t isNew = 0;  // 1 on the entry made by the most recent result
  bool operator==(const ResultEntry&) const = default;
};

constexpr int ResultEntryCount = 20;
constexpr std::size_t ResultEntrySize = 517;
constexpr std::size_t ResultTableSize = 10340;

// Entries 1 to 20, one after the other; entries 11 to 20 are the list (rank 1 to 10).
using ResultTableType = CheckedArray<ResultEntry, 1, ResultEntryCount>;

extern ResultTableType ResultTable;

// A result entered in this run, as EnterResult had it.
struct NewResult {
  std::string name;
  std::string date;
  std::int32_t score = 0;
  bool operator==(const NewResult&) const = default;
};

// What the high scores know of this run; nothing at start-up.
struct ScoreState {
  // True once the table was loaded from the file or reset in this run: only then
  // does it hold the stored results, and only then may it be written.
  bool ResultsLoaded = false;
  // A started game whose result is not in the table yet. The main loop sets it
  // when NewGame has set up a game; EnterResult clears it. The emergency stop
  // enters a result only while it is set (EnterPendingResult), so a game is
  // entered at most once and nothing is entered before the first game.
  bool GameResultPending = false;
  // The date put into a new entry, e.g. " 5. 3.1991" (day and month padded with blanks).
  std::string DateText;
  // The file was there but could not be read: before a save replaces it, it is kept
  // beside as PRALLINO.RES.bak (in place of an older one), so no stored result is lost.
  bool keepUnreadFile = false;
  // Other games may share the file. The table as this run last found it there, read or
  // written (empty: no table could be read), and the results entered since the last save
  // that went through: a save that finds another table in the file takes that one and
  // enters these results into it again.
  std::string fileTable;
  std::vector<NewResult> unsaved;
  bool operator==(const ScoreState&) const = default;
};
extern ScoreState Scores;

extern const std::string_view ResultFileName;     // "PRALLINO.RES", current directory
extern const std::string_view ReadErrorMessage;   // "Fehler beim Lesen von PRALLINO.RES"
extern const std::string_view SaveErrorMessage;   // "Fehler beim Speichern von PRALLINO.RES"

// Reads the file into the table; on failure shows the read error and empties the table.
// Call once per run with the ScoreWindow open.
void LoadResults();
// Writes the table to the file; on failure shows the save error. Call with the ScoreWindow open.
void SaveResults();
// Writes the table to the file without drawing anything; false if it could not be written.
// For the emergency stop, when the graphics screen is already gone. The save locks the file's
// folder against other runs, and where one of them saved since this run read or wrote the file,
// it reads the file again and the table becomes that run's with this run's unsaved results
// entered again (MergeResults); otherwise the table is not changed.
bool WriteResultFile();
// Empties every entry (empty name and date, score 0, isNew 0) and counts as loaded.
void ResetResults();
// The error screen inside the open ScoreWindow: the message and a key; Q stops the program.
// Leaves LastKey at 27.
void ShowFileError(std::string_view message);
// The key wait of the error and list screens: every waiting character into LastKey
// (the last one counts) until it is not 0; Q, q or scan code 'Q' is the emergency stop.
void WaitForScreenKey();

