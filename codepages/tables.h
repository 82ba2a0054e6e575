// SPDX-License-Identifier: MIT
// Code tables: the arrays that the build generates from glibc's converters into codetables.cpp.
#ifndef GLOSSETS_CODEPAGES_TABLES_H
#define GLOSSETS_CODEPAGES_TABLES_H

#include <cstdint>

#include "big5codes.h"

namespace codetables {

// Double-byte codes are looked up by row (lead byte - 0xA1) and column (trail byte), 0 = no character.
constexpr unsigned RowWidth = 256;
constexpr unsigned LeadFirst = 0xA1;
static_assert(LeadFirst == Big5LeadFirst, "Big5's rows start where GB 2312's do");
constexpr unsigned GbLeadLast = 0xF7;
constexpr unsigned Big5Rows = Big5LeadLast - LeadFirst + 1;
constexpr unsigned GbRows = GbLeadLast - LeadFirst + 1;
// Reverse tables cover the Basic Multilingual Plane directly; the few characters beyond it are listed apart.
constexpr unsigned UnicodeSlots = 0x10000;

struct BeyondPlane {
  char32_t Character;  // 0 ends a list
  uint16_t Code;
};

// Big5 is CP950, except the codes 0xC6A1 to 0xC8FE, taken from BIG5-HKSCS.
extern const char32_t Big5ToUnicode[Big5Rows * RowWidth];
extern const char32_t GbToUnicode[GbRows * RowWidth];
// The lowest code (lead << 8 | trail) of each character, 0 when the code page lacks it.
extern const uint16_t UnicodeToBig5[UnicodeSlots];
extern const uint16_t UnicodeToGb[UnicodeSlots];
extern const BeyondPlane UnicodeToBig5Beyond[];
extern const BeyondPlane UnicodeToGbBeyond[];
// Characters that Big5 lacks, each with the Big5 code of the first of its traditional variants in Unihan
// (kTraditionalVariant) that Big5 has, in character order; a pair of zeros follows the last.
extern const BeyondPlane TraditionalToBig5[];
extern const unsigned TraditionalToBig5Count;

}  // namespace codetables

#endif
