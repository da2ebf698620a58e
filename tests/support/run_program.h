// Runs the built program in a fresh temporary folder with a script, for the
// end-to-end tests. PRALLINO_BIN names the program (set by ctest).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

class RunFolder {
 public:
  RunFolder() {
    char pattern[] = "/tmp/prallino-run-XXXXXX";
    const char* made = mkdtemp(pattern);
    path_ = made ? made : "/tmp";
  }
  ~RunFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out << bytes;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ProgramPath() {
  const char* bin = std::getenv("PRALLINO_BIN");
  return bin ? bin : "./prallino";
}

// Runs the program in folder with the given arguments; script text goes to script.txt
// (passed as --script) unless empty. env entries are "NAME=value" to set or "-NAME" to unset.
inline ProgramRun RunPrallino(const RunFolder& folder, std::vector<std::string> args, const std::string& script,
                              const std::vector<std::string>& env = {}) {
  if (!script.empty()) {
    folder.Write("script.txt", script);
    args.insert(args.begin(), {"--script", "script.txt"});
  }
  const std::string outPath = (folder.path() / ".stdout").string();
  const std::string errPath = (folder.path() / ".stderr").string();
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
    std::vector<char*> argv;
    std::string bin = ProgramPath();
    argv.push_back(bin.data());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    _exit(127);
  }
  ProgramRun run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = folder.Read(".stdout");
  run.err = folder.Read(".stderr");
  return run;
}
