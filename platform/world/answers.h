// SPDX-License-Identifier: GPL-2.0-or-later
// The answers the outside world gives the program: a waiting key, a key read, a
// mouse read, the time and the date, the display, the file search and every file
// operation. Each passes through Answered, so that a journal (when one is in
// force) can write it down while recording, or give the recorded answer back
// instead of asking the world while replaying.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

enum class Question : std::uint8_t {
  KeyWaiting,   // 0 or 1
  KeyRead,      // the key code, or -1 for a break
  MouseRead,    // buttons, x, y
  TimeOfDay,    // hour, minute, second, hundredths
  Date,         // year, month, day, weekday
  Display,      // the result of opening the display
  FileSearch,   // result, attribute, time stamp, size; the name as bytes
  ProgramTime,  // the packed time stamp of the program's own file
  FileReset,    // the I/O result each file operation leaves waiting
  FileRewrite,
  FileRead,     // and, when the read succeeded, the record's bytes
  FileWrite,
  FileClose,
};
inline constexpr int kQuestionCount = 13;

// One answer: up to four numbers, and bytes for file contents and names.
struct Answer {
  Answer() = default;
  Answer(std::initializer_list<std::int64_t> numbers, std::string text = {}) : bytes(std::move(text)) {
    std::size_t i = 0;
    for (const std::int64_t number : numbers) {
      if (i < n.size()) n[i++] = number;
    }
  }
  std::array<std::int64_t, 4> n{};
  std::string bytes;
};

// The journal, as the services see it (the harness has the one in force).
class AnswerJournal {
 public:
  virtual ~AnswerJournal() = default;
  virtual bool Replaying() const = 0;
  // Recording: writes the answer down. Replaying: replaces it with the recorded
  // one; ends the run when the journal is used up or does not fit the question.
  virtual void Record(Question question, Answer& answer) = 0;
  // Recording: a request to quit is taken in and the quit handler runs now.
  virtual void QuitTaken() = 0;
};

void SetAnswerJournal(AnswerJournal* journal);  // nullptr: none (the default)
AnswerJournal* ActiveAnswerJournal();

// While one answer is being asked for, the answers and waits inside it belong
// to it: only the outermost is journalled. The quit handler starts afresh.
class AskScope {
 public:
  AskScope();
  ~AskScope();
  AskScope(const AskScope&) = delete;
  AskScope& operator=(const AskScope&) = delete;
};
class TopLevelScope {
 public:
  TopLevelScope();
  ~TopLevelScope();
  TopLevelScope(const TopLevelScope&) = delete;
  TopLevelScope& operator=(const TopLevelScope&) = delete;

 private:
  int saved_;
};
bool InsideAsk();

// The answer to question: from ask() (and written down when recording), or
// from the journal when replaying (then ask() is not called).
template <typename Ask>
Answer Answered(Question question, Ask&& ask) {
  AnswerJournal* journal = InsideAsk() ? nullptr : ActiveAnswerJournal();
  if (journal == nullptr) return std::forward<Ask>(ask)();
  Answer answer;
  if (!journal->Replaying()) {
    const AskScope scope;
    answer = std::forward<Ask>(ask)();
  }
  journal->Record(question, answer);
  return answer;
}

// True while a replay gives the answers (the services then leave the disk alone).
bool ReplayingAnswers();
