// SPDX-License-Identifier: MIT
// Block helpers: obtain a locked memory block in one call, and release one so that nothing reads it again.
#ifndef GLOSSETS_PLATFORM_BLOCKS_H
#define GLOSSETS_PLATFORM_BLOCKS_H

#include "win32.h"

// GlobalAlloc then GlobalLock; on either failure the handle is null and so is the result.
void* ObtainBlock(UINT flags, size_t bytes, HGLOBAL* handle);
// GlobalUnlock then GlobalFree of a block, then the handle becomes null; a null handle is passed over.
void ReleaseBlock(HGLOBAL* handle);

#endif
