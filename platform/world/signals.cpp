// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/world/signals.h"

#include <csignal>

#include "platform/world/input.h"
#include "platform/world/input_feed.h"

namespace {

// Only sets a lock-free flag: the program acts on it at its next look at the input.
extern "C" void OnBreakSignal(int) { RequestBreak(); }
extern "C" void OnQuitSignal(int) { RequestQuit(); }

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallSignalHandlers() {
  Install(SIGINT, OnBreakSignal);
  Install(SIGTERM, OnQuitSignal);
  Install(SIGHUP, OnQuitSignal);
  // A write beyond the file-size limit fails with an error the file services report,
  // instead of ending the program half-way through a save.
  Install(SIGXFSZ, SIG_IGN);
}
