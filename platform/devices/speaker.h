// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker: one square-wave voice. Every call is reported to the listener
// (speaker_feed.h).
#pragma once

void ToneOn(int hz);  // continuous tone until ToneOff; 18 Hz or less leaves the speaker as it was
void ToneOff();       // silence
