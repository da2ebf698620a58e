#include "records/flags.h"

bool SoundOn = false;
bool MouseOn = false;
bool GameStarted = false;
bool CountdownOff = true;
std::uint8_t PendingKey = 0;
bool ExtendedKey = false;
bool QuitAnswer = false;
bool NewGameAnswer = false;
std::string VersionLabel;

void ResetFlags() {
  SoundOn = false;
  MouseOn = false;
  GameStarted = false;
  CountdownOff = true;
  PendingKey = 0;
  ExtendedKey = false;
  QuitAnswer = false;
  NewGameAnswer = false;
  VersionLabel.clear();
}
