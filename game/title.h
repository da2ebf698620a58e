// SPDX-License-Identifier: GPL-2.0-or-later
// The title screen of the attract loop.
#pragma once

// Draws the title box, the version label and the footer bar, once at start-up.
void DrawTitleScreen();
