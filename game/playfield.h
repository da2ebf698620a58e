// The static game screen: playfield frame, status panel labels, credits,
// publisher logo and key legend.
#pragma once

// Wipes the screen and draws everything that stays put during a game; clears
// Paddle.shown and moves the pointer to the middle of the screen.
void DrawPlayfieldAndPanel();
// Draws the publisher logo at its anchor (GridX(9), GridY(31)).
void DrawPublisherLogo();
