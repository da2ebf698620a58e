// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/harness/sound_log.h"

#include <cstdio>

#include "platform/devices/speaker_feed.h"

namespace {

std::FILE* logFile = nullptr;

void WriteLine(const char* line) {
  if (logFile == nullptr) return;
  std::fputs(line, logFile);
  // Every line reaches the file at once: a run can end by a halt at any moment.
  std::fflush(logFile);
}

void LogTone(double ms, bool on, int hz) {
  if (on) {
    LogToneOn(ms, hz);
  } else {
    LogToneOff(ms);
  }
}

}  // namespace

bool OpenSoundLog(const std::string& path) {
  CloseSoundLog();
  logFile = std::fopen(path.c_str(), "w");
  if (logFile == nullptr) return false;
  SetToneListener(LogTone);
  return true;
}

void LogToneOn(double ms, int hz) {
  char line[64];
  std::snprintf(line, sizeof line, "%.3f on %d\n", ms, hz);
  WriteLine(line);
}

void LogToneOff(double ms) {
  char line[64];
  std::snprintf(line, sizeof line, "%.3f off\n", ms);
  WriteLine(line);
}

void CloseSoundLog() {
  if (logFile == nullptr) return;
  SetToneListener(nullptr);
  std::fclose(logFile);
  logFile = nullptr;
}
