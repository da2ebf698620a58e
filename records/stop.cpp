// SPDX-License-Identifier: GPL-2.0-or-later
#include "records/stop.h"

#include "platform/graphics/graphics.h"
#include "platform/runtime/exit_codes.h"
#include "platform/runtime/halt.h"

void EmergencyStop() {
  // Without an open graphics screen there is nothing to clear; the halt still follows.
  if (GraphicsOpen()) cleardevice();
  Halt(kExitEmergencyStop);
}
