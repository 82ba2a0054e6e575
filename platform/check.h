// SPDX-License-Identifier: MIT
// Contract checks: GLOSSETS_CHECK stops the program on a value that no correct caller passes, in the checking builds.
#ifndef GLOSSETS_PLATFORM_CHECK_H
#define GLOSSETS_PLATFORM_CHECK_H

// GLOSSETS_CHECK(condition) states what a correct caller guarantees at a contract point. With GLOSSETS_CHECKS
// defined (the sanitizer and fuzz builds) a false condition prints the file, the line and the condition to
// standard error and aborts, so that the test or fuzz run that broke it fails there instead of going on
// quietly. Otherwise the condition is only compiled, never evaluated, and the guard that follows a check
// behaves as it always has.
#ifdef GLOSSETS_CHECKS

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void GlossetsCheckFailed(const char* file, int line, const char* condition) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::fflush(stderr);
  std::abort();
}

#define GLOSSETS_CHECK(condition)                                                 \
  do {                                                                            \
    if (!(condition)) GlossetsCheckFailed(__FILE__, __LINE__, #condition);        \
  } while (false)

#else

// sizeof keeps the condition type-checked without evaluating it or emitting any code.
#define GLOSSETS_CHECK(condition)            \
  do {                                       \
    static_cast<void>(sizeof(!(condition))); \
  } while (false)

#endif

#endif
