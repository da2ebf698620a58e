// SPDX-License-Identifier: GPL-2.0-or-later
// Screenshot files: prallino-NNNN.png with the first free number, never overwriting
// and never through another user's link, and what the window title tells the player of one.
#pragma once

#include <string>

// A screenshot's outcome: the file written, or why there is none.
struct Screenshot {
  std::string path;   // empty when nothing was written
  std::string error;  // then: why, in a few words
};

// Creates the first prallino-0001.png ... prallino-9999.png in dir that does not
// exist yet (empty, exclusively, so no other writer gets the same name) and returns
// its path; empty with error set when every name is taken or the folder cannot be written.
std::string ReserveScreenshotName(const std::string& dir, std::string& error);

// Writes the graphics screen to the next free screenshot file in dir.
Screenshot SaveScreenshot(const std::string& dir);

// The window title that tells of the shot for a while, after the usual title; the file
// is named inside shownFolder when one is given (the data folder), else by its name alone.
std::string ScreenshotTitle(const std::string& title, const Screenshot& shot, const std::string& shownFolder = "");
