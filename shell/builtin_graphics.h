// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics drivers and stroked fonts built into the program.
#pragma once

#include <string_view>

void RegisterBuiltInGraphics();  // registers both drivers and the three fonts, in order
// Writes "<name>: <graphics error message>" on the text screen and halts with 1.
[[noreturn]] void ReportGraphicsRegistrationFailure(std::string_view name);
