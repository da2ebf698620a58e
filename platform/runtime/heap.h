// SPDX-License-Identifier: GPL-2.0-or-later
// The heap that windows take their saved screen areas from, with mark and release.
// A simulated heap of a fixed size (blocks in 8-byte units, addresses as offsets
// from its bottom) with real memory behind every block.
#pragma once

#include <cstddef>

using HeapMarkType = std::size_t;

HeapMarkType HeapMark();               // the current top of the heap
void HeapRelease(HeapMarkType mark);   // gives back everything taken after the mark
void* GetMem(std::size_t size);        // a block, or nullptr if the handler lets it fail
// Gives a block back; nullptr does nothing, a pointer not taken from this heap ends with 204.
void FreeMem(void* block, std::size_t size);
std::size_t MemAvail();                // all free bytes, holes below the top included
std::size_t MaxAvail();                // the largest free block (the reserve not taken off)
void SetHeapReserve(std::size_t bytes);  // a request that would cut into the reserve fails

// Called with the size of a request that cannot be met. Returns 0 to end the
// program with run-time error 203, 1 to let the request fail (GetMem gives
// nullptr), 2 to try again. The program's handler halts instead.
using HeapErrorFunc = int (*)(std::size_t size);
void SetHeapError(HeapErrorFunc handler);
