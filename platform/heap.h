// The heap that windows take their saved screen areas from, with mark and release.
#pragma once

#include <cstddef>

using HeapMarkType = std::size_t;

HeapMarkType HeapMark();               // the current top of the heap
void HeapRelease(HeapMarkType mark);   // gives back everything taken after the mark
void* GetMem(std::size_t size);        // a block, or nullptr if the handler lets it fail
void FreeMem(void* block, std::size_t size);
std::size_t MemAvail();
void SetHeapSize(std::size_t bytes);   // total size (from --heap-limit)
void SetHeapReserve(std::size_t bytes);  // a request that would cut into the reserve fails

// Called with the size of a request that cannot be met; returns 1 to let the
// request fail (the program's handler halts instead).
using HeapErrorFunc = int (*)(std::size_t size);
void SetHeapError(HeapErrorFunc handler);
void ResetHeap();
