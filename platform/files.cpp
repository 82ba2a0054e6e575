// Files by handle: read-only opens of regular files by name, over POSIX descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "win32.h"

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
  return fd;
}

UINT _lread(HFILE file, LPVOID buffer, UINT count) {
  UINT done = 0;
  while (done < count) {
    ssize_t got = read(file, static_cast<char*>(buffer) + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return done ? done : static_cast<UINT>(HFILE_ERROR);
    if (got == 0) break;
    done += static_cast<UINT>(got);
  }
  return done;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  int whence = origin == FILE_CURRENT ? SEEK_CUR : origin == FILE_END ? SEEK_END : SEEK_SET;
  off_t at = lseek(file, offset, whence);
  return at < 0 ? HFILE_ERROR : static_cast<LONG>(at);
}

HFILE _lclose(HFILE file) { return close(file) == 0 ? 0 : HFILE_ERROR; }
