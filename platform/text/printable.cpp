// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/text/printable.h"

#include <cstdio>

#include "platform/text/cp437.h"

namespace {

// Turns text into one printable line: Printable walks it one UTF-8 sequence at a time, copying
// ordinary sequences whole and passing the bytes of the others to AppendEscaped.
void AppendEscaped(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  // Backslash, x, two hex digits and the terminating NUL fill the five bytes exactly.
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(byte));
  out += hex;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const cp437::Utf8Sequence seq = cp437::ReadUtf8(text.substr(i));
    const bool control = seq.cp < 0x20 || (seq.cp >= 0x7F && seq.cp < 0xA0);
    if (!seq.Valid() || control) {
      // A control character, or a byte that does not begin valid UTF-8: each byte escaped.
      const std::size_t length = seq.Valid() ? seq.length : 1;
      // A C1 control takes two bytes, so U+0085 comes out as \xC2\x85.
      for (std::size_t k = 0; k < length; ++k) AppendEscaped(out, static_cast<unsigned char>(text[i + k]));
      i += length;
    } else {
      out.append(text.substr(i, seq.length));
      i += seq.length;
    }
  }
  return out;
}
