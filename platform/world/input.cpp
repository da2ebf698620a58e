// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/world/input.h"

#include <atomic>

#include "platform/seam/backend.h"
#include "platform/world/answers.h"
#include "platform/world/input_feed.h"

namespace {

// Set from signal handlers, so they must be lock-free atomics.
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<bool> quitRequested{false};
std::atomic<bool> breakRequested{false};
std::atomic<bool> breakPending{false};

void (*quitHandler)() = nullptr;
InputHook inputHook = nullptr;

}  // namespace

void LookAtInput() {
  if (quitHandler != nullptr && quitRequested.exchange(false)) {
    if (AnswerJournal* journal = ActiveAnswerJournal()) journal->QuitTaken();
    RunQuitHandler();
  }
  if (breakRequested.exchange(false)) SignalBreak();
  ActiveBackend().Pump();
  // The backend's clock, not the clock service's: the clock looks at the input, never this at the clock.
  if (inputHook != nullptr) inputHook(ActiveBackend().Now());
}

void SetInputHook(InputHook hook) { inputHook = hook; }

void RequestQuit() { quitRequested.store(true); }

void SetQuitHandler(void (*handler)()) { quitHandler = handler; }

void RunQuitHandler() {
  if (quitHandler == nullptr) return;
  const TopLevelScope scope;  // what the handler asks is the program's own again
  quitHandler();
}

bool TakeOutsideRequests() {
  const bool quit = quitRequested.exchange(false);
  const bool brk = breakRequested.exchange(false);
  return quit || brk;
}

void RequestBreak() { breakRequested.store(true); }

void SignalBreak() { breakPending.store(true); }

bool BreakPending() { return breakPending.load(); }

bool TakeBreak() { return breakPending.exchange(false); }

void ClearInputRequests() {
  quitRequested.store(false);
  breakRequested.store(false);
  breakPending.store(false);
  quitHandler = nullptr;
  inputHook = nullptr;
}
