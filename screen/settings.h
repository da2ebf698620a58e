// SPDX-License-Identifier: GPL-2.0-or-later
// Keeps one set of graphics settings around a dialog: colour, fill, line and
// text style and viewport (the text justification is recorded, not re-applied).
#pragma once

// Records the current settings, then sets the full-screen viewport.
void SaveGraphSettings();
// Re-applies colour, fill, line style, text style and viewport as recorded.
void RestoreGraphSettings();

// Forgets the recorded set (start-up state).
void ResetGraphSettings();
