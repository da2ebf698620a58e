// SPDX-License-Identifier: GPL-2.0-or-later
// The heap: a simulated address range [0, size) with a top, holes below the top
// from blocks given back out of order, and one malloc'd piece of real memory per block.
#include "platform/runtime/heap.h"

#include <cstdlib>
#include <iterator>
#include <map>
#include <unordered_map>

#include "platform/runtime/exit_codes.h"
#include "platform/runtime/halt.h"
#include "platform/runtime/heap_feed.h"

namespace {

constexpr std::size_t kUnit = 8;

struct Block {
  void* memory;
  std::size_t size;  // whole units
};

struct HeapState {
  std::size_t size = kDefaultHeapSize;
  std::size_t reserve = 0;
  std::size_t top = 0;                          // everything from here up is free
  std::map<std::size_t, Block> blocks;          // by offset
  std::unordered_map<void*, std::size_t> offsetOf;
  std::map<std::size_t, std::size_t> holes;     // free ranges below the top: offset -> size
  HeapErrorFunc handler = nullptr;

  ~HeapState() { FreeAll(); }
  void FreeAll() {
    for (auto& [offset, block] : blocks) std::free(block.memory);
    blocks.clear();
    offsetOf.clear();
    holes.clear();
    top = 0;
  }
};

HeapState Heap;

std::size_t Units(std::size_t bytes) {
  if (bytes == 0) return kUnit;
  return (bytes + kUnit - 1) / kUnit * kUnit;
}

std::size_t FreeAtTop() { return Heap.size > Heap.top ? Heap.size - Heap.top : 0; }

// Makes [offset, offset + size) free: merges it with the holes beside it, and
// lowers the top when it reaches it.
void AddHole(std::size_t offset, std::size_t size) {
  auto next = Heap.holes.lower_bound(offset);
  if (next != Heap.holes.end() && next->first == offset + size) {
    size += next->second;
    next = Heap.holes.erase(next);
  }
  if (next != Heap.holes.begin()) {
    auto prev = std::prev(next);
    if (prev->first + prev->second == offset) {
      offset = prev->first;
      size += prev->second;
      Heap.holes.erase(prev);
    }
  }
  if (offset + size >= Heap.top) {
    Heap.top = offset;
  } else {
    Heap.holes[offset] = size;
  }
}

void FreeBlock(std::map<std::size_t, Block>::iterator it) {
  std::size_t offset = it->first;
  std::size_t size = it->second.size;
  std::free(it->second.memory);
  Heap.offsetOf.erase(it->second.memory);
  Heap.blocks.erase(it);
  AddHole(offset, size);
}

// Takes units bytes if the heap has room for them and the reserve stays whole.
void* TryTake(std::size_t units) {
  std::size_t avail = MemAvail();
  if (units > avail || avail - units < Heap.reserve) return nullptr;
  // First fit among the holes, else at the top.
  auto hole = Heap.holes.begin();
  while (hole != Heap.holes.end() && hole->second < units) ++hole;
  if (hole == Heap.holes.end() && FreeAtTop() < units) return nullptr;  // too fragmented
  void* memory = std::calloc(1, units);
  if (memory == nullptr) return nullptr;
  std::size_t offset;
  if (hole != Heap.holes.end()) {
    offset = hole->first;
    std::size_t rest = hole->second - units;
    Heap.holes.erase(hole);
    if (rest > 0) Heap.holes[offset + units] = rest;
  } else {
    offset = Heap.top;
    Heap.top += units;
  }
  Heap.blocks[offset] = Block{memory, units};
  Heap.offsetOf[memory] = offset;
  return memory;
}

}  // namespace

HeapMarkType HeapMark() { return Heap.top; }

void HeapRelease(HeapMarkType mark) {
  // Every block reaching above the mark was taken after it.
  while (!Heap.blocks.empty()) {
    auto last = std::prev(Heap.blocks.end());
    if (last->first + last->second.size <= mark) break;
    FreeBlock(last);
  }
}

void* GetMem(std::size_t size) {
  std::size_t units = Units(size);
  for (;;) {
    if (void* block = TryTake(units)) return block;
    int answer = Heap.handler != nullptr ? Heap.handler(size) : 0;
    if (answer == 1) return nullptr;
    if (answer != 2) RunError(kRunErrorHeapOverflow);
  }
}

void FreeMem(void* block, std::size_t /*size*/) {
  if (block == nullptr) return;
  auto found = Heap.offsetOf.find(block);
  if (found == Heap.offsetOf.end()) RunError(kRunErrorInvalidPointer);
  FreeBlock(Heap.blocks.find(found->second));
}

std::size_t MemAvail() {
  std::size_t total = FreeAtTop();
  for (const auto& [offset, size] : Heap.holes) total += size;
  return total;
}

std::size_t MaxAvail() {
  std::size_t largest = FreeAtTop();
  for (const auto& [offset, size] : Heap.holes) largest = size > largest ? size : largest;
  return largest;
}

void SetHeapSize(std::size_t bytes) { Heap.size = bytes / kUnit * kUnit; }

void SetHeapReserve(std::size_t bytes) { Heap.reserve = bytes; }

void SetHeapError(HeapErrorFunc handler) { Heap.handler = handler; }

void ResetHeap(std::size_t bytes) {
  Heap.FreeAll();
  Heap = HeapState{};
  SetHeapSize(bytes);
}
