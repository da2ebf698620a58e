// SPDX-License-Identifier: GPL-2.0-or-later
#include "run.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/data_folder.h"
#include "platform/harness/input_file.h"
#include "platform/harness/journal.h"
#include "platform/harness/script.h"
#include "platform/harness/sound_log.h"
#include "platform/headless/headless_backend.h"
#include "platform/replay_folder.h"
#include "platform/reset.h"
#include "platform/runtime/exit_codes.h"
#include "platform/runtime/halt.h"
#include "platform/runtime/text_output_feed.h"
#include "platform/seam/backend.h"
#include "platform/text/printable.h"
#include "platform/world/signals.h"
#include "shell/game_state.h"
#include "shell/main_loop.h"
#include "shell/trace.h"

#ifdef PRALLINO_HAVE_SDL
#include "platform/sdl/sdl_backend.h"
#endif
#ifdef PRALLINO_HAVE_WEB
#include "platform/web/web_backend.h"
#endif

namespace {

// Why a run cannot start: its exit code and the one line that says why.
struct Refusal {
  int exitCode;
  std::string why;
};

// One run of the program. Start brings up what the options ask for, Play runs the program;
// the destructor takes down the backend, the journal, the trace, the sound log and a replay's
// folder, whichever of them had been started.
class Run {
 public:
  explicit Run(PlatformOptions options) : options_(std::move(options)) {}
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;
  ~Run();

  // Reads and checks everything before anything starts, then starts the platform and the
  // harness; the refusal when something cannot be used.
  std::optional<Refusal> Start();
  // Runs the program to its end; its exit code.
  int Play();

 private:
  std::optional<Refusal> ReadInputFiles();
  std::unique_ptr<Backend> MakeBackend() const;

