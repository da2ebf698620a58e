// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the built program in a fresh temporary folder with a script, for the
// end-to-end tests. PRALLINO_BIN names the program, PRALLINO_SOURCE the source
// tree with the scenario scripts below tests/ (both set by ctest).
#pragma once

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
};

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

// Starts the program in folder with the given arguments, standard output and error into the
// files outName and errName there; env entries are "NAME=value" to set or "-NAME" to unset.
// The process id, for WaitPrallino.
inline pid_t StartPrallino(const RunFolder& folder, std::vector<std::string> args, const std::string& outName,
                           const std::string& errName, const std::vector<std::string>& env = {}) {
  const std::string outPath = (folder.path() / outName).string();
  const std::string errPath = (folder.path() / errName).string();
  std::vector<char*> argv;
  std::string bin = ProgramPath();
  argv.push_back(bin.data());
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.path().c_str()) != 0) _exit(120);
    if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) _exit(121);
    for (const std::string& e : env) {
      if (!e.empty() && e[0] == '-') {
        unsetenv(e.c_str() + 1);
      } else {
        putenv(const_cast<char*>(e.c_str()));
      }
    }
    execv(bin.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

// Waits for a run StartPrallino started: its exit code and what it wrote.
inline ProgramRun WaitPrallino(const RunFolder& folder, pid_t pid, const std::string& outName,
                               const std::string& errName) {
  ProgramRun run;
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = folder.Read(outName);
  run.err = folder.Read(errName);
  return run;
}

// Runs the program in folder with the given arguments; script text goes to script.txt
// (passed as --script) unless empty. env entries are "NAME=value" to set or "-NAME" to unset.
inline ProgramRun RunPrallino(const RunFolder& folder, std::vector<std::string> args, const std::string& script,
                              const std::vector<std::string>& env = {}) {
  if (!script.empty()) {
    folder.Write("script.txt", script);
    args.insert(args.begin(), {"--script", "script.txt"});
  }
  return WaitPrallino(folder, StartPrallino(folder, std::move(args), ".stdout", ".stderr", env), ".stdout", ".stderr");
}

// Runs the program in folder with the script file below tests/ (see TestFile).
inline ProgramRun RunScenario(const RunFolder& folder, std::vector<std::string> args, const std::string& script,
                              const std::vector<std::string>& env = {}) {
  args.insert(args.begin(), {"--script", TestFile(script)});
  return RunPrallino(folder, std::move(args), "", env);
}
