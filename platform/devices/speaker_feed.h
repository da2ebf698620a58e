// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker as the harness hears it: the listener that every call reaches.
#pragma once

// Hears every call as asked, at the run's clock in ms: on with hz for ToneOn, off for ToneOff.
using ToneListener = void (*)(double ms, bool on, int hz);
void SetToneListener(ToneListener listener);  // nullptr: none
