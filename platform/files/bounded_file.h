// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a whole file that the program must hold in memory, up to a size it names.
#pragma once

#include <cstddef>
#include <string>

enum class BoundedRead { Read, CannotRead, NotAFile, TooLarge };

// The whole regular file at path, if it holds at most limit bytes. A pipe, a device or a folder is
// refused without waiting for a writer or reading a byte; a file larger than limit without reading it.
BoundedRead ReadBoundedFile(const std::string& path, std::size_t limit, std::string& bytes);
