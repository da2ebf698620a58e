// SPDX-License-Identifier: GPL-2.0-or-later
// Outside text (option values, file names, script words) made safe for a one-line message.
#pragma once

#include <string>
#include <string_view>

// The text with every control character (C0, DEL, C1) and every byte that is not
// part of valid UTF-8 written as \n, \r, \t or \xNN, so that it prints as one line
// and cannot steer a terminal. Other UTF-8 stays as it is.
std::string Printable(std::string_view text);
