// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/reset.h"

#include "platform/devices/clock_feed.h"
#include "platform/devices/dos_feed.h"
#include "platform/devices/keyboard_feed.h"
#include "platform/devices/mouse_driver_feed.h"
#include "platform/devices/random.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/harness/journal.h"
#include "platform/harness/script.h"
#include "platform/harness/sound_log.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime/halt.h"
#include "platform/runtime/heap_feed.h"
#include "platform/runtime/system.h"
#include "platform/runtime/text_output_feed.h"
#include "platform/world/input_feed.h"

// Brings the platform to a known start in a fixed order: the harness's script, journal, dump
// writer, sound log and input requests are ended first, then the backend is replaced, and after
// that the graphics, devices and run-time state are reset from the options.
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
  // A limit of 0 is taken as given; only a negative one selects the default. Blocks taken earlier
  // are freed here.
  ResetHeap(options.heapLimit >= 0 ? static_cast<std::size_t>(options.heapLimit) : kDefaultHeapSize);
  ResetTextOutput();
  // Also drops the installed ExitProc, so a later Halt does not run one left from before.
  System = SystemVariables{};
  ResetMouseDriver(!options.noMouse);
}
