// A clean start for the tests of the game and the screens around it: the EGA
// screen open, the records, the flags and the mouse at their start-up state.
#pragma once

#include "platform/graphics/graphics.h"
#include "records/flags.h"
#include "records/records.h"
#include "screen/mouse.h"
#include "support/screen_fixture.h"

inline void StartCleanGame(Adapter adapter = Adapter::EGA) {
  StartHeadlessScreen(adapter);
  ResetGameRecords();
  ResetFlags();
  ResetMouseState();
}
