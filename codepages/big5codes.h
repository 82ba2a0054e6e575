// SPDX-License-Identifier: MIT
// Big5's code space: the lead and trail bytes of its double-byte codes; plain constants that need nothing, read
// by the code tables, their generator and the conversion's Big5 numbering.
#ifndef GLOSSETS_CODEPAGES_BIG5CODES_H
#define GLOSSETS_CODEPAGES_BIG5CODES_H

// Each lead byte opens a row of Big5 codes: the low trails 0x40 to 0x7E, then the high trails 0xA1 to 0xFE.
constexpr unsigned Big5LeadFirst = 0xA1, Big5LeadLast = 0xFE;
constexpr unsigned Big5LowTrailFirst = 0x40, Big5LowTrailLast = 0x7E;
constexpr unsigned Big5HighTrailFirst = 0xA1, Big5HighTrailLast = 0xFE;

constexpr bool IsBig5Trail(unsigned trail) {
  return (trail >= Big5LowTrailFirst && trail <= Big5LowTrailLast) ||
         (trail >= Big5HighTrailFirst && trail <= Big5HighTrailLast);
}

#endif
