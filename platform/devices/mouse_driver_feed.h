// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse driver as the backends, the script and the tests move it and its
// buttons, not the game (which only calls the driver).
#pragma once

// How many driver calls were made since the last reset (the host's mouse, tests).
long MouseDriverCallCount();

void SetMouseDriverInstalled(bool installed);
void MouseDriverMove(int dx, int dy);            // relative motion in screen pixels, any size
void MouseDriverButton(int bit, bool down);      // bit 0 left, 1 right, 2 middle
void MouseDriverClick(int bit);                  // down now, up at the next poll of the buttons
bool MouseDriverClicksPending();                 // a click is not yet fully reported (down and up)
bool MouseDriverButtonsHeld();                   // a button is held down (not counting clicks)
// Installed or not (--no-mouse), pointer at the centre, no buttons, no calls counted.
void ResetMouseDriver(bool installed);
