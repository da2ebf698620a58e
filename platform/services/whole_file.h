// SPDX-License-Identifier: GPL-2.0-or-later
// Writing a whole file so that a reader never sees half of it.
#pragma once

#include <string>
#include <string_view>

// Writes bytes beside path and renames them over it; false (and nothing left behind) on failure.
bool WriteWholeFile(const std::string& path, std::string_view bytes);