  PlatformOptions options_;
  std::string shotFolder_;  // the folder the window names for a screenshot; empty: where it started
  std::vector<ScriptLine> scriptLines_;
  LoadedJournal journal_;
  ReplayFolder replayFolder_;
  bool platformUp_ = false;  // a backend is in force: there is something to take down
};

Run::~Run() {
  if (platformUp_) {
    StopJournal();
    ActiveBackend().Shutdown();
    CloseTrace();
    CloseSoundLog();
  }
  // Last, so that what the replay wrote is all there to keep.
  LeaveReplayFolder(replayFolder_, options_.replayOutput);
}

std::optional<Refusal> Run::Start() {
  std::string error;
  // The data folder becomes the current directory before any file is read or written.
  if (options_.xdg) {
    if (!EnterDataFolder(options_, error)) return Refusal{kExitUsage, error};
    // The window names a screenshot's folder when it is not where the player started.
    std::error_code ec;
    shotFolder_ = ShownFolder(std::filesystem::current_path(ec).string(), std::getenv("HOME"));
  }
  if (std::optional<Refusal> refusal = ReadInputFiles()) return refusal;
  // A replay writes into a folder of its own, never into the player's.
  if (!options_.replay.empty() && !EnterReplayFolder(options_, replayFolder_, error)) {
    return Refusal{kExitUsage, error};
  }

  std::unique_ptr<Backend> backend = MakeBackend();
  if (backend == nullptr) {
    return Refusal{kExitGraphicsFailed, "built without a window and audio backend; run with --headless"};
  }
  if (!options_.record.empty() || !options_.replay.empty()) {
    backend = MakeJournalBackend(std::move(backend),
                                 options_.headless ? JournalClock::Exact : JournalClock::Microseconds);
  }
  ResetPlatform(options_, std::move(backend));
  platformUp_ = true;
  ResetGameState();

  if (!options_.soundLog.empty() && !OpenSoundLog(options_.soundLog)) {
    return Refusal{kExitUsage, "option --sound-log: cannot write " + options_.soundLog};
  }
  if (!OpenTrace(options_.trace)) return Refusal{kExitUsage, "option --trace: cannot write " + options_.trace};
  SetDumpWriter(GameRecordsJson);
  SetJournalState(GameRecordsJson);
  InstallSignalHandlers();
  if (!options_.script.empty()) StartScript(std::move(scriptLines_), options_.shots);
  if (!options_.record.empty()) {
    JournalSettings settings = JournalSettingsOf(options_, PRALLINO_VERSION);
    const TextTerminal terminal = HostTextTerminal();
    settings.terminal = terminal.terminal;
    settings.colours = terminal.colours;
    if (!StartRecording(options_.record, settings, error)) return Refusal{kExitUsage, error};
  }
  if (!options_.replay.empty()) StartReplay(std::move(journal_), !options_.headless, options_.replaySpeed);
  return std::nullopt;
}

// The whole script, and a journal to replay, are read and checked before anything starts;
// the journal sets the game's options. So are the files a recording and a replay would write.
std::optional<Refusal> Run::ReadInputFiles() {
  std::string error;
  if (!options_.script.empty()) {
    std::string text;
    if (!ReadInputFile(options_.script, "the script", text, error)) return Refusal{kExitUsage, error};
    std::optional<std::vector<ScriptLine>> lines = ParseScript(text, options_.script, error);
    if (!lines) return Refusal{kExitUsage, error};
    scriptLines_ = std::move(*lines);
  }
  if (!options_.record.empty() && !MayRecordInto(options_.record, error)) return Refusal{kExitUsage, error};
  if (!options_.replay.empty()) {
    if (!LoadJournal(options_.replay, journal_, error)) return Refusal{kExitUsage, error};
    TakeJournalSettings(journal_.settings, options_);
  }
  if (!options_.replayOutput.empty() && !MayKeepReplayFilesIn(options_.replayOutput, error)) {
    return Refusal{kExitUsage, error};
  }
  return std::nullopt;
}

// The headless backend, or the one the build has for a window; nullptr when it has none.
std::unique_ptr<Backend> Run::MakeBackend() const {
  if (options_.headless) return MakeHeadlessBackend(options_.ticksPerSecond);
#ifdef PRALLINO_HAVE_SDL
  // A replay's screenshots go where the player started, not into the replay's own folder.
  return MakeSdlBackend(options_.ticksPerSecond, options_.fullscreen, shotFolder_,
                        replayFolder_.startedIn.empty() ? "." : replayFolder_.startedIn);
#elif defined(PRALLINO_HAVE_WEB)
  return MakeWebBackend(options_.ticksPerSecond);
#else
  return nullptr;
#endif
}

int Run::Play() {
  try {
    RunProgram();
  } catch (const ProgramHalt& halt) {
    return halt.code;
  } catch (const ScriptEnded&) {
    if (options_.replay.empty()) {
      std::cerr << "script ended\n";
    } else {
      std::cerr << (ReplayStopsShort() ? "replay ended: the recording stops here\n" : "replay ended\n");
    }
    return kExitScriptEnded;
  } catch (const ReplayStopped&) {
    std::cerr << "replay stopped\n";
    return kExitScriptEnded;
  } catch (const ReplayOutOfStep& step) {
    // The recorded version comes from the journal: its bytes are shown, not sent to the terminal.
    std::cerr << "prallino: " << Printable(OutOfStepMessage(step, PRALLINO_VERSION)) << "\n";
    return kExitReplayOutOfStep;
  } catch (const std::exception& failure) {
    std::cerr << "prallino: internal error: " << failure.what() << "\n";
    return kExitInternalError;
  }
  return kExitNormal;
}

}  // namespace

int RunProgramWith(PlatformOptions options) {
  std::optional<Refusal> refusal;
  int exitCode = kExitNormal;
  {
    Run run(std::move(options));
    refusal = run.Start();
    if (!refusal) exitCode = run.Play();
  }  // the run is taken down here, before its end is reported
  if (refusal) return RefuseToRun(refusal->exitCode, refusal->why);
#ifdef PRALLINO_HAVE_WEB
  ShowProgramEnd(exitCode);
#endif
  return exitCode;
}

int RefuseToRun(int exitCode, const std::string& why) {
  std::cerr << "prallino: " << Printable(why) << "\n";
  return exitCode;
}
