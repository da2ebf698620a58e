// SPDX-License-Identifier: GPL-2.0-or-later
// The whole program against high-score files in places that used to hang it or end
// it by a signal: each run reaches the emergency stop on the list, which saves.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

// The opening, the read error of the file, then Q on the first list.
const char* const kToTheList =
    "wait 200\nkey SPACE\nwait 50\nkey RET\nwait 50\nkey RET\nwait 50\ntype Hans\nkey RET\nwait 50\n"
    "key SPACE\nwait 50\nkey Q\n";

// The soft file-size limit for as long as it lives; the hard limit stays.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lower = saved_;
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};

TEST(ResultFile, APipeOrAFileSizeLimitGivesTheSaveErrorNotAHangOrASignal) {
  struct Case {
    const char* what;
    std::function<void(const RunFolder&)> prepare;
    rlim_t sizeLimit;  // 0: none
  };
  const Case cases[] = {
      {"a pipe named PRALLINO.RES",
       [](const RunFolder& f) { ASSERT_EQ(mkfifo(f.File("PRALLINO.RES").c_str(), 0666), 0); }, 0},
      {"a file-size limit below the table's size", [](const RunFolder&) {}, 4096},
  };
  alarm(60);  // a run that hangs fails here rather than never
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunFolder folder;
    c.prepare(folder);
    ProgramRun run;
    if (c.sizeLimit != 0) {
      FileSizeLimit limit(c.sizeLimit);
      run = RunPrallino(folder, {"--headless"}, kToTheList);
    } else {
      run = RunPrallino(folder, {"--headless"}, kToTheList);
    }
    EXPECT_EQ(run.exitCode, 2) << "128 + 25 is SIGXFSZ";
    EXPECT_NE(run.out.find("Fehler beim Speichern von PRALLINO.RES"), std::string::npos) << run.out;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename();
      if (name != "script.txt" && name != ".stdout" && name != ".stderr") names.push_back(name);
    }
    // The pipe stays what it was; no file and no temporary file is left beside it.
    EXPECT_EQ(names, c.sizeLimit != 0 ? std::vector<std::string>{} : std::vector<std::string>{"PRALLINO.RES"});
  }
  alarm(0);
}

}  // namespace
