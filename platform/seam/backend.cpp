// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/seam/backend.h"

#include <stdexcept>

namespace {
std::unique_ptr<Backend> activeBackend;
}  // namespace

Backend& ActiveBackend() {
  // Throws rather than dereference a null pointer.
  if (!activeBackend) throw std::logic_error("no backend: the platform was not reset");
  return *activeBackend;
}

// Destroys the previous backend, so references from ActiveBackend end here.
void SetBackend(std::unique_ptr<Backend> backend) { activeBackend = std::move(backend); }
