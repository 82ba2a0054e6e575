// SPDX-License-Identifier: MIT
// Memory blocks: movable global blocks over malloc, with the fault switch that the headless backend sets.
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "blocks.h"
#include "inside.h"

namespace {

struct Block {
  void* Address;
  size_t Size;
  int Locks;
};

// Handles are numbers, never addresses, so a stale or forged handle is refused instead of followed. The table
// is never destroyed: a process that ends inside a command (a missing romaji table) keeps its blocks valid and
// reachable to the end.
std::unordered_map<uintptr_t, Block>& Blocks = *new std::unordered_map<uintptr_t, Block>;
uintptr_t NextHandle = 0x1000;
int FailCountdown = 0;
size_t Allocations = 0;

Block* Lookup(HGLOBAL handle) {
  auto found = Blocks.find(reinterpret_cast<uintptr_t>(handle));
  return found == Blocks.end() ? nullptr : &found->second;
}

}  // namespace

// The flags change nothing: every block moves only by its handle and is kept until it is freed.
HGLOBAL GlobalAlloc(UINT /*flags*/, size_t bytes) {
  Allocations++;
  if (FailCountdown > 0 && --FailCountdown == 0) return nullptr;
  return layer::AllocateUnfailing(bytes);
}

HGLOBAL layer::AllocateUnfailing(size_t bytes) {
  void* address = malloc(bytes ? bytes : 1);
  if (!address) return nullptr;
  uintptr_t handle = NextHandle;
  NextHandle += 0x10;
  Blocks[handle] = Block{address, bytes, 0};
  return reinterpret_cast<HGLOBAL>(handle);
}

LPVOID GlobalLock(HGLOBAL handle) {
  Block* block = Lookup(handle);
  if (!block) return nullptr;
  block->Locks++;
  return block->Address;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  Block* block = Lookup(handle);
  if (!block || block->Locks == 0) return FALSE;
  return --block->Locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  auto found = Blocks.find(reinterpret_cast<uintptr_t>(handle));
  if (found == Blocks.end()) return handle;
  free(found->second.Address);
  Blocks.erase(found);
  return nullptr;
}

size_t GlobalSize(HGLOBAL handle) {
  Block* block = Lookup(handle);
  return block ? block->Size : 0;
}

namespace layer {

void FailAllocationAfter(int n) { FailCountdown = n > 0 ? n : 0; }

size_t LiveBlockCount() { return Blocks.size(); }

size_t AllocationCount() { return Allocations; }

void ResetMemory() {
  for (auto& entry : Blocks) free(entry.second.Address);
  Blocks.clear();
  FailCountdown = 0;
}

}  // namespace layer
