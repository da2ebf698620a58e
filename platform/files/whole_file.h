// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a whole file, and writing one so that a reader never sees half of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The whole of the file at path; false when it cannot be opened or read (a folder opens but cannot be read).
bool ReadWholeFile(const std::string& path, std::string& bytes);
// Writes bytes beside path and renames them over it; false (and nothing left behind) on failure.
// Symlinks are followed only where this user owns them (file_place.h); another's is a failure.
bool WriteWholeFile(const std::string& path, std::string_view bytes);
// Writes all size bytes to fd, going on after interruptions; false (errno set) on a failure.
// Safe in a signal handler.
bool WriteFully(int fd, const void* data, std::size_t size);
