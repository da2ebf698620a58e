#include "shell/main_loop.h"

#include "platform/halt.h"

std::string VersionLabel;

void RunProgram() { Halt(0); }
void FinishGame() {}
void ResetMainLoopState() { VersionLabel.clear(); }
