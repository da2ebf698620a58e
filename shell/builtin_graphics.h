// The graphics drivers and stroked fonts built into the program.
#pragma once

#include <string_view>

void RegisterBuiltInGraphics();  // registers both drivers and the three fonts, in order
[[noreturn]] void ReportGraphicsRegistrationFailure(std::string_view name);
