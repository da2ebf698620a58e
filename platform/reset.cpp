#include "platform/reset.h"

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/halt.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/random.h"
#include "platform/script.h"
#include "platform/sound_log.h"
#include "platform/text_output.h"

void ResetPlatform(const PlatformOptions& options, std::unique_ptr<Backend> backend) {
  StopScript();
  SetDumpWriter(nullptr);
  CloseSoundLog();
  ClearInputRequests();

  SetCurrentOptions(options);
  SetBackend(backend ? std::move(backend) : MakeHeadlessBackend(options.ticksPerSecond));

  ResetGraphics();
  SetDetectedAdapter(options.adapter);

  ResetKeyboard();
  ResetClock();
  ResetDosSettings();
  ResetHeap();
  ResetRandom();
  ResetTextOutput();
  ResetHalt();
  ResetMouseDriver();
}
