// SPDX-License-Identifier: GPL-2.0-or-later
// The browser's key events (KeyboardEvent.key and the modifiers) as host keys
// (platform/host/host_keys.h), so the page gives the window's codes.
// Pure functions: testable without a browser.
#pragma once

#include <string_view>

#include "platform/host/host_keys.h"

struct DomModifiers {
  bool ctrl = false, shift = false, alt = false, meta = false;
};

// The host key a keydown's key value stands for ("a", "Ä", "ArrowUp", "F1", " ").
HostKeyPress DomHostKey(std::string_view key);
// The event's modifiers as the host's. Chrome reports AltGr on some systems as Ctrl+Alt:
// together they count as neither, so the key types.
HostModifiers DomHostModifiers(DomModifiers mods);

// A keydown's key value with its modifiers as the keyboard buffer sees it; None leaves the
// key to the browser (with the Meta key held, every key is the browser's).
KeyAction TranslateDomKey(std::string_view key, DomModifiers mods);
