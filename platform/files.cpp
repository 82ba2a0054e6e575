// SPDX-License-Identifier: MIT
// Files by handle: read-only opens of regular files by name, served from a read-only mapping of the file where
// it can be mapped, else by POSIX reads.
//
// A mapped file is read without system calls once its pages are mapped: _llseek moves a position kept here
// and _lread copies from the mapping; MappedRange lets a reader use the mapped bytes where they lie. The file's
// address range is reserved when it is opened and the file is mapped into it a chunk at a time as it is first
// read, so that only the chunks read count as the process's memory (one fault in a mapping of the whole file
// may map a whole large folio of it).
//
// A file that shrinks while mapped raises SIGBUS on any page past its new end, which the handler here answers:
// a fault inside _lread's copy jumps out of the copy, and the handle goes over to reads from its descriptor,
// which give the short read that the file's real size calls for; a fault anywhere else in a mapping puts a page
// of zeros in place of the one that is gone, and the access goes on reading zeros. So a changed file gives
// changed bytes, never a crash.
#include "files.h"

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "check.h"

namespace {

// Files mapped at once; the program holds five data files at most, and one more is read instead.
constexpr int MaxMappedFiles = 32;
// A file is mapped in chunks of this many bytes (a multiple of any system page size) as they are first read:
// few enough mappings for a walk over the whole file, little memory for a short run.
constexpr size_t MapChunk = 32768;

struct MappedFile {
  HFILE File = HFILE_ERROR;             // HFILE_ERROR: a free record
  const unsigned char* Base = nullptr;  // the reserved range, as long as the file rounded up to whole pages
  size_t Size = 0;                      // the file's size when opened
  size_t Reserved = 0;
  int64_t Position = 0;
  bool Reads = false;                   // the file has shrunk: served by reads, its mapping kept for old views
  std::vector<uint64_t> Present;        // one bit per chunk: mapped into the range yet
};

// Never destroyed: a file that an object of static storage closes while the process ends (its destructor runs
// after this file's objects are gone) still finds its record here.
MappedFile (&Mapped)[MaxMappedFiles] = *new MappedFile[1][MaxMappedFiles];

// The copy in progress, for the SIGBUS handler: where to jump back to, and the range being read. Volatile, so
// that the stores around the copy are made where they stand.
thread_local sigjmp_buf* volatile CopyJump = nullptr;
thread_local const unsigned char* volatile CopyFrom = nullptr;
thread_local volatile size_t CopyCount = 0;
struct sigaction EarlierBusAction;
bool BusHandlerInstalled = false;
uintptr_t SystemPageSize = 4096;

bool InMapping(const unsigned char* at) {
  for (const MappedFile& map : Mapped) {
    if (map.File != HFILE_ERROR && at >= map.Base && at < map.Base + map.Reserved) return true;
  }
  return false;
}

void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto* at = static_cast<const unsigned char*>(info->si_addr);
  if (CopyJump != nullptr && at >= CopyFrom && at < CopyFrom + CopyCount) siglongjmp(*CopyJump, 1);
  if (info->si_code > 0 && InMapping(at)) {
    // mmap is a plain system call here, safe in a handler.
    uintptr_t page = reinterpret_cast<uintptr_t>(at) & ~(SystemPageSize - 1);
    if (mmap(reinterpret_cast<void*>(page), SystemPageSize, PROT_READ,
             MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) != MAP_FAILED)
      return;
  }
  // Not ours: the earlier disposition takes over.
  if ((EarlierBusAction.sa_flags & SA_SIGINFO) && EarlierBusAction.sa_sigaction != nullptr) {
    EarlierBusAction.sa_sigaction(signal, info, context);
    return;
  }
  sigaction(SIGBUS, &EarlierBusAction, nullptr);
  BusHandlerInstalled = false;
  raise(signal);
}

bool InstallBusHandler() {
  if (BusHandlerInstalled) return true;
  SystemPageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  struct sigaction action = {};
  action.sa_sigaction = OnBusError;
  // SA_NODEFER leaves SIGBUS unblocked after the jump, so the jump needs no saved signal mask (no system call).
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  BusHandlerInstalled = sigaction(SIGBUS, &action, &EarlierBusAction) == 0;
  return BusHandlerInstalled;
}

// Copies from the mapping; false when the file no longer holds those bytes.
bool GuardedCopy(void* to, const unsigned char* from, size_t count) {
  sigjmp_buf jump;
  if (sigsetjmp(jump, 0) != 0) {
    CopyJump = nullptr;
    return false;
  }
  CopyFrom = from;
  CopyCount = count;
  CopyJump = &jump;
  memcpy(to, from, count);
  CopyJump = nullptr;
  return true;
}

// The record of a file served from its mapping, or null.
MappedFile* MappingOf(HFILE file) {
  if (file == HFILE_ERROR) return nullptr;
  for (MappedFile& map : Mapped) {
    if (map.File == file) return map.Reads ? nullptr : &map;
  }
  return nullptr;
}

