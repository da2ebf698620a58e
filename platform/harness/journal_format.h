// SPDX-License-Identifier: GPL-2.0-or-later
// The journal file: a format line with its check, then numbered blocks of
// entries (each with its lengths and a CRC-32, zlib-compressed) and an end
// block. The entries are the waits with the clock they end at, the quit
// requests taken in, digests of the game's state, and the answers, each number
// written as its difference to the same question's last answer. JOURNAL.md
// describes the format in full.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/world/answers.h"

inline constexpr int kJournalFormatVersion = 2;

// What a journal says about the run it was recorded from: the program, the
// options that change the game, and what standard output was.
struct JournalSettings {
  std::string program;  // the program's version
  Adapter adapter = Adapter::VGA;
  bool mouse = true;
  long heapLimit = -1;  // -1: the default size
  int ticksPerSecond = 200;
  bool terminal = false;  // standard output was a terminal
  bool colours = false;   // and it took colour codes
  bool operator==(const JournalSettings&) const = default;
};

// The bounds a journal is held to, each checked before the memory for it is taken: the
// entries of one block unpacked (room for the largest answer, a file read of 1 MiB), all
// entries unpacked, their number, and the clock they reach.
inline constexpr std::size_t kLargestJournalBlock = std::size_t{2} << 20;
inline constexpr std::uint64_t kLargestJournalEntryBytes = std::uint64_t{128} << 20;
inline constexpr std::uint64_t kMostJournalEntries = std::uint64_t{64} << 20;
inline constexpr std::int64_t kLongestJournalClockUs = std::int64_t{1} << 40;  // some twelve days

// The first line of a journal, with its check and its newline.
std::string JournalFormatLine(const JournalSettings& settings);

// One entry of the journal.
struct JournalEntry {
  enum class Kind { Wait, AskClock, Quit, Digest, Answer };
  Kind kind = Kind::Wait;
  double clockMs = 0.0;      // Wait, AskClock: the program's clock after it, exactly
  std::uint32_t digest = 0;  // Digest: the CRC-32 of the game's records at that moment
  Question question = Question::KeyWaiting;
  ::Answer answer;
};

// What the entries so far leave behind, against which the next is written: the last
// answer to each question and the clock.
struct JournalHistory {
  std::array<std::array<std::int64_t, 4>, kQuestionCount> last{};
  double clockMs = 0.0;
};

// Appends the entry to raw. A clock must not be below the last one.
void EncodeEntry(const JournalEntry& entry, JournalHistory& history, std::string& raw);

// The blocks as they go into the file, numbered from 0: entries compressed (as they stand
// where they do not pack), as they stand where nothing may be allocated (after a crash),
// and the end of the journal.
inline constexpr std::size_t kBlockHeaderBytes = 17;
std::string PackedBlock(std::uint32_t sequence, std::string_view raw);
void RawBlockHeader(std::uint32_t sequence, std::string_view raw, unsigned char (&header)[kBlockHeaderBytes]);
std::string EndBlock(std::uint32_t sequence);

// Reads a journal file's entries block by block, holding one block unpacked at a time.
// Every bound and check is applied as it goes: Next gives false at the end of what is
// whole, with Error() set when the journal is damaged there.
class JournalReader {
 public:
  // Checks the format line; false with a one-line error when the file is not a journal
  // of this format. file must outlive the reader.
  bool Open(std::string_view file, JournalSettings& settings, std::string& error);
  // The next entry; false at the end, or where the journal is damaged (then Error()).
  bool Next(JournalEntry& entry);
  const std::string& Error() const { return error_; }
  // The file ends before its end block: its last block torn, or none after the last whole one.
  bool Torn() const { return torn_; }

 private:
  bool NextBlock();
  bool Fail(const std::string& why);

  std::string_view file_;
  std::size_t pos_ = 0;          // the next block's header in file_
  std::uint32_t sequence_ = 0;   // the next block's number
  bool ended_ = false;           // the end block, or a torn one, was met
  bool torn_ = false;
  std::string block_;            // the entries of the block being read
  std::size_t inBlock_ = 0;
  std::uint64_t entryBytes_ = 0, entries_ = 0;
  JournalHistory history_;
  std::string error_;
};

// Reads a whole journal file through: false with a one-line error when it is not one this
// program can replay; else its settings, and whether it stops before its end (torn).
bool CheckJournal(std::string_view file, JournalSettings& settings, bool& torn, std::string& error);
