// SPDX-License-Identifier: MIT
// What the benchmarks share: giving back every block, file and table that "Get Glossets" obtained.
#ifndef GLOSSETS_BENCH_SUPPORT_H
#define GLOSSETS_BENCH_SUPPORT_H

#include "annotate/annotate.h"
#include "convert/convert.h"
#include "engine/engine.h"
#include "support/fixture.h"

inline void ReleaseAll() {
  ReleaseAnnotatedText();
  ReleaseConversionBlocks();
  fixture::ClearEngine();
}

#endif
