// SPDX-License-Identifier: MIT
// Files by handle for the headless layer on Windows: read-only opens of regular files over the C library's
// descriptors in binary mode. The page cache reads them with _lread; MappedRange maps a file whole on its first
// call, for readers that take their bytes where they lie (the whole-entries file).
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>

#include "../files.h"

const unsigned char* MapDescriptor(int descriptor, uint64_t size, void** mapping);
void UnmapDescriptor(const unsigned char* base, void* mapping);

namespace {

// Files mapped at once; the program holds a few data files at most.
constexpr int MaxMappedFiles = 32;

struct MappedFile {
  HFILE File = HFILE_ERROR;  // HFILE_ERROR: a free record
  const unsigned char* Base = nullptr;
  uint64_t Size = 0;
  void* Mapping = nullptr;
};

MappedFile Mapped[MaxMappedFiles];

MappedFile* MappingOf(HFILE file) {
  for (MappedFile& map : Mapped)
    if (map.File == file) return &map;
  return nullptr;
}

MappedFile* MapFile(HFILE file) {
  MappedFile* free = MappingOf(HFILE_ERROR);
  struct _stat64 status;
  if (!free || _fstat64(file, &status) != 0) return nullptr;
  void* mapping = nullptr;
  const unsigned char* base = MapDescriptor(file, static_cast<uint64_t>(status.st_size), &mapping);
  if (!base) return nullptr;
  *free = MappedFile{file, base, static_cast<uint64_t>(status.st_size), mapping};
  return free;
}

}  // namespace

HFILE _lopen(LPCSTR name, int mode) {
  if (!name || mode != OF_READ) return HFILE_ERROR;
  int fd = _open(name, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return HFILE_ERROR;
  // Only regular files: a folder or a device would fail or block on the first read.
  struct _stat64 status;
  if (_fstat64(fd, &status) != 0 || !(status.st_mode & _S_IFREG)) {
    _close(fd);
    return HFILE_ERROR;
  }
  return fd;
}

UINT _lread(HFILE file, LPVOID buffer, UINT count) {
  UINT done = 0;
  while (done < count) {
    int got = _read(file, static_cast<char*>(buffer) + done, count - done);
    if (got < 0) return done ? done : static_cast<UINT>(HFILE_ERROR);
    if (got == 0) break;
    done += static_cast<UINT>(got);
  }
  return done;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  if (origin != FILE_BEGIN && origin != FILE_END) return HFILE_ERROR;  // no other origin is given a meaning
  long long at = _lseeki64(file, offset, origin == FILE_END ? SEEK_END : SEEK_SET);
  return at < 0 ? HFILE_ERROR : static_cast<LONG>(at);
}

HFILE _lclose(HFILE file) {
  if (MappedFile* map = file == HFILE_ERROR ? nullptr : MappingOf(file)) {
    UnmapDescriptor(map->Base, map->Mapping);
    *map = MappedFile{};
  }
  return _close(file) == 0 ? 0 : HFILE_ERROR;
}

const unsigned char* MappedRange(HFILE file, int64_t offset, size_t count) {
  if (file == HFILE_ERROR) return nullptr;
  MappedFile* map = MappingOf(file);
  if (!map) map = MapFile(file);
  if (!map || offset < 0 || static_cast<uint64_t>(offset) > map->Size || count > map->Size - offset) return nullptr;
  return map->Base + offset;
}
