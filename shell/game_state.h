// SPDX-License-Identifier: GPL-2.0-or-later
// The game-wide reset: every record of the game, the screen toolkit, the high
// scores, the help and the shell (as record_list.h lists them) back to its
// start-up state, and the trace closed. The program calls it at start, and
// every test fixture calls it (after ResetPlatform).
#pragma once

void ResetGameState();
