// SPDX-License-Identifier: GPL-2.0-or-later
// PRALLINO: reads the platform options, picks a backend, runs the program and
// returns its exit code.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/harness/script.h"
#include "platform/harness/sound_log.h"
#include "platform/headless/headless_backend.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "platform/seam/backend.h"
#include "platform/services/exit_codes.h"
#include "platform/services/halt.h"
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
  std::cerr << "prallino: " << message << "\n";
  return code;
}

// False when the file cannot be opened or read (a folder opens but cannot be read).
bool ReadWholeFile(const std::string& path, std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::string content;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return false;
  text = std::move(content);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const std::optional<PlatformOptions> parsed = ParseOptions(args, error);
  if (!parsed) return Fail(kExitUsage, error);
  const PlatformOptions& options = *parsed;

  if (options.help) {
    std::cout << OptionsHelpText();
    return kExitNormal;
  }
  if (options.version) {
    std::cout << "PRALLINO " << PRALLINO_VERSION << "\n";
    return kExitNormal;
  }

  // The whole script is read and checked before anything starts.
  std::vector<ScriptLine> scriptLines;
  if (!options.script.empty()) {
    std::string text;
    if (!ReadWholeFile(options.script, text)) return Fail(kExitUsage, options.script + ": cannot read the script");
    std::optional<std::vector<ScriptLine>> lines = ParseScript(text, options.script, error);
    if (!lines) return Fail(kExitUsage, error);
    scriptLines = std::move(*lines);
  }

  std::unique_ptr<Backend> backend;
  if (options.headless) {
    backend = MakeHeadlessBackend(options.ticksPerSecond);
  } else {
#ifdef PRALLINO_HAVE_SDL
    backend = MakeSdlBackend(options.ticksPerSecond, options.fullscreen);
#elif defined(PRALLINO_HAVE_WEB)
    backend = MakeWebBackend(options.ticksPerSecond);
#else
    return Fail(kExitGraphicsFailed, "built without a window and audio backend; run with --headless");
#endif
  }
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

  int exitCode = kExitNormal;
  try {
    RunProgram();
  } catch (const ProgramHalt& halt) {
    exitCode = halt.code;
  } catch (const ScriptEnded&) {
    std::cerr << "script ended\n";
    exitCode = kExitScriptEnded;
  } catch (const std::exception& failure) {
    std::cerr << "prallino: internal error: " << failure.what() << "\n";
    exitCode = kExitInternalError;
  }

  ActiveBackend().Shutdown();
  CloseTrace();
  CloseSoundLog();
#ifdef PRALLINO_HAVE_WEB
  ShowProgramEnd(exitCode);
#endif
  return exitCode;
}
