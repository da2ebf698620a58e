// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up for the service tests: the platform headless at a fixed clock, a
// backend that records the speaker, and temporary folders.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/options.h"
#include "platform/reset.h"
#include "support/files.h"
#include "support/null_backend.h"

inline PlatformOptions ServiceOptions() {
  PlatformOptions options;
  options.headless = true;
  options.clock = "1991-03-05 09:05:07.00";
  return options;
}

inline void StartServices(PlatformOptions options = ServiceOptions()) { ResetPlatform(options); }

// A backend that only keeps a clock and remembers what reached the speaker.
class RecordingBackend final : public NullBackend {
 public:
  explicit RecordingBackend(std::vector<int>* tones) : tones_(tones) {}
  double Now() override { return now_; }
  void Pace() override { now_ += 5; }
  void Idle() override { now_ += 1; }
  void Sleep(double ms) override { now_ += ms; }
  void Tone(int hz) override { tones_->push_back(hz); }

 private:
  std::vector<int>* tones_;
  double now_ = 0;
};
