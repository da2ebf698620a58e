// Small text helpers shared by the dialogs, the game loop and the displays.
#pragma once

#include <cstdint>

// The key with a-z turned into A-Z; every other code (scan codes too) as it is.
std::uint8_t UpCase(std::uint8_t c);
