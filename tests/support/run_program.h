// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the built program in a fresh temporary folder with a script, for the
// end-to-end tests. PRALLINO_BIN names the program, PRALLINO_SOURCE the source
// tree with the scenario scripts below tests/ (both set by ctest).
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  long peakKilobytes = 0;  // the most memory the run held at once (its peak resident set)
};

// Bounds for a run that, if the program goes wrong, would take memory or time without end: the
// address space it may take (0: any; not under AddressSanitizer, whose shadow takes terabytes of
// it) and the seconds before it is ended by SIGALRM (0: none).
struct RunBounds {
  std::size_t addressSpace = 0;
  unsigned seconds = 0;
};

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// The folder a run of the program works in.
using RunFolder = TempFolder;

inline std::string ProgramPath() {
  const char* bin = std::getenv("PRALLINO_BIN");
  return bin ? bin : "./prallino";
}

// A file of the tests by its path below tests/, e.g. "program/scripts/opening.txt".
inline std::string TestFile(const std::string& name) {
  const char* source = std::getenv("PRALLINO_SOURCE");
  return std::filesystem::absolute(std::filesystem::path(source ? source : ".") / "tests" / name).string();
}

// How a run of a program ended: its exit code (128 + the signal when one ended it) and the
// most memory it held at once (its peak resident set).
struct ProgramEnd {
  int exitCode = -1;
  long peakKilobytes = 0;
};

// Starts program in dir with the given arguments, its standard output and error going to the
// files outPath and errPath. env entries are "NAME=value" to set or "-NAME" to unset. The
// process id, for WaitProgram.
inline pid_t StartProgramIn(const std::string& program, const std::filesystem::path& dir,
                            std::vector<std::string> args, const std::string& outPath, const std::string& errPath,
                            const std::vector<std::string>& env = {}, const RunBounds& bounds = {}) {
  std::fflush(nullptr);  // else the child would write what the test has buffered a second time
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) _exit(121);
    if (bounds.addressSpace != 0 && !kAddressSanitizer) {
      const rlimit limit{bounds.addressSpace, bounds.addressSpace};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(122);
    }
    if (bounds.seconds != 0) alarm(bounds.seconds);  // a pending alarm outlives execv
    for (const std::string& e : env) {
      if (!e.empty() && e[0] == '-') {
        unsetenv(e.c_str() + 1);
      } else {
        putenv(const_cast<char*>(e.c_str()));
      }
    }
    std::vector<char*> argv;
    std::string bin = program;
    argv.push_back(bin.data());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

// Waits for a run StartProgramIn started: how it ended.
inline ProgramEnd WaitProgram(pid_t pid) {
  ProgramEnd end;
  int status = 0;
  rusage usage{};
  if (pid <= 0 || wait4(pid, &status, 0, &usage) != pid) return end;
  end.peakKilobytes = usage.ru_maxrss;
  end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return end;
}

// Runs program in dir with the given arguments, as StartProgramIn, and waits for it.
inline ProgramEnd RunProgramIn(const std::string& program, const std::filesystem::path& dir,
                               std::vector<std::string> args, const std::string& outPath, const std::string& errPath,
                               const std::vector<std::string>& env = {}, const RunBounds& bounds = {}) {
  return WaitProgram(StartProgramIn(program, dir, std::move(args), outPath, errPath, env, bounds));
}

// Starts the program in folder, standard output and error into the files outName and errName
// there, for WaitPrallino: for runs at the same time.
inline pid_t StartPrallino(const RunFolder& folder, std::vector<std::string> args, const std::string& outName,
                           const std::string& errName) {
  return StartProgramIn(ProgramPath(), folder.path(), std::move(args), (folder.path() / outName).string(),
                        (folder.path() / errName).string());
}

// Waits for a run StartPrallino started: its exit code and what it wrote.
inline ProgramRun WaitPrallino(const RunFolder& folder, pid_t pid, const std::string& outName,
                               const std::string& errName) {
  const ProgramEnd end = WaitProgram(pid);
  ProgramRun run;
  run.exitCode = end.exitCode;
  run.peakKilobytes = end.peakKilobytes;
  run.out = folder.Read(outName);
  run.err = folder.Read(errName);
  return run;
}

// Runs the program in folder with the given arguments; script text goes to script.txt
// (passed as --script) unless empty. env as for RunProgramIn.
inline ProgramRun RunPrallino(const RunFolder& folder, std::vector<std::string> args, const std::string& script,
                              const std::vector<std::string>& env = {}, const RunBounds& bounds = {}) {
  if (!script.empty()) {
    folder.Write("script.txt", script);
    args.insert(args.begin(), {"--script", "script.txt"});
  }
  const std::string outPath = (folder.path() / ".stdout").string();
  const std::string errPath = (folder.path() / ".stderr").string();
  const ProgramEnd end = RunProgramIn(ProgramPath(), folder.path(), std::move(args), outPath, errPath, env, bounds);
  ProgramRun run;
  run.exitCode = end.exitCode;
  run.peakKilobytes = end.peakKilobytes;
  run.out = folder.Read(".stdout");
  run.err = folder.Read(".stderr");
  return run;
}

// Runs the program in folder with the script file below tests/ (see TestFile).
inline ProgramRun RunScenario(const RunFolder& folder, std::vector<std::string> args, const std::string& script,
                              const std::vector<std::string>& env = {}) {
  args.insert(args.begin(), {"--script", TestFile(script)});
  return RunPrallino(folder, std::move(args), "", env);
}
