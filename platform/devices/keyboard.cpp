// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard buffer: a ring of key bytes, filled by the backend and the script.
#include "platform/devices/keyboard.h"

#include <array>

#include "platform/devices/keyboard_feed.h"
#include "platform/runtime/exit_codes.h"
#include "platform/runtime/halt.h"
#include "platform/seam/backend.h"
#include "platform/world/answers.h"
#include "platform/world/input_feed.h"

namespace {

// Keeps waiting key bytes in a fixed ring that the Push functions fill and ReadKey and
// TakeBufferedKey empty, oldest first. A pending break is held outside the ring, yet counts as a
// waiting key and goes ahead of the buffered bytes in ReadKey.
struct KeyBuffer {
  std::array<std::uint8_t, kKeyBufferBytes> bytes{};
  std::size_t head = 0;   // next byte to read
  std::size_t count = 0;  // bytes waiting
};

KeyBuffer Keys;

std::size_t FreeBytes() { return kKeyBufferBytes - Keys.count; }

void Put(std::uint8_t code) {
  // Wraps round: with head on the last slot and one byte waiting, the next goes to slot 0. Callers
  // check for room first.
  Keys.bytes[(Keys.head + Keys.count) % kKeyBufferBytes] = code;
  ++Keys.count;
}

std::uint8_t Take() {
  // Needs count above 0; callers check.
  std::uint8_t code = Keys.bytes[Keys.head];
  Keys.head = (Keys.head + 1) % kKeyBufferBytes;
  --Keys.count;
  return code;
}

void EmptyBuffer() {
  Keys.head = 0;
  Keys.count = 0;
}

}  // namespace

bool KeyPressed() {
  return Answered(Question::KeyWaiting, [] {
           LookAtInput();
           return Answer{!KeyBufferEmpty()};
         }).n[0] != 0;
}

std::uint8_t ReadKey() {
  const std::int64_t code = Answered(Question::KeyRead, [] {
                              for (;;) {
                                LookAtInput();
                                // -1 lies outside the byte range, so it cannot be mistaken for a
                                // key.
                                if (TakeBreak()) return Answer{-1};
                                if (Keys.count > 0) return Answer{Take()};
                                ActiveBackend().Idle();
                              }
                            }).n[0];
  // Handled after Answered returns, so the break is itself an answer.
  if (code < 0) {
    EmptyBuffer();
    Halt(kExitBreak);
  }
  return static_cast<std::uint8_t>(code);
}

int TakeBufferedKey() { return Keys.count > 0 ? Take() : -1; }

void PushKey(std::uint8_t code) {
  // A key that finds the buffer full is dropped.
  if (FreeBytes() >= 1) Put(code);
}

void PushExtendedKey(std::uint8_t scan) {
  // Both bytes or neither: after a lone 0, the next key would be taken for a scan code.
  if (FreeBytes() >= 2) {
    Put(0);
    Put(scan);
  }
}

bool KeyBufferEmpty() { return Keys.count == 0 && !BreakPending(); }

void ResetKeyboard() { EmptyBuffer(); }
