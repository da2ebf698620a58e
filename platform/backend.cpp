#include "platform/backend.h"

#include "platform/headless/headless_backend.h"

namespace {
std::unique_ptr<Backend> activeBackend;
}  // namespace

Backend& ActiveBackend() {
  // Code that runs before any set-up (a test that starts no platform) gets the headless machine.
  if (!activeBackend) activeBackend = MakeHeadlessBackend(200);
  return *activeBackend;
}

void SetBackend(std::unique_ptr<Backend> backend) { activeBackend = std::move(backend); }
