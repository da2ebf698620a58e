// SPDX-License-Identifier: GPL-2.0-or-later
// The script and journal files that the options name: read whole before the run starts.
#pragma once

#include <cstddef>
#include <string>

// The most either may hold: hours of recorded play, far more than any script.
constexpr std::size_t kLargestInputFile = std::size_t{8} << 20;

// The limit as the messages and the help say it ("8 MiB").
std::string LargestInputFileText();
// Reads the file at path whole; false with error one line naming the file and what it was to be
// ("the script", "the journal") and, for a pipe, a device or a file too large, why.
bool ReadInputFile(const std::string& path, const std::string& what, std::string& bytes, std::string& error);
