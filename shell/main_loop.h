// SPDX-License-Identifier: GPL-2.0-or-later
// The main control loop: start-up, attract loop, game loop, the questions
// between games and the normal end.
#pragma once

void RunProgram();  // never returns: every end halts
void FinishGame();  // enters the result, saves the file and shows the list
void ResetMainLoopState();  // forgets both heap marks (start-up state)
