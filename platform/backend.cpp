#include "platform/backend.h"

#include <atomic>

#include "platform/keyboard.h"
#include "platform/script.h"

namespace {

// Set from signal handlers, so they must be lock-free atomics.
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<bool> quitRequested{false};
std::atomic<bool> breakRequested{false};

std::unique_ptr<Backend> activeBackend;
void (*quitHandler)() = nullptr;

}  // namespace

Backend& ActiveBackend() {
  // Code that runs before any set-up (a test that starts no platform) gets the headless machine.
  if (!activeBackend) activeBackend = MakeHeadlessBackend(200);
  return *activeBackend;
}

void SetBackend(std::unique_ptr<Backend> backend) { activeBackend = std::move(backend); }

void LookAtInput() {
  if (quitHandler != nullptr && quitRequested.exchange(false)) quitHandler();
  if (breakRequested.exchange(false)) SignalBreak();
  ActiveBackend().Pump();
  if (ScriptActive()) RunScript(ActiveBackend().Now());
}

void RequestQuit() { quitRequested.store(true); }

void SetQuitHandler(void (*handler)()) { quitHandler = handler; }

void RequestBreak() { breakRequested.store(true); }

void ClearInputRequests() {
  quitRequested.store(false);
  breakRequested.store(false);
  quitHandler = nullptr;
}
