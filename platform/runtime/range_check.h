// SPDX-License-Identifier: GPL-2.0-or-later
// Run-time checks: an index or value outside its declared bounds ends the
// program with error 201, as the checked original did.
#pragma once

#include <array>
#include <cstddef>

#include "platform/runtime/exit_codes.h"
#include "platform/runtime/halt.h"

template <typename T, int Lo, int Hi>
class CheckedArray {
 public:
  T& operator[](int i) {
    if (i < Lo || i > Hi) RunError(kRunErrorRange);
    return items_[static_cast<std::size_t>(i - Lo)];
  }
  const T& operator[](int i) const {
    if (i < Lo || i > Hi) RunError(kRunErrorRange);
    return items_[static_cast<std::size_t>(i - Lo)];
  }
  static constexpr int low() { return Lo; }
  static constexpr int high() { return Hi; }
  bool operator==(const CheckedArray&) const = default;

 private:
  std::array<T, Hi - Lo + 1> items_{};
};

// Stores v into a variable of range Lo..Hi, or ends with 201.
template <int Lo, int Hi>
inline int CheckRange(long v) {
  if (v < Lo || v > Hi) RunError(kRunErrorRange);
  return static_cast<int>(v);
}
