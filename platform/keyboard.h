// The BIOS-like keyboard buffer: ordinary keys are their CP437 code, extended
// keys are 0 followed by the PC scan code.
#pragma once

#include <cstdint>

bool KeyPressed();          // a key (or the second half of an extended key) waits; never blocks
std::uint8_t ReadKey();     // blocks until a key is there; after a break, ends the program with 255

// For backends and scripts.
void PushKey(std::uint8_t code);            // an ordinary key
void PushExtendedKey(std::uint8_t scan);    // 0, then the scan code
void SignalBreak();                         // Ctrl-Break / SIGINT: the next ReadKey halts with 255
bool KeyBufferEmpty();                      // without looking at the input (no script step)
void ResetKeyboard();
