// SPDX-License-Identifier: MIT
// Standard output of the tools: flushed and closed at the end, so that a full disk or a closed pipe is told.
#include "output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int FinishOutput(const char* program, int status) {
  // An error that an earlier write met stays on the stream; errno still holds its reason unless a later call
  // failed too, and EIO stands in when it holds none.
  bool failed = ferror(stdout) != 0;
  if (fflush(stdout) != 0) failed = true;
  int error = errno;
  if (fclose(stdout) != 0 && !failed) {
    failed = true;
    error = errno;
  }
  if (!failed) return status;
  fprintf(stderr, "%s: cannot write the output: %s\n", program, strerror(error ? error : EIO));
  return 1;
}
