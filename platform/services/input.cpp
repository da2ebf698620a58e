/*
 * Holds requests to quit or break, which a signal handler may raise, until LookAtInput acts on
 * them in ordinary program flow, then pumps the backend and runs the hook.
 */
#include "platform/services/input.h"

#include <atomic>

#include "platform/backend.h"
#include "platform/services/keyboard.h"

namespace {

// Set from signal handlers, so they must be lock-free atomics.
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<bool> quitRequested{false};
std::atomic<bool> breakRequested{false};

void (*quitHandler)() = nullptr;
InputHook inputHook = nullptr;

}  // namespace

void LookAtInput() {
  // The handler is tested first, so a quit request without one stays pending. One raised during
  // Pump waits for the next call.
  if (quitHandler != nullptr && quitRequested.exchange(false)) quitHandler();
  if (breakRequested.exchange(false)) SignalBreak();
  ActiveBackend().Pump();
  if (inputHook != nullptr) inputHook(ActiveBackend().Now());
}

void SetInputHook(InputHook hook) { inputHook = hook; }

void RequestQuit() { quitRequested.store(true); }

void SetQuitHandler(void (*handler)()) { quitHandler = handler; }

void RequestBreak() { breakRequested.store(true); }

void ClearInputRequests() {
  quitRequested.store(false);
  breakRequested.store(false);
  quitHandler = nullptr;
  inputHook = nullptr;
}
