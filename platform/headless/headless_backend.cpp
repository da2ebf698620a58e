// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(int ticksPerSecond) : ticksPerSecond_(std::max(1, ticksPerSecond)) {}

  int OpenDisplay(int, int) override { return 0; }
  void CloseDisplay() override {}

  double Now() override { return now_; }

  // Tick n lies at n * 1000 / R ms, worked out from n itself so that no rounding
  // accumulates. After other waiting the clock may be past several slots: it
  // moves on to the first slot after now.
  void Pace() override {
    const auto passed = static_cast<std::int64_t>(std::floor(now_ * ticksPerSecond_ / 1000.0));
    std::int64_t next = std::max(tick_ + 1, passed);
    while (Slot(next) <= now_) ++next;
    tick_ = next;
    now_ = Slot(next);
  }

  void Idle() override { now_ += 1.0; }
  void Sleep(double ms) override {
    if (ms > 0) now_ += ms;
  }

  void Pump() override {}
  // The speaker service writes the sound log; there is nothing to play.
  void Tone(int) override {}
  void Shutdown() override {}

 private:
  double Slot(std::int64_t n) const {
    return static_cast<double>(n) * 1000.0 / static_cast<double>(ticksPerSecond_);
  }

  int ticksPerSecond_;
  std::int64_t tick_ = 0;
  double now_ = 0.0;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(int ticksPerSecond) {
  return std::make_unique<HeadlessBackend>(ticksPerSecond);
}
