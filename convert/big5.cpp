// SPDX-License-Identifier: MIT
// Big5 numbering and conversion of one character, and of a whole text, through the two tables.
#include <cstring>

#include "../platform/check.h"
#include "inside.h"

namespace {

constexpr int ReplacementLimit = ReplacementSize - 1;
// What a character that cannot be converted becomes, "?" and one of these: a number beyond the table, a
// supplement reference out of range or broken, a byte that opens no Big5 pair.
constexpr char BeyondTableMark = 'm';
constexpr char BadSupplementMark = 's';
constexpr char NoPairMark = 'q';
// Entries whose first byte lies in this range refer to the supplement table instead of holding a character.
constexpr unsigned char SupplementReferenceFirst = 0x80;
constexpr unsigned char SupplementReferenceLast = 0x9F;

void WriteMarker(unsigned char* out, char second) {
  out[0] = '?';
  out[1] = static_cast<unsigned char>(second);
  out[2] = 0;
}

}  // namespace

void ConvertBig5Char(int number, unsigned char* out) {
  // Numbers come from Big5Index of a pair it accepts: those past the table are Big5 codes still.
  GLOSSETS_CHECK(number >= 1 && number <= Big5Index(Big5LeadLast, Big5HighTrailLast));
  if (number < 1 || number > Big5TableEntries) {
    WriteMarker(out, BeyondTableMark);
    return;
  }
  // A table whose block could not be obtained reads as zeros: every character then converts to nothing.
  unsigned char b0 = Big5Table ? Big5Table[2 * (number - 1)] : 0;
  unsigned char b1 = Big5Table ? Big5Table[2 * (number - 1) + 1] : 0;
  if (b0 < SupplementReferenceFirst || b0 > SupplementReferenceLast) {
    out[0] = b0;
    out[1] = b1;
    out[2] = 0;
    return;
  }
  int supplement = (b0 - SupplementReferenceFirst) * 256 + b1;  // stored high byte first
  if (supplement >= SupplementCount) {
    WriteMarker(out, BadSupplementMark);
    return;
  }
  if (!SupplementTable) {
    out[0] = 0;
    return;
  }
  int offset = SupplementTable[2 * supplement] | (SupplementTable[2 * supplement + 1] << 8);  // low byte first
  // A string must end inside the bytes read from the file; one that does not is a broken table.
  const void* end = offset < SupplementTableRead
                        ? std::memchr(SupplementTable + offset, 0, SupplementTableRead - offset)
                        : nullptr;
  if (!end) {
    WriteMarker(out, BadSupplementMark);
    return;
  }
  int length = static_cast<int>(static_cast<const unsigned char*>(end) - (SupplementTable + offset));
  if (length > ReplacementLimit) length = ReplacementLimit;
  std::memcpy(out, SupplementTable + offset, length);
  out[length] = 0;
}

int ConvertNextCharacter(const unsigned char* text, unsigned char* replacement) {
  unsigned char b = text[0];
  if (b < 0xA0) {
    replacement[0] = b;
    replacement[1] = 0;
    return 1;
  }
  // The trail may be the text's NUL, which is no Big5 trail byte.
  int number = Big5Index(b, text[1]);
  if (number <= 0) {
    WriteMarker(replacement, NoPairMark);
    return 1;
  }
  ConvertBig5Char(number, replacement);
  return 2;
}

int ConvertBig5Text(const unsigned char* text, unsigned char* out, int outSize, int* origins) {
  if (!out || outSize <= 0) return 0;
  int limit = outSize - 1;
  int o = 0;
  if (text) {
    unsigned char replacement[ReplacementSize];
    for (int i = 0; text[i] != 0;) {
      int taken = ConvertNextCharacter(text + i, replacement);
      int length = static_cast<int>(std::strlen(reinterpret_cast<const char*>(replacement)));
      if (o + length > limit) break;
      std::memcpy(out + o, replacement, length);
      if (origins)
        for (int k = 0; k < length; k++) origins[o + k] = i;
      o += length;
      i += taken;
    }
  }
  out[o] = 0;
  return o;
}
