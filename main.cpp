// SPDX-License-Identifier: GPL-2.0-or-later
// PRALLINO: reads the platform options, picks a backend, runs the program and
// returns its exit code.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/data_folder.h"
#include "platform/harness/input_file.h"
#include "platform/harness/journal.h"
#include "platform/harness/script.h"
#include "platform/harness/sound_log.h"
#include "platform/headless/headless_backend.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "platform/seam/backend.h"
#include "platform/services/exit_codes.h"
#include "platform/services/halt.h"
#include "platform/services/printable.h"
#include "platform/services/signals.h"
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

int Fail(int code, const std::string& message) {
  std::cerr << "prallino: " << Printable(message) << "\n";
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const std::optional<PlatformOptions> parsed = ParseOptions(args, error);
  if (!parsed) return Fail(kExitUsage, error);
  PlatformOptions options = *parsed;

  if (options.help) {
    std::cout << OptionsHelpText();
    return kExitNormal;
  }
  if (options.version) {
    std::cout << "PRALLINO " << PRALLINO_VERSION << "\n";
    return kExitNormal;
  }

  // The data folder becomes the current directory before any file is read or written.
  if (options.xdg && !EnterDataFolder(options, error)) return Fail(kExitUsage, error);
  // The window names a screenshot's folder when it is not where the player started.
  std::string shotFolder;
  if (options.xdg) {
    std::error_code ec;
    shotFolder = ShownFolder(std::filesystem::current_path(ec).string(), std::getenv("HOME"));
  }

  // The whole script is read and checked before anything starts.
  std::vector<ScriptLine> scriptLines;
  if (!options.script.empty()) {
    std::string text;
    if (!ReadInputFile(options.script, "the script", text, error)) return Fail(kExitUsage, error);
    std::optional<std::vector<ScriptLine>> lines = ParseScript(text, options.script, error);
    if (!lines) return Fail(kExitUsage, error);
    scriptLines = std::move(*lines);
  }

  // A journal to replay is read and checked whole before anything starts; it sets the game's options.
  std::string journalEntries;
  if (!options.replay.empty()) {
    JournalSettings recorded;
    if (!LoadJournal(options.replay, recorded, journalEntries, error)) return Fail(kExitUsage, error);
    options.adapter = recorded.adapter;
    options.noMouse = !recorded.mouse;
    options.heapLimit = recorded.heapLimit;
    options.ticksPerSecond = recorded.ticksPerSecond;
  }

  std::unique_ptr<Backend> backend;
  if (options.headless) {
    backend = MakeHeadlessBackend(options.ticksPerSecond);
  } else {
#ifdef PRALLINO_HAVE_SDL
    backend = MakeSdlBackend(options.ticksPerSecond, options.fullscreen, shotFolder);
#elif defined(PRALLINO_HAVE_WEB)
    backend = MakeWebBackend(options.ticksPerSecond);
#else
    return Fail(kExitGraphicsFailed, "built without a window and audio backend; run with --headless");
#endif
  }
  if (!options.record.empty() || !options.replay.empty()) backend = MakeJournalBackend(std::move(backend));
  ResetPlatform(options, std::move(backend));
  ResetGameState();

  if (!options.soundLog.empty() && !OpenSoundLog(options.soundLog)) {
    ActiveBackend().Shutdown();
    return Fail(kExitUsage, "option --sound-log: cannot write " + options.soundLog);
  }
  if (!OpenTrace(options.trace)) {
    ActiveBackend().Shutdown();
    CloseSoundLog();
    return Fail(kExitUsage, "option --trace: cannot write " + options.trace);
  }
  SetDumpWriter(GameRecordsJson);
  InstallSignalHandlers();
  if (!options.script.empty()) StartScript(std::move(scriptLines), options.shots);
  if (!options.record.empty()) {
    const JournalSettings settings{PRALLINO_VERSION, options.adapter, !options.noMouse, options.heapLimit,
                                   options.ticksPerSecond};
    if (!StartRecording(options.record, settings, error)) {
      ActiveBackend().Shutdown();
      CloseTrace();
      CloseSoundLog();
      return Fail(kExitUsage, error);
    }
  }
  if (!options.replay.empty()) StartReplay(std::move(journalEntries), !options.headless, options.replaySpeed);

  int exitCode = kExitNormal;
  try {
    RunProgram();
  } catch (const ProgramHalt& halt) {
    exitCode = halt.code;
  } catch (const ScriptEnded&) {
    std::cerr << (options.replay.empty() ? "script ended\n" : "replay ended\n");
    exitCode = kExitScriptEnded;
  } catch (const ReplayStopped&) {
    std::cerr << "replay stopped\n";
    exitCode = kExitScriptEnded;
  } catch (const ReplayOutOfStep& step) {
    std::cerr << "prallino: replay out of step at pass " << step.pass << "\n";
    exitCode = kExitReplayOutOfStep;
  } catch (const std::exception& failure) {
    std::cerr << "prallino: internal error: " << failure.what() << "\n";
    exitCode = kExitInternalError;
  }

  StopJournal();
  ActiveBackend().Shutdown();
  CloseTrace();
  CloseSoundLog();
#ifdef PRALLINO_HAVE_WEB
  ShowProgramEnd(exitCode);
#endif
  return exitCode;
}
