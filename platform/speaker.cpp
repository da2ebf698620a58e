// The speaker: every request goes to the sound log as asked; the backend only
// hears the tones a PC speaker can make.
#include "platform/speaker.h"

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/sound_log.h"

namespace {
// The timer chip cannot divide down to 18 Hz or less: such a request changes nothing.
constexpr int kLowestTone = 19;
}  // namespace

void ToneOn(int hz) {
  LogToneOn(RunMilliseconds(), hz);
  if (hz < kLowestTone) return;
  ActiveBackend().Tone(hz);
}

void ToneOff() {
  LogToneOff(RunMilliseconds());
  ActiveBackend().Tone(0);
}
