// SPDX-License-Identifier: GPL-2.0-or-later
// The emergency stop's part of the high scores: the game in progress is
// entered and the table saved, each only where that is safe.
#pragma once

// Returns false only when a save was due and failed.
bool SaveResultsAtEmergencyStop();
