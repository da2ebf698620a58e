// The PC speaker: one square-wave voice. Every call goes to the sound log.
#pragma once

void ToneOn(int hz);  // continuous tone until ToneOff; 18 Hz or less leaves the speaker as it was
void ToneOff();       // silence
