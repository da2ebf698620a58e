// SPDX-License-Identifier: GPL-2.0-or-later
// Recording and replaying the journal. Recording appends entries to a buffer
// that goes to the file as a compressed block at least once a second and at
// the end, and as it stands when the program crashes. Replaying reads the
// entries back in order.
#include "platform/harness/journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <iterator>
#include <cstdio>

#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard_feed.h"
#include "platform/files/whole_file.h"
#include "platform/harness/input_file.h"
#include "platform/runtime/halt.h"
#include "platform/world/input_feed.h"

namespace {

// Never outgrown, so a crash finds the buffer in place: room for the largest entry (a file
// read of up to 1 MiB) after a flush.
constexpr std::size_t kBufferBytes = 2u << 20;
constexpr std::size_t kFlushBytes = 1u << 19;  // a block is written once this much waits
constexpr double kFlushSeconds = 1.0;
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

struct JournalState {
  enum class Mode { Off, Recording, Replaying };
  Mode mode = Mode::Off;
  std::int64_t clockUs = 0;      // the program's clock
  std::int64_t journaledUs = 0;  // the clock as the journal has it so far
  long passes = 0;

  // Recording.
  std::string path;
  int fd = -1;
  bool writeFailed = false;
  std::string buffer;  // entries not yet in the file
  AnswerHistory history;
  std::chrono::steady_clock::time_point lastFlush{};
  struct sigaction crashActions[std::size(kCrashSignals)] = {};  // the handlers ours stand in for

  // Replaying.
  std::string loaded;  // the entries of the loaded journal
  std::unique_ptr<JournalDecoder> decoder;
  bool paced = false;
  double speed = 1.0;
  bool started = false;  // the pace's real start is known
  double realStart = 0.0;
  double pausedMs = 0.0;
  bool paused = false;
};

JournalState Journal;

// What a crash finds to write: the buffer's bytes from `from` to `to`, whole entries
// only (`to` moves on once an entry is complete), and not yet in the file.
struct CrashView {
  std::atomic<int> fd{-1};
  std::atomic<const char*> data{nullptr};
  std::atomic<std::size_t> from{0}, to{0};
};
CrashView Crash;

// The backend a replay paces on: the one the journal backend wraps.
struct PacingLink {
  Backend* inner = nullptr;
};
PacingLink Pacing;

// ---- Recording -------------------------------------------------------------

void WriteOrWarn(std::string_view bytes) {
  if (Journal.writeFailed || Journal.fd < 0) return;
  if (!WriteFully(Journal.fd, bytes.data(), bytes.size())) {
    Journal.writeFailed = true;
    std::fprintf(stderr, "prallino: --record: cannot write %s; the journal ends here\n", Journal.path.c_str());
  }
}

void Flush() {
  Journal.lastFlush = std::chrono::steady_clock::now();
  if (Journal.buffer.empty()) return;
  WriteOrWarn(CompressedBlock(Journal.buffer));
  Crash.from = Journal.buffer.size();  // in the file now
  Journal.buffer.clear();              // keeps its capacity, so the crash view's data stays put
  Crash.to = 0;
  Crash.from = 0;
}

// A crash: what waits goes to the file as it stands (nothing allocated), then the signal takes its course.
extern "C" void OnCrash(int signal) {
  const int fd = Crash.fd;
  const std::size_t from = Crash.from, to = Crash.to;
  const char* data = Crash.data;
  if (fd >= 0 && data != nullptr && to > from) {
    const std::string_view rest(data + from, to - from);
    unsigned char header[kBlockHeaderBytes];
    RawBlockHeader(rest, header);
    if (WriteFully(fd, header, sizeof header)) WriteFully(fd, rest.data(), rest.size());
  }
  // The program ends by the signal itself, as it would have without a journal.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// On: ours in place of the handlers there were; off: those handlers back.
void InstallCrashHandlers(bool on) {
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    if (!on) {
      sigaction(kCrashSignals[i], &Journal.crashActions[i], nullptr);
      continue;
    }
    struct sigaction action {};
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    sigaction(kCrashSignals[i], &action, &Journal.crashActions[i]);
  }
}

// What waits goes to the file when it has waited a second, or when there is much of it.
void FlushIfDue() {
  const auto now = std::chrono::steady_clock::now();
  if (Journal.buffer.size() >= kFlushBytes ||
      (!Journal.buffer.empty() && std::chrono::duration<double>(now - Journal.lastFlush).count() >= kFlushSeconds)) {
    Flush();
  }
}

void Append(const JournalEntry& entry) {
  if (Journal.buffer.size() + entry.answer.bytes.size() + 64 > Journal.buffer.capacity()) Flush();
  EncodeEntry(entry, Journal.history, Journal.buffer);
  Crash.data = Journal.buffer.data();
  Crash.to = Journal.buffer.size();
  // The time is looked at in the waits; here only the amount.
  if (Journal.buffer.size() >= kFlushBytes) Flush();
}

// The clock moved since the journal last had it: one entry of that kind says how far.
void AppendClock(JournalEntry::Kind kind, bool evenIfStill) {
  const std::int64_t delta = Journal.clockUs - Journal.journaledUs;
  if (delta == 0 && !evenIfStill) return;
  JournalEntry entry;
  entry.kind = kind;
  entry.deltaUs = delta;
  Journal.journaledUs = Journal.clockUs;
  Append(entry);
}

// ---- Replaying -------------------------------------------------------------

[[noreturn]] void OutOfStep() { throw ReplayOutOfStep{Journal.passes}; }

// The viewer's keys and requests: Space pauses, ESC and a closed window or an interrupt stop.
void TakeViewerInput() {
  if (TakeOutsideRequests()) throw ReplayStopped{};
  for (int code = TakeBufferedKey(); code >= 0; code = TakeBufferedKey()) {
    if (code == 0) {
      (void)TakeBufferedKey();  // the scan code of an extended key
    } else if (code == kKeySpace) {
      Journal.paused = !Journal.paused;
    } else if (code == kKeyEscape) {
      throw ReplayStopped{};
    }
  }
}

// Waits (paced replays) until the real time has caught up with the journal's clock.
void PaceTo(Backend& inner) {
  if (!Journal.paced) {
    if (TakeOutsideRequests()) throw ReplayStopped{};
    return;
  }
  if (!Journal.started) {
    Journal.started = true;
    Journal.realStart = inner.Now();
  }
  inner.Pump();  // events and frames even when the replay runs behind its pace
  const double due = static_cast<double>(Journal.clockUs) / 1000.0 / Journal.speed;
  for (;;) {
    TakeViewerInput();
    const double before = inner.Now();
    const double now = before - Journal.realStart - Journal.pausedMs;
    if (!Journal.paused && now >= due) return;
    inner.Sleep(Journal.paused ? 10.0 : std::min(due - now, 10.0));
    if (Journal.paused) Journal.pausedMs += inner.Now() - before;
  }
}

// The next entry; a journal used up ends the run as a used-up script does.
JournalEntry NextEntry() {
  JournalEntry entry;
  if (!Journal.decoder->Next(entry)) throw ScriptEnded{};
  return entry;
}

void ApplyClock(const JournalEntry& entry) {
  Journal.clockUs += entry.deltaUs;
  Journal.journaledUs = Journal.clockUs;
  if (Pacing.inner != nullptr) PaceTo(*Pacing.inner);
}

// ---- The journal as the services see it ------------------------------------

class Answers final : public AnswerJournal {
 public:
  bool Replaying() const override { return Journal.mode == JournalState::Mode::Replaying; }

