// SPDX-License-Identifier: MIT
// What the window benchmarks share: real text of a given length, and the process's peak memory.
#ifndef GLOSSETS_BENCH_REALTEXT_H
#define GLOSSETS_BENCH_REALTEXT_H

#include <sys/resource.h>

#include <fstream>
#include <sstream>
#include <string>

#include "codepages/codepage.h"

// The paragraphs (GLOSSETS_PARAGRAPHS) in UTF-8, repeated to `characters` characters.
inline std::string RealTextOfLength(size_t characters) {
  std::ifstream file(GLOSSETS_PARAGRAPHS, std::ios::binary);
  std::ostringstream utf8;
  utf8 << file.rdbuf();
  std::string paragraphs = utf8.str(), text;
  if (paragraphs.empty()) return text;
  size_t count = 0;
  while (count < characters) {
    size_t at = 0;
    while (at < paragraphs.size() && count < characters) {
      size_t from = at;
      NextUtf8(paragraphs, &at);
      text.append(paragraphs, from, at - from);
      count++;
    }
  }
  return text;
}

// The process's peak resident memory so far, in MiB.
inline double PeakMebibytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

#endif
