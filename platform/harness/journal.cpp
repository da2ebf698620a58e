// SPDX-License-Identifier: GPL-2.0-or-later
// Recording and replaying the journal. Recording appends entries to a buffer
// that goes to the file as a compressed block at least once a second of the
// program's clock and at the end, and as it stands when the program crashes.
// Replaying reads the entries back in order, a block at a time.
#include "platform/harness/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard_feed.h"
#include "platform/files/whole_file.h"
#include "platform/harness/input_file.h"
#include "platform/harness/zlib_pack.h"
#include "platform/runtime/halt.h"
#include "platform/runtime/text_output_feed.h"
#include "platform/world/input_feed.h"

namespace {

// Never outgrown, so a crash finds the buffer in place: room for the largest entry (a file
// read of up to 1 MiB) after a flush, and no more than a block may hold.
constexpr std::size_t kBufferBytes = kLargestJournalBlock;
constexpr double kFlushMs = 1000.0;   // a block at least once a second of the program's clock
constexpr double kDigestMs = 1000.0;  // and a digest of the game's state as often
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

struct JournalState {
  enum class Mode { Off, Recording, Replaying };
  Mode mode = Mode::Off;
  double clockMs = 0.0;  // the program's clock
  long passes = 0;

  // Recording.
  std::string fileName;  // the file written: the journal, or the temporary one that replaces it
  std::string target;    // the journal a temporary file replaces at the end; empty: none
  int fd = -1;
  bool stopped = false;  // a write failed or the journal is full: nothing more goes in, and it has no end
  std::uint64_t written = 0, entryBytes = 0, entries = 0;
  std::uint32_t sequence = 0;  // the next block's number
  std::string buffer;          // entries not yet in the file
  JournalHistory history;
  double lastFlushMs = 0.0;
  double nextDigestMs = kDigestMs;
  struct sigaction crashActions[std::size(kCrashSignals)] = {};  // the handlers ours stand in for

