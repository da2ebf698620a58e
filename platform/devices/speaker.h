// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker: one square-wave voice. Every call is reported to the listener.
#pragma once

void ToneOn(int hz);  // continuous tone until ToneOff; 18 Hz or less leaves the speaker as it was
void ToneOff();       // silence

// Hears every call as asked, at the run's clock in ms: on with hz for ToneOn, off for ToneOff.
using ToneListener = void (*)(double ms, bool on, int hz);
void SetToneListener(ToneListener listener);  // nullptr: none
