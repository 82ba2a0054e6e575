// SPDX-License-Identifier: MIT
// Read-only views of whole files for the headless layer on Windows, apart from crtfiles.cpp because the
// system's headers and the layer's own Windows-style types cannot meet in one file.
#include <io.h>
#include <windows.h>

#include <cstdint>

// Maps the file behind a C library descriptor whole; nullptr when it cannot be (an empty file, say).
const unsigned char* MapDescriptor(int descriptor, uint64_t size, void** mapping) {
  *mapping = nullptr;
  if (size == 0 || size > SIZE_MAX) return nullptr;
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  HANDLE view = CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!view) return nullptr;
  const void* base = MapViewOfFile(view, FILE_MAP_READ, 0, 0, 0);
  if (!base) {
    CloseHandle(view);
    return nullptr;
  }
  *mapping = view;
  return static_cast<const unsigned char*>(base);
}

void UnmapDescriptor(const unsigned char* base, void* mapping) {
  if (base) UnmapViewOfFile(base);
  if (mapping) CloseHandle(static_cast<HANDLE>(mapping));
}
