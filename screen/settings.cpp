// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/settings.h"

#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "screen/geometry.h"

namespace {
// The one saved set; a second save before the restore overwrites it.
struct SavedGraphSettings {
  int colour = White;
  FillSettingsType fill;
  LineSettingsType line;
  TextSettingsType text;
  ViewPortType viewport;
};
SavedGraphSettings Saved;
}  // namespace

void SaveGraphSettings() {
  Saved.colour = getcolor();
  getfillsettings(Saved.fill);
  getlinesettings(Saved.line);
  gettextsettings(Saved.text);
  getviewsettings(Saved.viewport);
  SetFullScreenViewport();
}

void RestoreGraphSettings() {
  setcolor(Saved.colour);
  setfillstyle(Saved.fill.pattern, Saved.fill.color);
  setlinestyle(Saved.line.linestyle, Saved.line.upattern, Saved.line.thickness);
  settextstyle(Saved.text.font, Saved.text.direction, Saved.text.charsize);
  // The justification stays as the code in between left it.
  setviewport(Saved.viewport.left, Saved.viewport.top, Saved.viewport.right, Saved.viewport.bottom,
              Saved.viewport.clip);
}

void ResetGraphSettings() { Saved = SavedGraphSettings{}; }
