// SPDX-License-Identifier: MIT
// Big5 numbering and the layout of the two conversion tables: shared by the conversion, the data builder and tests.
#ifndef GLOSSETS_CONVERT_BIG5_H
#define GLOSSETS_CONVERT_BIG5_H

#include "codepages/big5codes.h"

// A row holds the low trails, then the high trails.
constexpr int Big5LowTrails = Big5LowTrailLast - Big5LowTrailFirst + 1;
constexpr int Big5RowLength = Big5LowTrails + (Big5HighTrailLast - Big5HighTrailFirst + 1);

// The Big5CharNumber of a pair, numbered row by row from 1 (0xA1 0x40); -1 when the pair is no Big5 code.
constexpr int Big5Index(unsigned char lead, unsigned char trail) {
  if (lead < Big5LeadFirst || lead > Big5LeadLast) return -1;
  int row = static_cast<int>(lead - Big5LeadFirst) * Big5RowLength;
  if (trail >= Big5LowTrailFirst && trail <= Big5LowTrailLast) return row + (trail - Big5LowTrailFirst) + 1;
  if (trail >= Big5HighTrailFirst && trail <= Big5HighTrailLast) return row + Big5LowTrails + (trail - Big5HighTrailFirst) + 1;
  return -1;
}

// The code (lead << 8 | trail) of a Big5CharNumber from 1 to the last of row 0xFE.
constexpr unsigned Big5CodeOfNumber(int number) {
  int rest = (number - 1) % Big5RowLength;
  unsigned lead = Big5LeadFirst + static_cast<unsigned>((number - 1) / Big5RowLength);
  unsigned trail = rest < Big5LowTrails ? Big5LowTrailFirst + static_cast<unsigned>(rest)
                                        : Big5HighTrailFirst + static_cast<unsigned>(rest - Big5LowTrails);
  return lead << 8 | trail;
}

// "b2jtab.tbl" holds two bytes for each number of the rows 0xA1 to 0xF9; the numbers of later rows convert to "?m".
constexpr int Big5TableEntries = (0xF9 - Big5LeadFirst + 1) * Big5RowLength;
constexpr int Big5TableRead = 2 * Big5TableEntries;
// "suptab.tbl" opens with an offset (low byte first) for each supplement number; every offset and string it
// holds lies within its first SupplementTableRead bytes.
constexpr int SupplementCount = 1133;
constexpr int SupplementTableRead = 10471;

#endif
