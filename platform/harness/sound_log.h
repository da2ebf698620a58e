// SPDX-License-Identifier: GPL-2.0-or-later
// The sound log: one line per speaker call, "MS on HZ" or "MS off".
#pragma once

#include <string>

// Starts a new log at path (truncating it); false if it cannot be created.
bool OpenSoundLog(const std::string& path);
// One line per speaker call, MS with three decimals; nothing while no log is open.
void LogToneOn(double ms, int hz);
void LogToneOff(double ms);
void CloseSoundLog();
