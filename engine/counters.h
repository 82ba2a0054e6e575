// SPDX-License-Identifier: MIT
// Engine's measurement counters and switches, for the benchmarks and tests: callers of the engine have no use for them.
#ifndef GLOSSETS_ENGINE_COUNTERS_H
#define GLOSSETS_ENGINE_COUNTERS_H

#include <cstdint>

// Pages read from the files since program start.
extern int64_t PagesRead;
// Whether mode-1 searches are answered from the memo of recent searches when they repeat one (on by default;
// the answers are the same, only the pages read differ); the prefix searches asked for (mode 1, and those of
// the longest-match walk), and those the memo answered.
extern bool SearchMemoOn;
extern int64_t PrefixSearches;
extern int64_t MemoHits;
// Whether LookupLongest searches each longer prefix of its key inside the index run of the one before (on by
// default), rather than by a search over the whole index for each; the answers are the same.
extern bool PrefixWalkOn;

#endif
