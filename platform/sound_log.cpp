#include "platform/sound_log.h"

#include <cstdio>

namespace {

std::FILE* logFile = nullptr;

void WriteLine(const char* line) {
  if (logFile == nullptr) return;
  std::fputs(line, logFile);
  // Every line reaches the file at once: a run can end by a halt at any moment.
  std::fflush(logFile);
}

}  // namespace

bool OpenSoundLog(const std::string& path) {
  CloseSoundLog();
  logFile = std::fopen(path.c_str(), "w");
  return logFile != nullptr;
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
  std::fclose(logFile);
  logFile = nullptr;
}
