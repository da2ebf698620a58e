// SPDX-License-Identifier: GPL-2.0-or-later
// The host's keys as the window and the page hand them over, and what they mean to the
// keyboard buffer. Each backend maps its own key identity (an SDL key symbol, a browser's
// key value) to a HostKeyPress and its modifier state to HostModifiers; the PC's codes,
// and the keys a backend keeps for itself, are worked out here once for both.
// Pure functions: testable without a display or a browser.
#pragma once

#include <cstdint>

enum class HostKey : std::uint8_t {
  None,       // a key the game has no use for (a modifier, a dead key, an unknown name)
  Character,  // a key that types a character: letters, digits, punctuation, space
  Enter,
  Escape,
  Backspace,
  Tab,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Up,
  Down,
  Left,
  Right,
  PageUp,
  PageDown,
  Home,
  End,
  Insert,
  Delete,
  Pause,
  ScrollLock,
};

struct HostKeyPress {
  HostKey key = HostKey::None;
  char32_t character = 0;  // Character: the character the key types (Unicode), as the host reports it
  bool keypad = false;     // on the numeric keypad: a cursor key there types a digit with NumLock
};

struct HostModifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;    // either Alt key, AltGr included
  bool altGr = false;  // the Alt key that types (AltGr, a mode switch): characters still type with it
  bool numLock = false;
};

// What a key press means to the backend.
struct KeyAction {
  enum class Kind {
    None,              // nothing for the game: the host keeps the key
    Ordinary,          // one ordinary code
    Extended,          // 0, then the scan code
    Typed,             // the character the key types, as one ordinary code; a backend whose typed
                       // text comes on its own (the window's text events) takes it from there instead
    Swallowed,         // the game's key, but the PC gives no code for it (Ctrl+Up); nothing else acts on it
    Break,             // Ctrl-Break
    ToggleFullscreen,  // Alt+Enter, F11
    Screenshot,        // F12
    ReleaseMouse,      // Ctrl+F10
  };
  Kind kind = Kind::None;
  std::uint8_t code = 0;  // the ordinary code or the scan code

  bool operator==(const KeyAction&) const = default;
};

// A key-down with these modifiers as the keyboard buffer sees it.
KeyAction TranslateHostKey(HostKeyPress press, HostModifiers mods);

// True when a key with these modifiers is an Alt combination (Alt without Ctrl or AltGr):
// the PC keyboard gives no character for it, so the text it would type is not typed.
bool AltCombination(HostModifiers mods);

// The function key Fn for n from 1 to 12, else None.
HostKey FunctionKey(int n);