void Map(HFILE file, size_t size) {
  MappedFile* free = nullptr;
  for (MappedFile& map : Mapped) {
    if (map.File == HFILE_ERROR) {
      free = &map;
      break;
    }
  }
  if (free == nullptr || !InstallBusHandler()) return;
  size_t reserved = (size + SystemPageSize - 1) & ~(SystemPageSize - 1);
  // Without memory for the record's bits or address space for the range, the file is read instead.
  std::vector<uint64_t> present;
  try {
    present.assign((reserved / MapChunk + 1 + 63) / 64, 0);
  } catch (const std::bad_alloc&) {
    return;
  }
  void* base = mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (base == MAP_FAILED) return;
  *free = MappedFile{file, static_cast<const unsigned char*>(base), size, reserved, 0, false, std::move(present)};
}

bool IsPresent(const MappedFile& map, size_t chunk) { return map.Present[chunk / 64] >> (chunk % 64) & 1; }

// Maps the chunks that hold [offset, offset + count), which lies within the file's size, and are not mapped
// yet; false when one cannot be.
bool MapPages(MappedFile& map, size_t offset, size_t count) {
  GLOSSETS_CHECK(offset <= map.Size && count <= map.Size - offset);
  if (count == 0) return true;
  size_t last = (offset + count - 1) / MapChunk;
  for (size_t chunk = offset / MapChunk; chunk <= last; chunk++) {
    if (IsPresent(map, chunk)) continue;
    size_t end = chunk;
    while (end <= last && !IsPresent(map, end)) end++;
    size_t from = chunk * MapChunk;
    size_t to = end * MapChunk < map.Reserved ? end * MapChunk : map.Reserved;
    // Populated at once: one system call instead of a fault for each page of the chunk.
    void* at = const_cast<unsigned char*>(map.Base) + from;
    if (mmap(at, to - from, PROT_READ, MAP_SHARED | MAP_FIXED | MAP_POPULATE, map.File, static_cast<off_t>(from)) ==
        MAP_FAILED)
      return false;
    for (; chunk < end; chunk++) map.Present[chunk / 64] |= uint64_t{1} << (chunk % 64);
  }
  return true;
}

UINT ReadDescriptor(HFILE file, char* buffer, UINT count) {
  UINT done = 0;
  while (done < count) {
    ssize_t got = read(file, buffer + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return done ? done : static_cast<UINT>(HFILE_ERROR);
    if (got == 0) break;
    done += static_cast<UINT>(got);
  }
  return done;
}

}  // namespace

HFILE _lopen(LPCSTR name, int mode) {
  if (!name || mode != OF_READ) return HFILE_ERROR;
  int fd = open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return HFILE_ERROR;
  // Only regular files: a directory, a pipe or a device would fail or block on the first read.
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return HFILE_ERROR;
  }
  // An empty file, or one whose size says nothing (as under /proc), cannot be mapped and is read instead.
  if (status.st_size > 0) Map(fd, static_cast<size_t>(status.st_size));
  return fd;
}

UINT _lread(HFILE file, LPVOID buffer, UINT count) {
  char* out = static_cast<char*>(buffer);
  MappedFile* map = MappingOf(file);
  if (map == nullptr) return ReadDescriptor(file, out, count);
  UINT done = 0;
  if (map->Position < static_cast<int64_t>(map->Size)) {
    size_t left = map->Size - static_cast<size_t>(map->Position);
    done = static_cast<UINT>(count < left ? count : left);
    if (!MapPages(*map, static_cast<size_t>(map->Position), done) ||
        !GuardedCopy(out, map->Base + map->Position, done)) {
      lseek(file, map->Position, SEEK_SET);
      map->Reads = true;
      return ReadDescriptor(file, out, count);
    }
    map->Position += done;
  }
  if (done == count) return done;
  // Past the mapped size: what a file that has grown since holds there.
  ssize_t got;
  do {
    got = pread(file, out + done, count - done, map->Position);
  } while (got < 0 && errno == EINTR);
  if (got > 0) {
    done += static_cast<UINT>(got);
    map->Position += got;
  }
  return done;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  if (origin != FILE_BEGIN && origin != FILE_END) return HFILE_ERROR;  // no other origin is given a meaning
  MappedFile* map = MappingOf(file);
  if (map != nullptr && origin != FILE_END) {
    if (offset < 0) return HFILE_ERROR;
    map->Position = offset;
    return offset;
  }
  off_t at = lseek(file, offset, origin == FILE_END ? SEEK_END : SEEK_SET);
  if (at >= 0 && map != nullptr) map->Position = at;
  return at < 0 ? HFILE_ERROR : static_cast<LONG>(at);
}

HFILE _lclose(HFILE file) {
  for (MappedFile& map : Mapped) {
    if (file != HFILE_ERROR && map.File == file) {
      munmap(const_cast<unsigned char*>(map.Base), map.Reserved);
      map = MappedFile{};
    }
  }
  return close(file) == 0 ? 0 : HFILE_ERROR;
}

const unsigned char* MappedRange(HFILE file, int64_t offset, size_t count) {
  MappedFile* map = MappingOf(file);
  if (map == nullptr || offset < 0 || static_cast<uint64_t>(offset) > map->Size || count > map->Size - offset)
    return nullptr;
  if (!MapPages(*map, static_cast<size_t>(offset), count)) return nullptr;
  return map->Base + offset;
}
