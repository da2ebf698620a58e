// Start-up for the service tests: the platform headless at a fixed clock, and a
// scratch folder that the test may make the current directory.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/options.h"
#include "platform/reset.h"

inline PlatformOptions ServiceOptions() {
  PlatformOptions options;
  options.headless = true;
  options.clock = "1991-03-05 09:05:07.00";
  return options;
}

inline void StartServices(PlatformOptions options = ServiceOptions()) { ResetPlatform(options); }

// A backend that only keeps a clock and remembers what reached the speaker.
class RecordingBackend final : public Backend {
 public:
  explicit RecordingBackend(std::vector<int>* tones) : tones_(tones) {}
  int OpenDisplay(int, int) override { return 0; }
  void CloseDisplay() override {}
  double Now() override { return now_; }
  void Pace() override { now_ += 5; }
  void Idle() override { now_ += 1; }
  void Sleep(double ms) override { now_ += ms; }
  void Pump() override {}
  void Tone(int hz) override { tones_->push_back(hz); }
  void Shutdown() override {}

 private:
  std::vector<int>* tones_;
  double now_ = 0;
};

// A fresh folder under /tmp, removed again at the end; optionally the current directory meanwhile.
class ScratchFolder {
 public:
  explicit ScratchFolder(bool enter = false) {
    char pattern[] = "/tmp/prallino-services-XXXXXX";
    const char* made = mkdtemp(pattern);
    path_ = made ? made : "/tmp";
    if (enter) {
      previous_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Names of everything in the folder (to see that no temporary file is left).
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
    return names;
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};
