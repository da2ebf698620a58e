// SPDX-License-Identifier: GPL-2.0-or-later
// The heap as the command line and the platform's reset size it, not the game.
#pragma once

#include <cstddef>

// The heap's size when no limit is given.
constexpr std::size_t kDefaultHeapSize = 400000;
void SetHeapSize(std::size_t bytes);   // total size (from --heap-limit)
// Frees every block; the given size, no reserve, no handler.
void ResetHeap(std::size_t bytes);
