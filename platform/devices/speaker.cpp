// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker: every request goes to the listener as asked; the backend only
// hears the tones a PC speaker can make.
#include "platform/devices/speaker.h"

#include "platform/devices/clock.h"
#include "platform/devices/speaker_feed.h"
#include "platform/seam/backend.h"

namespace {
// The timer chip cannot divide down to 18 Hz or less: such a request changes nothing.
constexpr int kLowestTone = 19;

ToneListener listener = nullptr;
}  // namespace

void SetToneListener(ToneListener l) { listener = l; }

void ToneOn(int hz) {
  if (listener != nullptr) listener(RunMilliseconds(), true, hz);
  if (hz < kLowestTone) return;
  ActiveBackend().Tone(hz);
}

void ToneOff() {
  if (listener != nullptr) listener(RunMilliseconds(), false, 0);
  ActiveBackend().Tone(0);
}
