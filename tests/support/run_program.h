// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the built program in a fresh temporary folder with a script, for the
// end-to-end tests. PRALLINO_BIN names the program, PRALLINO_SOURCE the source
// tree with the scenario scripts below tests/ (both set by ctest).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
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

// Runs program in dir with the given arguments, its standard output and error going to
// the files outPath and errPath; gives its exit code (128 + the signal when one ended it).
// env entries are "NAME=value" to set or "-NAME" to unset.
inline int RunProgramIn(const std::string& program, const std::filesystem::path& dir, std::vector<std::string> args,
                        const std::string& outPath, const std::string& errPath,
                        const std::vector<std::string>& env = {}) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) _exit(121);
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
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs the program in folder with the given arguments; script text goes to script.txt
// (passed as --script) unless empty. env as for RunProgramIn.
inline ProgramRun RunPrallino(const RunFolder& folder, std::vector<std::string> args, const std::string& script,
                              const std::vector<std::string>& env = {}) {
  if (!script.empty()) {
    folder.Write("script.txt", script);
    args.insert(args.begin(), {"--script", "script.txt"});
  }
  const std::string outPath = (folder.path() / ".stdout").string();
  const std::string errPath = (folder.path() / ".stderr").string();
  ProgramRun run;
  run.exitCode = RunProgramIn(ProgramPath(), folder.path(), std::move(args), outPath, errPath, env);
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
