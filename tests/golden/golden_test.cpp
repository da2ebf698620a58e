// SPDX-License-Identifier: GPL-2.0-or-later
// The golden runs: every scenario of tests/golden gives, to the byte, the files its
// manifest records (by their SHA-256) and its exit code, played from its script, again
// while recording a journal, and once more when that journal is replayed. A change of
// behaviour, however deterministic, shows here; tools/update-golden.sh records a
// deliberate one. tests/golden/README.md describes the scenarios and their manifests.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "golden/sha256.h"
#include "support/files.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// The title shows the date of the program's own file: the golden runs use a copy dated
// 1991-03-05 12:00 UTC (the same day in every time zone from UTC-11 to UTC+11).
constexpr std::time_t kProgramTime = 668174400;

const fs::path kScenarios = PRALLINO_GOLDEN_DIR;
constexpr const char* kJournal = "run.jnl";
constexpr const char* kKept = "kept";  // the folder a replay keeps its own files in
constexpr int kRefused = 64;  // the exit code of a run refused before it starts

struct Manifest {
  std::vector<std::string> options;           // in order, each option and value its own argument
  std::set<std::string> readOnly;             // the files named by --script and --replay
  int exitCode = -1;
  std::map<std::string, std::string> digests;  // name: SHA-256; stdout and stderr among them
};

Manifest ReadManifest(const std::string& name) {
  Manifest m;
  for (const std::string& line : TextLines(ReadFile(kScenarios / name / "manifest.txt"))) {
    if (line.rfind("option ", 0) == 0) {
      const std::string rest = line.substr(7);
      const std::size_t blank = rest.find(' ');
      m.options.push_back(rest.substr(0, blank));
      if (blank != std::string::npos) {
        m.options.push_back(rest.substr(blank + 1));
        if (m.options[m.options.size() - 2] == "--script" || m.options[m.options.size() - 2] == "--replay")
          m.readOnly.insert(m.options.back());
      }
    } else if (line.rfind("exit ", 0) == 0) {
      m.exitCode = std::atoi(line.c_str() + 5);
    } else if (line.size() > 66 && line.compare(64, 2, "  ") == 0) {
      m.digests[line.substr(66)] = line.substr(0, 64);
    }
  }
  return m;
}

bool IsReplay(const Manifest& m) { return std::find(m.options.begin(), m.options.end(), "--replay") != m.options.end(); }

// The files the scenario's script writes by "shot" and "dump": a replay has no script to ask for them.
std::set<std::string> ScriptFiles(const std::string& name, const Manifest& m) {
  std::set<std::string> files;
  for (std::size_t i = 0; i + 1 < m.options.size(); ++i) {
    if (m.options[i] != "--script") continue;
    for (const std::string& line : TextLines(ReadFile(kScenarios / name / m.options[i + 1]))) {
      if (line.rfind("shot ", 0) == 0 || line.rfind("dump ", 0) == 0) files.insert(line.substr(5));
    }
  }
  return files;
}

// The digests of the scenario's input files.
std::set<std::string> InputDigests(const std::string& name) {
  std::set<std::string> digests;
  for (const fs::directory_entry& entry : fs::directory_iterator(kScenarios / name)) {
    if (entry.path().filename() != "manifest.txt") digests.insert(FileSha256Hex(entry.path().string()));
  }
  return digests;
}

