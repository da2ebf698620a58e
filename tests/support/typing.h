// SPDX-License-Identifier: GPL-2.0-or-later
// Typing into the keyboard buffer.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/devices/keyboard.h"
#include "platform/devices/keyboard_feed.h"

// Types every byte of text as an ordinary key.
inline void Type(std::string_view text) {
  for (char c : text) PushKey(static_cast<std::uint8_t>(c));
}
