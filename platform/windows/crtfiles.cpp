// SPDX-License-Identifier: MIT
// Files by handle for the headless layer on Windows: read-only opens of regular files over the C library's
// descriptors in binary mode, with no mapping (MappedRange finds none, so readers use _lread).
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>

#include "../files.h"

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
  int whence = origin == FILE_CURRENT ? SEEK_CUR : origin == FILE_END ? SEEK_END : SEEK_SET;
  long long at = _lseeki64(file, offset, whence);
  return at < 0 ? HFILE_ERROR : static_cast<LONG>(at);
}

HFILE _lclose(HFILE file) { return _close(file) == 0 ? 0 : HFILE_ERROR; }

const unsigned char* MappedRange(HFILE, int64_t, size_t) { return nullptr; }