std::vector<std::string> ScenarioNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(kScenarios)) {
    if (fs::exists(entry.path() / "manifest.txt")) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// One run of a scenario: its folder (the program's files) and its standard output and error.
struct Leg {
  fs::path folder;
  int exitCode = -1;
  std::string out, err;
  std::map<std::string, std::string> digests;  // every file it wrote, stdout and stderr
};

class Golden : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    name_ = GetParam();
    manifest_ = ReadManifest(name_);
    ASSERT_GE(manifest_.exitCode, 0) << name_ << ": the manifest has no exit line";
    ASSERT_FALSE(manifest_.digests.empty()) << name_ << ": the manifest has no digests";
    // Kept below the build folder when a leg fails, for a look; removed when all is well.
    base_ = fs::absolute("golden-runs") / name_;
    fs::remove_all(base_);
    fs::create_directories(base_);
    program_ = base_ / "prallino";
    const char* bin = std::getenv("PRALLINO_BIN");
    fs::copy_file(bin ? bin : "./prallino", program_);
    const struct timespec times[2] = {{kProgramTime, 0}, {kProgramTime, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, program_.c_str(), times, 0), 0);
  }

  void TearDown() override {
    if (HasFailure()) {
      std::cerr << "golden run " << name_ << ": its files are kept in " << base_.string() << "\n";
    } else {
      fs::remove_all(base_);
    }
  }

  // Runs the program headless in a fresh folder named leg, with the scenario's input files
  // (unless replaying a journal) and the given options.
  Leg Run(const std::string& leg, const std::vector<std::string>& options, bool withInputs) {
    Leg run;
    run.folder = base_ / leg;
    fs::create_directories(run.folder);
    if (withInputs) {
      for (const fs::directory_entry& entry : fs::directory_iterator(kScenarios / name_)) {
        if (entry.path().filename() != "manifest.txt") fs::copy_file(entry.path(), run.folder / entry.path().filename());
      }
    }
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"--trace", "trace.jsonl", "--sound-log", "sound.log", "--shots", "."});
    const std::string out = (base_ / (leg + ".stdout")).string();
    const std::string err = (base_ / (leg + ".stderr")).string();
    run.exitCode = RunProgramIn(program_.string(), run.folder, args, out, err).exitCode;
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    // Files in folders by their path inside the run's folder ("kept/PRALLINO.RES").
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(run.folder)) {
      if (entry.is_directory()) continue;
      run.digests[fs::relative(entry.path(), run.folder).generic_string()] = FileSha256Hex(entry.path().string());
    }
    run.digests["stdout"] = Sha256Hex(run.out);
    run.digests["stderr"] = Sha256Hex(run.err);
    return run;
  }

  // Every file of the manifest (but those in optional) was written with its digest, and no
  // other file (but those in skip).
  void ExpectManifest(const std::string& leg, const Leg& run, const std::set<std::string>& skip,
                      const std::set<std::string>& optional = {}) {
    const std::string where = name_ + ", " + leg + " (kept in " + run.folder.string() + "): ";
    EXPECT_EQ(run.exitCode, manifest_.exitCode) << where << "the exit code; stderr: " << run.err;
    for (const auto& [file, digest] : manifest_.digests) {
      const auto found = run.digests.find(file);
      if (found != run.digests.end()) {
        EXPECT_EQ(found->second, digest) << where << file << " differs from the manifest";
      } else if (!optional.count(file)) {
        ADD_FAILURE() << where << file << " was not written";
      }
    }
    for (const auto& [file, digest] : run.digests) {
      if (!manifest_.digests.count(file) && !skip.count(file))
        ADD_FAILURE() << where << file << " was written but is not in the manifest";
    }
  }

  std::string name_;
  Manifest manifest_;
  fs::path base_, program_;
};

TEST_P(Golden, RunRecordingAndReplayGiveTheManifest) {
  const Leg plain = Run("run", manifest_.options, true);
  ExpectManifest("the run", plain, manifest_.readOnly);
  if (IsReplay(manifest_)) return;  // the scenario is a replay itself; a replay cannot record

  // Recording changes nothing but adds the journal; a run refused before it starts has none.
  std::vector<std::string> recording = manifest_.options;
  recording.insert(recording.end(), {"--record", kJournal});
  const Leg recorded = Run("record", recording, true);
  std::set<std::string> skip = manifest_.readOnly;
  skip.insert(kJournal);
  ExpectManifest("the recorded run", recorded, skip);
  if (manifest_.exitCode == kRefused) {
    EXPECT_FALSE(fs::exists(recorded.folder / kJournal)) << name_ << ": a journal of a run that never started";
    return;
  }
  ASSERT_TRUE(fs::exists(recorded.folder / kJournal)) << name_ << ": no journal";

  // The replay gets its answers from the journal alone, in a folder of its own: no script
  // asks for shots and dumps, and no input file is there to be left as it was or kept as a
  // backup (a file of an input's bytes); the rest is the same, and so is the output, but a
  // run that its script ended is a replay that its journal ended. What the replay wrote
  // itself it keeps only where it is told (kept/), under the names the recorded run wrote.
  fs::create_directories(base_ / "replay");
  fs::copy_file(recorded.folder / kJournal, base_ / "replay" / kJournal);
  Leg replayed = Run("replay", {"--replay", kJournal, "--replay-output", kKept}, false);
  for (auto it = replayed.digests.begin(); it != replayed.digests.end();) {
    const std::string prefix = std::string(kKept) + "/";
    if (it->first.rfind(prefix, 0) != 0) {
      ++it;
      continue;
    }
    const std::string name = it->first.substr(prefix.size());
    EXPECT_FALSE(replayed.digests.count(name)) << name_ << ", the replay wrote " << name << " outside its own folder";
    replayed.digests[name] = it->second;
    it = replayed.digests.erase(it);
  }
  replayed.digests.erase("stderr");  // compared below
  std::set<std::string> optional = ScriptFiles(name_, manifest_);
  for (const auto& [file, digest] : manifest_.digests) {
    if (InputDigests(name_).count(digest)) optional.insert(file);
  }
  optional.insert("stderr");
  ExpectManifest("the replay", replayed, {kJournal}, optional);
  std::string err = recorded.err;
  if (const std::size_t at = err.rfind("script ended\n"); at != std::string::npos && at + 13 == err.size())
    err.replace(at, 12, "replay ended");
  EXPECT_EQ(replayed.err, err) << name_ << ", the replay: stderr";
}

INSTANTIATE_TEST_SUITE_P(Scenario, Golden, testing::ValuesIn(ScenarioNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(GoldenDigest, IsSha256) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 56 bytes: the length no longer fits the first block.
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
