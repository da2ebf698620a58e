// SPDX-License-Identifier: GPL-2.0-or-later
// The one seam to the world outside the process: input events in; frames,
// tones and text out; the clock. The services and the graphics library call
// the active backend; nothing above platform/ sees it.
#pragma once

#include <memory>

class Backend {
 public:
  virtual ~Backend() = default;

  // Display: opened by initgraph, closed by restorecrtmode. A non-zero result is
  // a graph error code (no display reachable).
  virtual int OpenDisplay(int width, int height) = 0;
  virtual void CloseDisplay() = 0;

  // Time: milliseconds since the run started.
  virtual double Now() = 0;
  // Waits for the next tick slot of the game loop (once per game-loop pass).
  virtual void Pace() = 0;
  // About a millisecond of waiting in a loop that waits for the player.
  virtual void Idle() = 0;
  // Waits ms milliseconds.
  virtual void Sleep(double ms) = 0;
  // Something the program looks at changes at ms (since the run started): a wait for
  // the player that would block past it ends by then.
  virtual void WakeBy(double /*ms*/) {}

  // Takes in window and input events, presents the screen if it changed.
  virtual void Pump() = 0;

  // The speaker: hz > 0 on, 0 off.
  virtual void Tone(int hz) = 0;

  // The run is over: let the last tone play out, close everything.
  virtual void Shutdown() = 0;
};

// The backend in force; set by ResetPlatform (a use before it is an internal error).
Backend& ActiveBackend();
void SetBackend(std::unique_ptr<Backend> backend);