  void Record(Question question, ::Answer& answer) override {
    if (Journal.mode == JournalState::Mode::Recording) {
      AppendClock(JournalEntry::Kind::AskClock, false);
      JournalEntry entry;
      entry.kind = JournalEntry::Kind::Answer;
      entry.question = question;
      entry.answer = answer;
      Append(entry);
      return;
    }
    for (;;) {
      JournalEntry entry = NextEntry();
      switch (entry.kind) {
        case JournalEntry::Kind::AskClock:
          ApplyClock(entry);
          break;
        case JournalEntry::Kind::Quit:
          RunQuitHandler();
          break;
        case JournalEntry::Kind::Wait:
          OutOfStep();
        case JournalEntry::Kind::Answer:
          if (entry.question != question) OutOfStep();
          answer = std::move(entry.answer);
          return;
      }
    }
  }

  void QuitTaken() override {
    if (Journal.mode != JournalState::Mode::Recording) return;
    AppendClock(JournalEntry::Kind::AskClock, false);
    JournalEntry entry;
    entry.kind = JournalEntry::Kind::Quit;
    Append(entry);
  }
};

Answers TheAnswers;

// ---- The backend -------------------------------------------------------------

class JournalBackend final : public Backend {
 public:
  explicit JournalBackend(std::unique_ptr<Backend> inner) : inner_(std::move(inner)) { Pacing.inner = inner_.get(); }
  ~JournalBackend() override {
    if (Pacing.inner == inner_.get()) Pacing.inner = nullptr;
  }
  JournalBackend(const JournalBackend&) = delete;
  JournalBackend& operator=(const JournalBackend&) = delete;

