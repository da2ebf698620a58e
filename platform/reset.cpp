// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/reset.h"

#include "platform/graphics/graphics.h"
#include "platform/harness/journal.h"
#include "platform/harness/script.h"
#include "platform/harness/sound_log.h"
#include "platform/headless/headless_backend.h"
#include "platform/services/clock.h"
#include "platform/services/dos.h"
#include "platform/services/halt.h"
#include "platform/services/heap.h"
#include "platform/services/input.h"
#include "platform/services/keyboard.h"
#include "platform/services/mouse_driver.h"
#include "platform/services/random.h"
#include "platform/services/system.h"
#include "platform/services/text_output.h"

void ResetPlatform(const PlatformOptions& options, std::unique_ptr<Backend> backend) {
  StopScript();
  StopJournal();
  SetDumpWriter(nullptr);
  CloseSoundLog();
  ClearInputRequests();

  SetBackend(backend ? std::move(backend) : MakeHeadlessBackend(options.ticksPerSecond));

  ResetGraphics();
  SetDetectedAdapter(options.adapter);

  ResetKeyboard();
  ResetClock(options.clock);
  ResetDosSettings();
  ResetHeap(options.heapLimit >= 0 ? static_cast<std::size_t>(options.heapLimit) : kDefaultHeapSize);
  ResetTextOutput();
  System = SystemVariables{};
  ResetMouseDriver(!options.noMouse);
}
