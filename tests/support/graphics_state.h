// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics settings as values: the current fill, line, text and viewport settings
// read in one call each, compared whole and printed field by field when a check fails.
#pragma once

#include <ostream>

#include "platform/graphics/graphics.h"

inline bool operator==(const FillSettingsType& a, const FillSettingsType& b) {
  return a.pattern == b.pattern && a.color == b.color;
}

inline bool operator==(const LineSettingsType& a, const LineSettingsType& b) {
  return a.linestyle == b.linestyle && a.upattern == b.upattern && a.thickness == b.thickness;
}

inline bool operator==(const TextSettingsType& a, const TextSettingsType& b) {
  return a.font == b.font && a.direction == b.direction && a.charsize == b.charsize && a.horiz == b.horiz &&
         a.vert == b.vert;
}

inline bool operator==(const ViewPortType& a, const ViewPortType& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom && a.clip == b.clip;
}

// How gtest shows them in a failed check.
inline void PrintTo(const FillSettingsType& f, std::ostream* os) {
  *os << "{pattern " << f.pattern << ", color " << f.color << "}";
}

inline void PrintTo(const LineSettingsType& l, std::ostream* os) {
  *os << "{linestyle " << l.linestyle << ", upattern 0x" << std::hex << l.upattern << std::dec << ", thickness "
      << l.thickness << "}";
}

inline void PrintTo(const TextSettingsType& t, std::ostream* os) {
  *os << "{font " << t.font << ", direction " << t.direction << ", charsize " << t.charsize << ", horiz " << t.horiz
      << ", vert " << t.vert << "}";
}

inline void PrintTo(const ViewPortType& v, std::ostream* os) {
  *os << "{left " << v.left << ", top " << v.top << ", right " << v.right << ", bottom " << v.bottom
      << (v.clip ? ", clip on}" : ", clip off}");
}

// The settings in force now.
template <typename Settings>
Settings ReadSettings(void (*get)(Settings&)) {
  Settings settings;
  get(settings);
  return settings;
}

inline FillSettingsType CurrentFill() { return ReadSettings(getfillsettings); }
inline LineSettingsType CurrentLine() { return ReadSettings(getlinesettings); }
inline TextSettingsType CurrentText() { return ReadSettings(gettextsettings); }
inline ViewPortType CurrentViewport() { return ReadSettings(getviewsettings); }
