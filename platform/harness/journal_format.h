// SPDX-License-Identifier: GPL-2.0-or-later
// The journal file: a format line, then blocks of entries (each with its
// lengths and a CRC-32), zlib-compressed. The entries are the waits with the
// clock they end at, the quit requests taken in, and the answers, each number
// written as its difference to the same question's last answer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/world/answers.h"

inline constexpr int kJournalFormatVersion = 1;

// What a journal says about the run it was recorded from: the program and the
// options that change the game.
struct JournalSettings {
  std::string program;  // the program's version
  Adapter adapter = Adapter::VGA;
  bool mouse = true;
  long heapLimit = -1;  // -1: the default size
  int ticksPerSecond = 200;
  bool operator==(const JournalSettings&) const = default;
};

// The first line of a journal, with its newline.
std::string JournalFormatLine(const JournalSettings& settings);

// One entry of the journal.
struct JournalEntry {
  enum class Kind { Wait, AskClock, Quit, Answer };
  Kind kind = Kind::Wait;
  std::int64_t deltaUs = 0;  // Wait, AskClock: how far the clock moved, in microseconds
  Question question = Question::KeyWaiting;
  ::Answer answer;
};

// The last answer to each question, against which the next is written.
struct AnswerHistory {
  std::array<std::array<std::int64_t, 4>, kQuestionCount> last{};
};

// Appends the entry to raw.
void EncodeEntry(const JournalEntry& entry, AnswerHistory& history, std::string& raw);

// Reads the entries of raw one after the other.
class JournalDecoder {
 public:
  explicit JournalDecoder(std::string_view raw) : raw_(raw) {}
  // The next entry; false at the end, or on an entry that cannot be (then Damaged()).
  bool Next(JournalEntry& entry);
  bool Damaged() const { return damaged_; }

 private:
  std::string_view raw_;
  std::size_t pos_ = 0;
  AnswerHistory history_;
  bool damaged_ = false;
};

// A block of entries as it goes into the file: compressed, or (where
// nothing may be allocated, as after a crash) as it stands.
std::string CompressedBlock(std::string_view raw);
inline constexpr std::size_t kBlockHeaderBytes = 13;
void RawBlockHeader(std::string_view raw, unsigned char (&header)[kBlockHeaderBytes]);

// Reads a whole journal file: checks the format line, every block and every
// entry. False with a one-line error when it is not a journal this program can
// replay; else settings and the entries, one after the other, in raw.
bool ReadJournal(std::string_view file, JournalSettings& settings, std::string& raw, std::string& error);
