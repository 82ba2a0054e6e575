// SPDX-License-Identifier: MIT
// Windows backend, files: implements GlossetsLopen, GlossetsLclose and MappedRange. A file opened with _lopen
// is also mapped whole, read-only, where it can be, so that the page cache reads its pages where they lie;
// _lread and _llseek stay the system's. Windows lets no one shorten a mapped file, so a view never loses
// its bytes.
#define GLOSSETS_WINDOWS_BACKEND
#include "../files.h"
#include "api.h"

namespace {

// Files mapped at once; the program holds five data files at most.
constexpr int MaxMappedFiles = 32;

struct MappedFile {
  HFILE File = HFILE_ERROR;  // HFILE_ERROR: a free record
  HANDLE Mapping = nullptr;
  const unsigned char* Base = nullptr;
  uint64_t Size = 0;
};

MappedFile Mapped[MaxMappedFiles];

MappedFile* MappingOf(HFILE file) {
  if (file == HFILE_ERROR) return nullptr;
  for (MappedFile& map : Mapped)
    if (map.File == file) return &map;
  return nullptr;
}

void Map(HFILE file) {
  MappedFile* free = nullptr;
  for (MappedFile& map : Mapped)
    if (map.File == HFILE_ERROR) {
      free = &map;
      break;
    }
  if (!free) return;
  HANDLE handle = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(file));
  LARGE_INTEGER size;
  // An empty file cannot be mapped; one larger than the address space is read instead.
  if (!GetFileSizeEx(handle, &size) || size.QuadPart <= 0 || static_cast<uint64_t>(size.QuadPart) > SIZE_MAX) return;
  HANDLE mapping = CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!mapping) return;
  const void* base = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  if (!base) {
    CloseHandle(mapping);
    return;
  }
  *free = MappedFile{file, mapping, static_cast<const unsigned char*>(base), static_cast<uint64_t>(size.QuadPart)};
}

}  // namespace

HFILE GlossetsLopen(LPCSTR name, int mode) {
  HFILE file = _lopen(name, mode);
  if (file != HFILE_ERROR) Map(file);
  return file;
}

HFILE GlossetsLclose(HFILE file) {
  if (MappedFile* map = MappingOf(file)) {
    UnmapViewOfFile(map->Base);
    CloseHandle(map->Mapping);
    *map = MappedFile{};
  }
  return _lclose(file);
}

const unsigned char* MappedRange(HFILE file, int64_t offset, size_t count) {
  MappedFile* map = MappingOf(file);
  if (!map || offset < 0 || static_cast<uint64_t>(offset) > map->Size || count > map->Size - offset) return nullptr;
  return map->Base + offset;
}
