// SPDX-License-Identifier: MIT
// Files by handle, beyond the Windows-style calls: the bytes of a mapped file where they lie.
#ifndef GLOSSETS_PLATFORM_FILES_H
#define GLOSSETS_PLATFORM_FILES_H

#include <cstddef>
#include <cstdint>

#include "win32.h"

// The address of bytes [offset, offset + count) of a file opened with _lopen, where they lie in its read-only
// mapping; null when the file is not mapped or the range reaches past the size it was mapped at (then the
// caller reads them with _llseek and _lread). Valid until _lclose; if the file shrinks meanwhile, what is gone
// reads as zeros.
const unsigned char* MappedRange(HFILE file, int64_t offset, size_t count);

#endif
