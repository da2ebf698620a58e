// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/mono_clock.h"
#include "platform/sdl/quiet_stderr.h"

SdlAudio::~SdlAudio() { DrainAndClose(0.0); }

bool SdlAudio::Open() {
  if (device_ != 0) return true;
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure_ = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms: short enough that a tone starts when it is asked for
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    failure_ = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  synth_ = std::make_unique<SquareSynth>(have.freq);
  bufferSamples_ = std::max<int>(have.samples, 64);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Callback(void* self, Uint8* stream, int length) {
  auto* audio = static_cast<SdlAudio*>(self);
  const int count = length / static_cast<int>(sizeof(std::int16_t));
  const double now = MonotonicMs();
  const bool sounding = !audio->synth_->Silent();
  audio->synth_->Render(reinterpret_cast<std::int16_t*>(stream), count);
  const std::int64_t end = audio->synth_->Position();
  if (audio->lastCallbackMs_ < 0.0) audio->stretchStart_ = {now, end};
  if (sounding) audio->lastSound_ = {now, end};
  audio->lastCallbackMs_ = now;
  audio->lastBlockEnd_ = end;
}

void SdlAudio::NotePace() {
  SDL_LockAudioDevice(device_);
  // Up to the last block that held sound: the blocks of silence while the end of the run
  // waits for them are not the device's pace over what it played. A tenth of a second at
  // least, or the timing of one callback would decide it.
  constexpr double kShortestMs = 100.0;
  const BlockTime until = lastSound_.ms >= stretchStart_.ms ? lastSound_ : BlockTime{lastCallbackMs_, lastBlockEnd_};
  const double span = until.ms - stretchStart_.ms;
  if (stretchStart_.ms >= 0.0 && span >= kShortestMs) {
    samplesPerSecond_ = static_cast<double>(until.end - stretchStart_.end) * 1000.0 / span;
  }
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::PauseWhenSilent() {
  // Long enough after the last change that a run of short tones keeps the device going.
  constexpr double kQuietMs = 1000.0;
  if (device_ == 0 || paused_ || MonotonicMs() - lastToneMs_ < kQuietMs || !Silent()) return;
  SDL_PauseAudioDevice(device_, 1);
  paused_ = true;
}

void SdlAudio::Tone(int hz) {
  if (device_ == 0) return;
  const double now = MonotonicMs();
  lastToneMs_ = now;
  if (paused_ && hz <= 0) return;  // silent already
  if (paused_) {
    // The synthesizer is silent and starts the tone at its next sample with its fade-in,
    // so there is no click; the blocks before the pause are long played.
    SDL_LockAudioDevice(device_);
    lastCallbackMs_ = -1.0;
    synth_->Schedule(synth_->Position(), hz);
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
    paused_ = false;
    return;
  }
  SDL_LockAudioDevice(device_);
  // The block after the one rendered last is played one block period later than
  // it; a change at now belongs that far into it, so tones keep their lengths.
  std::int64_t position = synth_->Position();
  if (lastCallbackMs_ >= 0.0) {
    const double offset = std::max(0.0, now - lastCallbackMs_) * synth_->SampleRate() / 1000.0;
    position = lastBlockEnd_ + static_cast<std::int64_t>(offset);
    // If the device stalls, do not let changes pile up far ahead of it.
    position = std::min(position, synth_->Position() + 2 * static_cast<std::int64_t>(bufferSamples_));
  }
  synth_->Schedule(position, hz);
  SDL_UnlockAudioDevice(device_);
}

bool SdlAudio::Silent() {
  SDL_LockAudioDevice(device_);
  const bool silent = synth_->Silent();
  SDL_UnlockAudioDevice(device_);
  return silent;
}

void SdlAudio::DrainAndClose(double maxMs) {
  if (device_ == 0) return;
  const double start = MonotonicMs();
  bool sounding = !Silent() || start - lastToneMs_ < 250.0;
  if (maxMs > 0.0) {
    while (!Silent() && MonotonicMs() - start < maxMs) SleepUntilMonotonic(MonotonicMs() + 2.0);
    if (!Silent()) {
      // Out of time, or a tone was left on: fade it out rather than cut it.
      Tone(0);
      const double fadeStart = MonotonicMs();
      while (!Silent() && MonotonicMs() - fadeStart < 60.0) SleepUntilMonotonic(MonotonicMs() + 2.0);
    }
    // The last blocks rendered are still on their way to the speaker.
    if (sounding) SleepUntilMonotonic(MonotonicMs() + 2.0 * bufferSamples_ * 1000.0 / synth_->SampleRate() + 10.0);
  }
  NotePace();
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  synth_.reset();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
