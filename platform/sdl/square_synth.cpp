// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/square_synth.h"

#include <algorithm>
#include <cmath>

SquareSynth::SquareSynth(int sampleRate, double holdMs, double rampMs, double volume)
    : rate_(std::max(sampleRate, 1)),
      holdSamples_(static_cast<std::int64_t>(std::lround(holdMs * rate_ / 1000.0))),
      rampStep_(1.0 / std::max(1.0, rampMs * rate_ / 1000.0)),
      peak_(static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * 32767.0))) {}

void SquareSynth::Schedule(std::int64_t position, int hz) {
  position = std::max({position, position_, lastScheduled_});
  lastScheduled_ = position;
  if (count_ == kQueueSize) {
    // Full: the newest change replaces the last one waiting, so the final state is still right.
    queue_[(head_ + count_ - 1) % kQueueSize] = {position, hz};
    return;
  }
  queue_[(head_ + count_) % kQueueSize] = {position, hz};
  ++count_;
}

void SquareSynth::Apply(const Change& change) {
  if (change.hz > 0) {
    increment_ = static_cast<double>(change.hz) / rate_;
    // A square wave at or above half the sample rate cannot be played; it would only alias.
    target_ = (2 * change.hz < rate_) ? 1.0 : 0.0;
    holdUntil_ = position_ + holdSamples_;
    offPending_ = false;
  } else {
    offPending_ = true;  // takes effect once the hold of the current tone is over
  }
}

void SquareSynth::Render(std::int16_t* out, int count) {
  if (count <= 0) return;
  if (Silent()) {
    std::fill(out, out + count, std::int16_t{0});
    position_ += count;
    return;
  }
  for (int i = 0; i < count; ++i) {
    while (count_ > 0 && queue_[head_].position <= position_) {
      Apply(queue_[head_]);
      head_ = (head_ + 1) % kQueueSize;
      --count_;
    }
    if (offPending_ && position_ >= holdUntil_) {
      target_ = 0.0;
      offPending_ = false;
    }
    if (gain_ < target_) {
      gain_ = std::min(target_, gain_ + rampStep_);
    } else if (gain_ > target_) {
      gain_ = std::max(target_, gain_ - rampStep_);
    }
    const double level = gain_ * peak_;
    out[i] = static_cast<std::int16_t>(std::lround(phase_ < 0.5 ? level : -level));
    phase_ += increment_;
    phase_ -= std::floor(phase_);
    ++position_;
  }
}

bool SquareSynth::Silent() const { return count_ == 0 && !offPending_ && target_ == 0.0 && gain_ == 0.0; }
