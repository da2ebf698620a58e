// The flags of the program shell that the game, the screen toolkit and the
// mouse read and change.
#pragma once

#include <cstdint>
#include <string>

extern bool SoundOn;        // "Mit Sound ?"; toggled by S
extern bool MouseOn;        // "Haben Sie eine Maus ?"; toggled by M
extern bool GameStarted;    // true from the first game on
extern bool CountdownOff;   // true until the first new game
extern std::uint8_t PendingKey;  // the key being handled by the main loops; 0 = none
extern bool ExtendedKey;    // PendingKey holds a scan code
extern bool QuitAnswer;     // "   zurück zu DOS ?"
extern bool NewGameAnswer;  // "  Ein neues Spiel ? "
extern std::string VersionLabel;  // "Vers.: " + date + maker tag, at most 25 characters; built at start-up

// Puts every flag back to its start-up value (VersionLabel empty).
void ResetFlags();
