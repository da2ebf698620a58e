// SPDX-License-Identifier: GPL-2.0-or-later
// The game screen around the ball: playfield frame, status panel labels,
// credits, publisher logo and key legend, and the panel's score and spare-ball
// markers that the ball and the stars update.
#pragma once

// Wipes the screen and draws everything that stays put during a game; clears
// Paddle.shown and moves the pointer to the middle of the screen.
void DrawPlayfieldAndPanel();
// Draws the publisher logo at its anchor (GridX(9), GridY(31)).
void DrawPublisherLogo();
// Draws one marker per spare ball in the status panel.
void DrawBallMarkers();
// Clears the marker of the spare ball just used (nothing once BallsLeft < 0).
void EraseBallMarker();
// Redraws Score in the status panel.
void ShowScore();
