// SPDX-License-Identifier: GPL-2.0-or-later
// Writes an indexed screen as a PNG in the 16-colour palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels);
// The PNG bytes of an indexed image.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& pixels);
