// Big5 numbering and conversion of one character, and of a whole text, through the two tables.
#include <cstring>

#include "convert.h"

namespace {

constexpr int ReplacementLimit = ReplacementSize - 1;

void WriteMarker(unsigned char* out, char second) {
  out[0] = '?';
  out[1] = static_cast<unsigned char>(second);
  out[2] = 0;
}

}  // namespace

int Big5Index(unsigned char lead, unsigned char trail) {
  if (lead < 0xA1 || lead > 0xFE) return -1;
  if (!((trail >= 0xA1 && trail <= 0xFE) || (trail >= 0x40 && trail <= 0x7E))) return -1;
  int number = 157 * lead + trail - 25340;
  if (trail >= 0x80) number -= 34;
  return number;
}

void ConvertBig5Char(int number, unsigned char* out) {
  if (number < 1 || number > Big5TableEntries) {
    WriteMarker(out, 'm');
    return;
  }
  // A table whose block could not be obtained reads as zeros: every character then converts to nothing.
  unsigned char b0 = Big5Table ? Big5Table[2 * (number - 1)] : 0;
  unsigned char b1 = Big5Table ? Big5Table[2 * (number - 1) + 1] : 0;
  if (b0 < 0x80 || b0 > 0x9F) {
    out[0] = b0;
    out[1] = b1;
    out[2] = 0;
    return;
  }
  int supplement = (b0 - 0x80) * 256 + b1;
  if (supplement >= SupplementCount) {
    WriteMarker(out, 's');
    return;
  }
  if (!SupplementTable) {
    out[0] = 0;
    return;
  }
  int offset = SupplementTable[2 * supplement] | (SupplementTable[2 * supplement + 1] << 8);
  // A string must end inside the bytes read from the file; one that does not is a broken table.
  const void* end = offset < SupplementTableRead
                        ? std::memchr(SupplementTable + offset, 0, SupplementTableRead - offset)
                        : nullptr;
  if (!end) {
    WriteMarker(out, 's');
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
    WriteMarker(replacement, 'q');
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
