// What the benchmarks share: giving back every block, file and table that "Get Glossets" obtained.
#ifndef GLOSSETS_BENCH_SUPPORT_H
#define GLOSSETS_BENCH_SUPPORT_H

#include "annotate/annotate.h"
#include "convert/convert.h"
#include "engine/engine.h"

inline void ReleaseAll() {
  ReleaseAnnotatedText();
  ReleaseConversionBlocks();
  CloseDictionaryFiles();
  for (int block = 0; block < CacheBlockCount; ++block) ReleaseCacheBlock(block);
  ReleasePageTables();
}

#endif