  // Replaying.
  std::string file;  // the journal's bytes
  JournalReader reader;
  bool torn = false;
  std::string recordedBy;
  bool paced = false;
  double speed = 1.0;
  bool started = false;  // the pace's real start is known
  double realStart = 0.0;
  double pausedMs = 0.0;
  bool paused = false;
};

JournalState Journal;

// What a crash finds to write: the buffer's bytes from `from` to `to`, whole entries
// only (`to` moves on once an entry is complete), and not yet in the file; no file while
// a block is being written, as a block after a half-written one would damage the journal.
struct CrashView {
  std::atomic<int> fd{-1};
  std::atomic<const char*> data{nullptr};
  std::atomic<std::size_t> from{0}, to{0};
  std::atomic<std::uint32_t> sequence{0};
};
CrashView Crash;

// The backend a replay paces on: the one the journal backend wraps.
struct PacingLink {
  Backend* inner = nullptr;
};
PacingLink Pacing;

// The text of the game's state that digests are taken of (handed in by the program).
struct StateLink {
  std::function<std::string()> state;
};
StateLink State;

std::uint32_t StateDigest() {
  const std::string text = State.state();
  return Crc32(text.data(), text.size());
}

// ---- Recording -------------------------------------------------------------

void StopWriting(const std::string& why) {
  if (Journal.stopped) return;
  Journal.stopped = true;
  Crash.fd = -1;  // the file may end inside a block, or before one: nothing may follow
  std::fprintf(stderr, "prallino: --record: %s; the journal ends here\n", why.c_str());
}

void WriteOrStop(std::string_view bytes) {
  if (Journal.stopped || Journal.fd < 0) return;
  const int crashFd = Crash.fd;
  Crash.fd = -1;
  if (!WriteFully(Journal.fd, bytes.data(), bytes.size())) {
    StopWriting("cannot write " + Journal.fileName);
    return;
  }
  Crash.fd = crashFd;
  Journal.written += bytes.size();
}

// The buffer's entries as a block into the file; a journal that would grow past what a
// replay reads ends before it.
void Flush() {
  Journal.lastFlushMs = Journal.clockMs;
  if (Journal.buffer.empty() || Journal.stopped) return;
  const std::string block = PackedBlock(Journal.sequence, Journal.buffer);
  if (Journal.written + block.size() + kBlockHeaderBytes > kLargestInputFile ||
      Journal.entryBytes + Journal.buffer.size() > kLargestJournalEntryBytes) {
    StopWriting("the journal is full (" + LargestInputFileText() + ")");
  }
  WriteOrStop(block);
  Journal.entryBytes += Journal.buffer.size();
  Crash.sequence = ++Journal.sequence;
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
    RawBlockHeader(Crash.sequence, rest, header);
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

// What waits goes to the file when a second of the program's clock has passed since the last block.
void FlushIfDue() {
  if (Journal.clockMs - Journal.lastFlushMs >= kFlushMs) Flush();
}

void Append(const JournalEntry& entry) {
  if (Journal.stopped) return;
  if (Journal.buffer.size() + entry.answer.bytes.size() + 64 > Journal.buffer.capacity()) Flush();
  if (++Journal.entries > kMostJournalEntries) {
    StopWriting("the journal is full (" + std::to_string(kMostJournalEntries >> 20) + " Mi entries)");
    return;
  }
  EncodeEntry(entry, Journal.history, Journal.buffer);
  Crash.data = Journal.buffer.data();
  Crash.to = Journal.buffer.size();
}

// The clock as the journal has it moves on to the program's: an entry of that kind says where to.
void AppendClock(JournalEntry::Kind kind, bool evenIfStill) {
  if (Journal.clockMs == Journal.history.clockMs && !evenIfStill) return;
  if (Journal.clockMs * 1000.0 > static_cast<double>(kLongestJournalClockUs)) {
    StopWriting("the program's clock is past what a journal holds");
    return;
  }
  JournalEntry entry;
  entry.kind = kind;
  entry.clockMs = Journal.clockMs;
  Append(entry);
}

// Every second of the program's clock, at a wait of its own: the digest of the game's state.
void AppendDigestIfDue() {
  if (!State.state || Journal.clockMs < Journal.nextDigestMs) return;
  Journal.nextDigestMs = (std::floor(Journal.clockMs / kDigestMs) + 1.0) * kDigestMs;
  JournalEntry entry;
  entry.kind = JournalEntry::Kind::Digest;
  entry.digest = StateDigest();
  Append(entry);
}

// The file the recording goes into: path itself when it is new, else a temporary file beside
// the journal it replaces (where its links lead), with that journal's permissions.
bool OpenRecordingFile(const std::string& path, std::string& error) {
  error = "option --record: cannot write " + path;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return false;
    Journal.fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    Journal.fileName = path;
    return Journal.fd >= 0;
  }
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return false;
  Journal.target = resolved;
  std::string temporary = Journal.target + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 || fchmod(fd, st.st_mode & 0777) != 0) {
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  Journal.fd = fd;
  Journal.fileName = temporary;
  return true;
}

// The journal's end, and the file in place of the one it replaces; a journal without its
// end (a write failed, it is full) is left beside the old one, which stays whole.
void FinishRecording() {
  Flush();
  if (!Journal.stopped) WriteOrStop(EndBlock(Journal.sequence));
  if (Journal.fd < 0) return;
  const bool whole = !Journal.stopped && fsync(Journal.fd) == 0;
  close(Journal.fd);
  Journal.fd = -1;
  if (Journal.target.empty()) return;
  if (!whole || rename(Journal.fileName.c_str(), Journal.target.c_str()) != 0) {
    std::fprintf(stderr, "prallino: --record: %s is left as it was; the new journal is %s\n", Journal.target.c_str(),
                 Journal.fileName.c_str());
  }
}

// ---- Replaying -------------------------------------------------------------

[[noreturn]] void OutOfStep() { throw ReplayOutOfStep{Journal.passes, Journal.clockMs, Journal.recordedBy}; }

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
  const double due = Journal.clockMs / Journal.speed;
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
  if (!Journal.reader.Next(entry)) throw ScriptEnded{};
  return entry;
}

void ApplyClock(const JournalEntry& entry) {
  Journal.clockMs = entry.clockMs;
  if (Pacing.inner != nullptr) PaceTo(*Pacing.inner);
}

