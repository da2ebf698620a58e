// SPDX-License-Identifier: GPL-2.0-or-later
// The window's keyboard events as host keys (platform/host/host_keys.h), and its typed text
// as the codes of the keyboard buffer. Pure functions: no display is needed to test them.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/host/host_keys.h"

// The host key an SDL key symbol stands for (letters and digits by the layout's symbol).
HostKeyPress SdlHostKey(SDL_Keycode sym);
// SDL's modifier state as the host's modifiers (right Alt and the mode switch are AltGr).
HostModifiers SdlHostModifiers(std::uint16_t mod);

// A key-down event (key symbol and modifier state) as the keyboard buffer sees it.
// Keys that type a character give Typed: the window takes their character from the text event.
KeyAction TranslateKeyDown(SDL_Keycode sym, std::uint16_t mod);

// Typed text (UTF-8) as CP437 codes; characters without a CP437 code are dropped.
std::vector<std::uint8_t> TranslateText(std::string_view utf8);
