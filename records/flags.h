// SPDX-License-Identifier: GPL-2.0-or-later
// The flags of the program shell that the game, the screen toolkit and the
// mouse read and change. The defaults are the start-up state.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/halt.h"

struct ShellFlags {
  bool SoundOn = false;         // "Mit Sound ?"; toggled by S
  bool MouseOn = false;         // "Haben Sie eine Maus ?"; toggled by M
  bool GameStarted = false;     // true from the first game on
  bool CountdownOff = true;     // true until the first new game
  std::uint8_t PendingKey = 0;  // the key being handled by the main loops; 0 = none
  bool ExtendedKey = false;     // PendingKey holds a scan code
  bool QuitAnswer = false;      // "   zurück zu DOS ?"
  bool NewGameAnswer = false;   // "  Ein neues Spiel ? "
  bool AskAgain = false;        // a question box or the ball-speed menu was left with ESC
  std::string VersionLabel;     // "Vers.: " + date + maker tag, at most 25 characters; built at start-up

  // Set by the out-of-memory handler; windows then leave the heap alone.
  bool OutOfMemoryFlag = false;
  // The exit procedure that was in place before the program installed its own.
  ExitProcType SavedExitProcedure = nullptr;

  bool operator==(const ShellFlags&) const = default;
};
extern ShellFlags Shell;
