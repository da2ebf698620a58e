// SPDX-License-Identifier: GPL-2.0-or-later
// Translation of host keyboard events into the key codes of the keyboard buffer.
// Pure functions: no display is needed, so they can be tested on their own.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <string_view>
#include <vector>

// What a key press means to the backend.
struct KeyAction {
  enum class Kind {
    None,              // nothing for the game (typed characters arrive as text instead)
    Ordinary,          // one ordinary code
    Extended,          // 0, then the scan code
    Break,             // Ctrl-Break
    ToggleFullscreen,  // Alt+Enter, F11
    Screenshot,        // F12
    ReleaseMouse,      // Ctrl+F10
  };
  Kind kind = Kind::None;
  std::uint8_t code = 0;  // the ordinary code or the scan code

  bool operator==(const KeyAction&) const = default;
};

// A key-down event (key symbol and modifier state) as the keyboard buffer sees it.
// Keys that type a character give None: their character comes as text input.
KeyAction TranslateKeyDown(SDL_Keycode sym, std::uint16_t mod);

// True when the text a key-down with these modifiers types is not typing but an Alt
// combination (left Alt alone; AltGr, which some layouts need to type, still types).
// The PC keyboard gives no character for Alt with a letter or digit.
bool AltCombination(std::uint16_t mod);

// Typed text (UTF-8) as CP437 codes; characters without a CP437 code are dropped.
std::vector<std::uint8_t> TranslateText(std::string_view utf8);
