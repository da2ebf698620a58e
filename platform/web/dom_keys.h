// SPDX-License-Identifier: GPL-2.0-or-later
// Translation of the browser's key events (KeyboardEvent.key and modifiers)
// into the key codes of the keyboard buffer, as the window backend gives them.
// Pure functions: testable without a browser.
#pragma once

#include <cstdint>
#include <string_view>

struct DomKeyAction {
  enum class Kind {
    None,              // not the game's: the browser keeps the key
    Ordinary,          // one ordinary code (typed characters included)
    Extended,          // 0, then the scan code
    Swallowed,         // the game's key, but it gives no code (Ctrl+Up); the page must not act on it
    Break,             // Ctrl+Pause
    ToggleFullscreen,  // F11, Alt+Enter
    ReleaseMouse,      // Ctrl+F10
  };
  Kind kind = Kind::None;
  std::uint8_t code = 0;

  bool operator==(const DomKeyAction&) const = default;
};

struct DomModifiers {
  bool ctrl = false, shift = false, alt = false, meta = false;
};

// A keydown's key value ("a", "Ä", "ArrowUp", "F1", " ") with its modifiers.
DomKeyAction TranslateDomKey(std::string_view key, DomModifiers mods);
