// SPDX-License-Identifier: MIT
// Block helpers: a locked block in one call, and its release; over whichever GlobalAlloc the program links.
#include "blocks.h"

void* ObtainBlock(UINT flags, size_t bytes, HGLOBAL* handle) {
  *handle = GlobalAlloc(flags, bytes);
  if (!*handle) return nullptr;
  void* address = GlobalLock(*handle);
  if (!address) {
    GlobalFree(*handle);
    *handle = nullptr;
  }
  return address;
}

void ReleaseBlock(HGLOBAL* handle) {
  if (!*handle) return;
  GlobalUnlock(*handle);
  GlobalFree(*handle);
  *handle = nullptr;
}
