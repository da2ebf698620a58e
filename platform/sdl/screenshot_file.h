// SPDX-License-Identifier: GPL-2.0-or-later
// Screenshot files: prallino-NNNN.png with the first free number, never overwriting.
#pragma once

#include <string>

// Creates the first prallino-0001.png ... prallino-9999.png in dir that does not
// exist yet (empty, exclusively, so no other writer gets the same name) and returns
// its path; empty when every name is taken or the folder cannot be written.
std::string ReserveScreenshotName(const std::string& dir);

// Writes the graphics screen to the next free screenshot file in dir; returns its path or empty.
std::string SaveScreenshot(const std::string& dir);
