// The sound log: one line per speaker call, "MS on HZ" or "MS off".
#pragma once

#include <string>

void OpenSoundLog(const std::string& path);
void LogToneOn(double ms, int hz);
void LogToneOff(double ms);
void CloseSoundLog();
