// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard buffer as the backends, the script and the tests fill and read it,
// behind the game's back (no look at the input).
#pragma once

#include <cstdint>

void PushKey(std::uint8_t code);            // an ordinary key
void PushExtendedKey(std::uint8_t scan);    // 0, then the scan code (both or neither)
bool KeyBufferEmpty();                      // no key and no break waits (no look at the input)
int TakeBufferedKey();                      // the next byte in the buffer, or -1 (no look at the input)
void ResetKeyboard();                       // empty buffer (a pending break goes with ClearInputRequests)
