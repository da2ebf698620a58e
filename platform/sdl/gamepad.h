// SPDX-License-Identifier: GPL-2.0-or-later
// Game controllers through SDL's game controller interface, plugged in and out
// while the program runs. They type the keys of the keyboard: the d-pad and the
// left stick the cursor keys (a small push the slow Ctrl steps, a full push the
// fast ones), A RET, B ESC, X Space, Y or Back F1, Start ESC (pause).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// The key a held direction types: the scan code of an extended key, 0 for none.
// x and y are the left stick's axes (-32768 .. 32767, y down).
std::uint8_t StickKey(int x, int y);
// The key the d-pad types with these directions held.
std::uint8_t DpadKey(bool up, bool down, bool left, bool right);
// The buffer codes a button press types (one ordinary code, or 0 and a scan code); empty: none.
std::vector<std::uint8_t> ButtonKey(SDL_GameControllerButton button);

class Gamepads {
 public:
  Gamepads() = default;
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;
  ~Gamepads();

  // Starts SDL's controller subsystem (after SDL_Init); the controllers come as events.
  void Open();
  // Takes in a controller event (true when it was one): opens and closes
  // controllers, types the keys of buttons and directions.
  bool HandleEvent(const SDL_Event& event, double nowMs);
  // Repeats the key of a held direction as the keyboard repeats a held key; true when it typed.
  bool Repeat(double nowMs);
  // When the next repeat is due (ms), for a wait that must end by then; far away when none is.
  double NextRepeatMs() const;
  // Closes every controller and the subsystem (before SDL_Quit).
  void Close();

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    std::uint8_t held = 0;  // the key of the direction held, 0 none
    double nextRepeat = 0.0;
  };
  void Direction(Pad& pad, double nowMs);
  Pad* Find(SDL_JoystickID id);

  bool open_ = false;
  std::vector<Pad> pads_;
};
