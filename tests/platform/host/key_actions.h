// SPDX-License-Identifier: GPL-2.0-or-later
// Short names for the key actions the key tables' tests expect.
#pragma once

#include <cstdint>

#include "platform/host/host_keys.h"

namespace key_actions {

using Kind = KeyAction::Kind;

inline KeyAction Ord(std::uint8_t code) { return {Kind::Ordinary, code}; }
inline KeyAction Ext(int scan) { return {Kind::Extended, static_cast<std::uint8_t>(scan)}; }
inline KeyAction Typed(std::uint8_t code) { return {Kind::Typed, code}; }
inline KeyAction Act(Kind kind) { return {kind, 0}; }
inline const KeyAction kNothing{};

}  // namespace key_actions