// The recorded digest against the state now: the first difference ends the replay.
void CompareDigest(const JournalEntry& entry) {
  if (State.state && StateDigest() != entry.digest) OutOfStep();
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
        case JournalEntry::Kind::Digest:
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
  JournalBackend(std::unique_ptr<Backend> inner, JournalClock clock) : inner_(std::move(inner)), clock_(clock) {
    Pacing.inner = inner_.get();
  }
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
    return Journal.clockMs;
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
  // Takes the inner backend's clock (a real one to the microsecond), never backwards.
  void Latch() {
    if (Journal.mode != JournalState::Mode::Recording) return;
    double now = inner_->Now();
    if (clock_ == JournalClock::Microseconds) now = static_cast<double>(std::llround(now * 1000.0)) / 1000.0;
    if (now > Journal.clockMs) Journal.clockMs = now;
  }

  template <typename Inner>
  void Wait(Inner wait) {
    switch (Journal.mode) {
      case JournalState::Mode::Off:
        wait();
        return;
      case JournalState::Mode::Recording:
        // A wait inside an answer is journalled with that answer.
        if (!InsideAsk()) AppendDigestIfDue();
        wait();
        Latch();
        if (!InsideAsk()) AppendClock(JournalEntry::Kind::Wait, true);
        FlushIfDue();
        return;
      case JournalState::Mode::Replaying: {
        JournalEntry entry = NextEntry();
        for (;; entry = NextEntry()) {
          if (entry.kind == JournalEntry::Kind::Quit) {
            RunQuitHandler();
          } else if (entry.kind == JournalEntry::Kind::Digest) {
            CompareDigest(entry);
          } else {
            break;
          }
        }
        if (entry.kind != JournalEntry::Kind::Wait) OutOfStep();
        ApplyClock(entry);
        return;
      }
    }
  }

  std::unique_ptr<Backend> inner_;
  JournalClock clock_;
};

// A journal's first bytes, whatever its version.
constexpr std::string_view kJournalMagic = "PRALLINO-JOURNAL ";

}  // namespace

std::string OutOfStepMessage(const ReplayOutOfStep& step, const std::string& thisProgram) {
  char at[32];
  std::snprintf(at, sizeof at, "%.2f s", step.clockMs / 1000.0);
  std::string line = std::string("replay out of step at ") + at + ": the program differs from the one that recorded";
  if (step.recordedBy != thisProgram) line += " (recorded by " + step.recordedBy + ", this is " + thisProgram + ")";
  return line;
}

std::unique_ptr<Backend> MakeJournalBackend(std::unique_ptr<Backend> inner, JournalClock clock) {
  return std::make_unique<JournalBackend>(std::move(inner), clock);
}

bool LoadJournal(const std::string& path, LoadedJournal& journal, std::string& error) {
  journal = LoadedJournal{};
  if (!ReadInputFile(path, "the journal", journal.file, error)) return false;
  if (!CheckJournal(journal.file, journal.settings, journal.torn, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

void SetJournalState(std::function<std::string()> state) { State.state = std::move(state); }

bool MayRecordInto(const std::string& path, std::string& error) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return true;  // a new file, or one that cannot be written: said at the start
  std::string head;
  bool journal = false;
  if (S_ISREG(st.st_mode)) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
      char bytes[kJournalMagic.size()];
      const ssize_t got = read(fd, bytes, sizeof bytes);
      journal = got == 0 || (got == static_cast<ssize_t>(sizeof bytes) && std::string_view(bytes, sizeof bytes) == kJournalMagic);
      close(fd);
    }
  }
  if (journal) return true;
  error = "option --record: " + path + " is not a journal; it is left as it is";
  return false;
}

bool StartRecording(const std::string& path, const JournalSettings& settings, std::string& error) {
  StopJournal();
  if (!MayRecordInto(path, error) || !OpenRecordingFile(path, error)) {
    Journal = JournalState{};
    return false;
  }
  Journal.mode = JournalState::Mode::Recording;
  Journal.buffer.reserve(kBufferBytes);
  Crash.data = Journal.buffer.data();
  Crash.from = 0;
  Crash.to = 0;
  Crash.sequence = 0;
  Crash.fd = Journal.fd;
  WriteOrStop(JournalFormatLine(settings));
  InstallCrashHandlers(true);
  SetAnswerJournal(&TheAnswers);
  return true;
}

void StartReplay(LoadedJournal journal, bool paced, double speed) {
  StopJournal();
  Journal.file = std::move(journal.file);
  JournalSettings settings;
  std::string error;
  Journal.reader.Open(Journal.file, settings, error);  // checked whole by LoadJournal
  Journal.torn = journal.torn;
  Journal.recordedBy = journal.settings.program;
  Journal.mode = JournalState::Mode::Replaying;
  Journal.paced = paced;
  Journal.speed = speed > 0.0 ? speed : 1.0;
  // Standard output as the recorded run found it, so that the replay writes the same bytes.
  TakeTextTerminal(TextTerminal{journal.settings.terminal, journal.settings.colours});
  SetAnswerJournal(&TheAnswers);
}

bool ReplayStopsShort() { return Journal.mode == JournalState::Mode::Replaying && Journal.torn; }

void StopJournal() {
  if (Journal.mode == JournalState::Mode::Recording) {
    Crash.fd = -1;
    InstallCrashHandlers(false);
    FinishRecording();
  }
  if (ActiveAnswerJournal() == &TheAnswers) SetAnswerJournal(nullptr);
  Journal = JournalState{};
}
