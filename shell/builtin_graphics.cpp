// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/builtin_graphics.h"

#include <string>

#include "platform/graphics/fonts.h"
#include "platform/graphics/graphics.h"
#include "platform/runtime/exit_codes.h"
#include "platform/runtime/halt.h"
#include "platform/runtime/text_output.h"

namespace {

// Registers the built-in BGI drivers and stroked fonts, which has to happen before graphics mode
// starts. The table is walked in order, and the first negative result ends the program through
// ReportGraphicsRegistrationFailure.
struct Resource {
  const char* name;
  bool isDriver;
  const void* image;
};

}  // namespace

void RegisterBuiltInGraphics() {
  const Resource resources[] = {
      {"EGA/VGA", true, BuiltInDriverImage(BuiltInDriver::EgaVga)},
      {"CGA", true, BuiltInDriverImage(BuiltInDriver::Cga)},
      {"Small", false, BuiltInFontImage(SmallFont)},
      {"Triplex", false, BuiltInFontImage(TriplexFont)},
      {"SansSerif", false, BuiltInFontImage(SansSerifFont)},
  };
  for (const Resource& r : resources) {
    const int result = r.isDriver ? registerbgidriver(r.image) : registerbgifont(r.image);
    if (result < 0) ReportGraphicsRegistrationFailure(r.name);
  }
}

void ReportGraphicsRegistrationFailure(std::string_view name) {
  std::string line(name);
  line += ": ";
  // The message comes from the library's last error, not from the negative result, so no other
  // graphics call may come in between.
  line += grapherrormsg(graphresult());
  WriteLn(line);
  Halt(kExitGraphicsFailed);
}
