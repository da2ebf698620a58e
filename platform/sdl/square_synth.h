// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's sound: one square-wave voice rendered into 16-bit samples.
// Pure C++ (no audio device), so its output can be checked sample by sample.
#pragma once

#include <array>
#include <cstdint>

class SquareSynth {
 public:
  // holdMs: the shortest time a started tone sounds; rampMs: fade in and out at the edges.
  explicit SquareSynth(int sampleRate, double holdMs = 6.0, double rampMs = 1.5, double volume = 0.2);

  // Changes the tone at a sample position (hz > 0 on, 0 off); call in time order.
  // A position already rendered takes effect at the next sample.
  void Schedule(std::int64_t position, int hz);
  // Renders the next count samples.
  void Render(std::int16_t* out, int count);

  int SampleRate() const { return rate_; }
  // Samples rendered so far: the position of the next sample.
  std::int64_t Position() const { return position_; }
  // True when no change waits, the tone is off and has faded out.
  bool Silent() const;
  // The peak sample value of a tone at full level.
  int PeakLevel() const { return peak_; }

 private:
  struct Change {
    std::int64_t position;
    int hz;
  };
  void Apply(const Change& change);

  int rate_;
  std::int64_t holdSamples_;
  double rampStep_;
  int peak_;

  static constexpr std::size_t kQueueSize = 1024;
  std::array<Change, kQueueSize> queue_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  std::int64_t lastScheduled_ = 0;

  std::int64_t position_ = 0;
  double phase_ = 0.0;      // 0..1 through the period
  double increment_ = 0.0;  // phase step per sample
  double gain_ = 0.0;       // envelope, 0..1
  double target_ = 0.0;     // where the envelope is heading
  bool offPending_ = false;
  std::int64_t holdUntil_ = 0;
};