  int OpenDisplay(int width, int height) override {
    const ::Answer result = Answered(Question::Display, [&] {
      const int opened = inner_->OpenDisplay(width, height);
      Latch();
      return ::Answer{opened};
    });
    if (Journal.mode == JournalState::Mode::Replaying && result.n[0] == 0 && inner_->OpenDisplay(width, height) != 0) {
      std::fprintf(stderr, "prallino: replay: no display; the replay goes on unseen\n");
    }
    return static_cast<int>(result.n[0]);
  }
  void CloseDisplay() override { inner_->CloseDisplay(); }

  double Now() override {
    if (Journal.mode == JournalState::Mode::Off) return inner_->Now();
    return static_cast<double>(Journal.clockUs) / 1000.0;
  }

  void Pace() override {
    ++Journal.passes;
    Wait([this] { inner_->Pace(); });
  }
  void Idle() override {
    Wait([this] { inner_->Idle(); });
  }
  void Sleep(double ms) override {
    Wait([this, ms] { inner_->Sleep(ms); });
  }
  // The program's own deadlines reach the window's waits, except in a replay, whose
  // waits keep the recorded pace.
  void WakeBy(double ms) override {
    if (Journal.mode != JournalState::Mode::Replaying) inner_->WakeBy(ms);
  }
  void Pump() override { inner_->Pump(); }
  void Tone(int hz) override { inner_->Tone(hz); }
  void Shutdown() override { inner_->Shutdown(); }

 private:
  // Takes the inner backend's clock, to the microsecond, never backwards.
  void Latch() {
    if (Journal.mode != JournalState::Mode::Recording) return;
    const auto us = static_cast<std::int64_t>(std::llround(inner_->Now() * 1000.0));
    Journal.clockUs = std::max(Journal.clockUs, us);
  }

  template <typename Inner>
  void Wait(Inner wait) {
    switch (Journal.mode) {
      case JournalState::Mode::Off:
        wait();
        return;
      case JournalState::Mode::Recording:
        wait();
        Latch();
        // A wait inside an answer is journalled with that answer.
        if (InsideAsk()) {
          FlushIfDue();
        } else {
          AppendClock(JournalEntry::Kind::Wait, true);
        }
        return;
      case JournalState::Mode::Replaying: {
        JournalEntry entry = NextEntry();
        while (entry.kind == JournalEntry::Kind::Quit) {
          RunQuitHandler();
          entry = NextEntry();
        }
        if (entry.kind != JournalEntry::Kind::Wait) OutOfStep();
        ApplyClock(entry);
        return;
      }
    }
  }

  std::unique_ptr<Backend> inner_;
};

}  // namespace

std::unique_ptr<Backend> MakeJournalBackend(std::unique_ptr<Backend> inner) {
  return std::make_unique<JournalBackend>(std::move(inner));
}

bool LoadJournal(const std::string& path, JournalSettings& settings, std::string& entries, std::string& error) {
  std::string bytes;
  if (!ReadInputFile(path, "the journal", bytes, error)) return false;
  if (!ReadJournal(bytes, settings, entries, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool StartRecording(const std::string& path, const JournalSettings& settings, std::string& error) {
  StopJournal();
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = "option --record: cannot write " + path;
    return false;
  }
  Journal.mode = JournalState::Mode::Recording;
  Journal.path = path;
  Journal.fd = fd;
  Journal.buffer.reserve(kBufferBytes);
  Crash.data = Journal.buffer.data();
  Crash.from = 0;
  Crash.to = 0;
  Crash.fd = fd;
  WriteOrWarn(JournalFormatLine(settings));
  Journal.lastFlush = std::chrono::steady_clock::now();
  InstallCrashHandlers(true);
  SetAnswerJournal(&TheAnswers);
  return true;
}

void StartReplay(std::string entries, bool paced, double speed) {
  StopJournal();
  Journal.loaded = std::move(entries);
  Journal.mode = JournalState::Mode::Replaying;
  Journal.decoder = std::make_unique<JournalDecoder>(Journal.loaded);
  Journal.paced = paced;
  Journal.speed = speed > 0.0 ? speed : 1.0;
  SetAnswerJournal(&TheAnswers);
}

void StopJournal() {
  if (Journal.mode == JournalState::Mode::Recording) {
    Flush();
    Crash.fd = -1;
    InstallCrashHandlers(false);
    if (Journal.fd >= 0) close(Journal.fd);
  }
  if (ActiveAnswerJournal() == &TheAnswers) SetAnswerJournal(nullptr);
  Journal = JournalState{};
}
