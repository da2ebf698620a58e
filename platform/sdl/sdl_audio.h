// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker on an SDL audio device: the synthesizer runs in the audio callback,
// tone changes are stamped with the time they were asked for.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sdl/square_synth.h"

class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the audio device; false (and silence from then on) when there is none,
  // with SDL's reason in Failure().
  bool Open();
  const std::string& Failure() const { return failure_; }
  bool IsOpen() const { return device_ != 0; }
  // A tone change asked for now (hz > 0 on, 0 off); a paused device starts again.
  void Tone(int hz);
  // Pauses the device once the speaker has been silent a while (it starts again with the next tone).
  void PauseWhenSilent();
  // Lets waiting tone changes and the fade-out play, at most maxMs, then closes the device.
  void DrainAndClose(double maxMs);
  // The device's own pace while it last ran, up to the end of its sound: samples it took per
  // second of the monotonic clock, from its callbacks (0 if it never ran long enough to tell).
  // A device starved of processor time takes fewer samples than its rate, and a tone's with it.
  double SamplesPerSecond() const { return samplesPerSecond_; }

 private:
  static void Callback(void* self, Uint8* stream, int length);
  bool Silent();
  // Takes the device's pace from the callbacks since it last started.
  void NotePace();

  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<SquareSynth> synth_;
  int bufferSamples_ = 0;
  // Set by the callback under the device lock: when it ran and where its block ended.
  double lastCallbackMs_ = -1.0;
  std::int64_t lastBlockEnd_ = 0;
  // For the device's pace: the first callback since it last started, and the last one
  // whose block held sound (when it ran and where its block ended).
  struct BlockTime {
    double ms = -1.0;
    std::int64_t end = 0;
  };
  BlockTime stretchStart_;
  BlockTime lastSound_;
  double samplesPerSecond_ = 0.0;
  double lastToneMs_ = -1.0e9;  // when the program last changed the tone
  std::string failure_;
  bool paused_ = false;
};
