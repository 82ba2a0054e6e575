// SPDX-License-Identifier: MIT
// Romaji table: reads "kanarom.cnv", line by line in EUC or ISO-2022-JP form, into the RomajiTable.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../platform/blocks.h"
#include "inside.h"

unsigned char* RomajiFileBuffer = nullptr;
RomajiRecord* RomajiTable = nullptr;
HGLOBAL RomajiFileBufferBlock = nullptr;
HGLOBAL RomajiTableBlock = nullptr;

static unsigned char RawLine[RomajiLineSize];
static unsigned char ConvertedLine[RomajiLineSize];

const char RomajiFileName[] = "kanarom.cnv";

void ReleaseRomajiFileBuffer() {
  ReleaseBlock(&RomajiFileBufferBlock);
  RomajiFileBuffer = nullptr;
}

void ReleaseRomajiTable() {
  ReleaseBlock(&RomajiTableBlock);
  RomajiTable = nullptr;
}

// Appends one byte to a converted line, keeping room for its NUL; false once the line is full.
static bool PutLineByte(unsigned char* out, int* length, unsigned char byte) {
  if (*length >= RomajiLineSize - 1) return false;
  out[(*length)++] = byte;
  out[*length] = 0;
  return true;
}

void JisToEuc(unsigned char* out, const unsigned char* in) {
  bool doubleByte = false;
  bool supplementary = false;
  int parity = 0;
  int length = 0;
  out[0] = 0;
  for (size_t i = 0; in[i] != 0; i++) {
    if (in[i] == 0x1B) {
      // Compared in order, so that the comparison stops at the line's NUL and never reads past it.
      if (in[i + 1] == '$' && in[i + 2] == '(' && in[i + 3] == 'D') {
        doubleByte = true;
        supplementary = true;
        parity = 0;
        i += 3;
        continue;
      }
      if (in[i + 1] == '$' && (in[i + 2] == 'B' || in[i + 2] == '@')) {
        doubleByte = true;
        supplementary = false;
        i += 2;
        continue;
      }
      if (in[i + 1] == '(' && (in[i + 2] == 'J' || in[i + 2] == 'B')) {
        doubleByte = false;
        supplementary = false;
        i += 2;
        continue;
      }
    }
    if (!doubleByte) {
      if (!PutLineByte(out, &length, in[i])) return;
      continue;
    }
    // A JIS X 0212 character takes three bytes; it goes in whole or not at all.
    if (supplementary && parity == 0) {
      if (length + 3 > RomajiLineSize - 1) return;
      PutLineByte(out, &length, 0x8F);
    }
    if (!PutLineByte(out, &length, in[i] | 0x80)) return;
    parity ^= 1;
  }
}

static bool IsBlank(unsigned char byte) { return byte == ' ' || byte == '\t'; }

// Copies the field of `length` bytes into a record field, clearing what an earlier entry left there.
static void StoreField(unsigned char* field, const unsigned char* text, int length) {
  memset(field, 0, RomajiFieldSize);
  memcpy(field, text, length);
}

// Stores the entry of the converted line in `record`; false for a line without both fields or with a field
// that does not fit (a kana field is 2, 4 or 6 bytes, a romaji field 1 to 6).
static bool StoreEntry(RomajiRecord* record) {
  const unsigned char* p = ConvertedLine;
  while (IsBlank(*p)) p++;
  const unsigned char* kana = p;
  while (*p != 0 && !IsBlank(*p) && *p != '\r') p++;
  int kanaLength = static_cast<int>(p - kana);
  while (IsBlank(*p)) p++;
  const unsigned char* romaji = p;
  while (*p != 0 && !IsBlank(*p) && *p != '\r') p++;
  int romajiLength = static_cast<int>(p - romaji);
  if (kanaLength == 0 || kanaLength > RomajiFieldSize - 1 || kanaLength % 2 != 0) return false;
  if (romajiLength == 0 || romajiLength > RomajiFieldSize - 1) return false;
  StoreField(record->Kana, kana, kanaLength);
  StoreField(record->Romaji, romaji, romajiLength);
  return true;
}

// Takes the next line of the `size` bytes read from the read position into RawLine, its first 79 bytes when it
// is longer; false when the data has ended: at a zero byte, or at the end of what was read with no LF to end the
// line.
static bool NextRawLine(const unsigned char* bytes, int size, int* position) {
  int start = *position;
  int end = start;
  while (end < size && bytes[end] != '\n' && bytes[end] != 0) end++;
  // A line cut off by the end of the bytes read is left out, as its fields may be cut short.
  if (end >= size || (end == start && bytes[end] == 0)) return false;
  int length = end - start;
  if (length > RomajiLineSize - 1) length = RomajiLineSize - 1;
  memcpy(RawLine, bytes + start, length);
  RawLine[length] = 0;
  *position = bytes[end] == '\n' ? end + 1 : end;
  return true;
}

// What the converted line is: a comment, a section's start, a line of nothing but blanks, or an entry.
enum LineKind { CommentLine, HiraganaLine, KatakanaLine, BlankLine, EntryLine };
static LineKind KindOfLine() {
  if (ConvertedLine[0] == '#') return CommentLine;
  if (ConvertedLine[0] == '$' && (ConvertedLine[1] | 0x20) == 'h') return HiraganaLine;
  if (ConvertedLine[0] == '$' && (ConvertedLine[1] | 0x20) == 'k') return KatakanaLine;
  const unsigned char* p = ConvertedLine;
  while (IsBlank(*p) || *p == '\r') p++;
  return *p == 0 ? BlankLine : EntryLine;
}

int CountRomajiRecords(const unsigned char* bytes, int size, int* strayLine) {
  *strayLine = 0;
  if (size > RomajiFileRead) size = RomajiFileRead;
  RomajiRecord record;
  int records = 0, line = 0, position = 0;
  while (NextRawLine(bytes, size, &position)) {
    line++;
    JisToEuc(ConvertedLine, RawLine);
    if (KindOfLine() != EntryLine) continue;
    if (StoreEntry(&record)) records++;
    else if (*strayLine == 0) *strayLine = line;
  }
  // What follows a zero byte is never read: a table that holds one is not of the table's shape.
  if (*strayLine == 0 && position < size && bytes[position] == 0) *strayLine = line + 1;
  return records;
}

void LoadRomajiTable(HWND window) {
  int entryLimit = FirstEntryLimit;
  // Each load starts afresh; the blocks of the previous load go first so that memory does not grow.
  ReleaseRomajiFileBuffer();
  ReleaseRomajiTable();
  RomajiFileBuffer = static_cast<unsigned char*>(
      ObtainBlock(GMEM_MOVEABLE | GMEM_DISCARDABLE, RomajiFileBufferSize, &RomajiFileBufferBlock));
  if (RomajiFileBuffer != nullptr) memset(RomajiFileBuffer, 0, RomajiFileBufferSize);
  else MessageBoxA(window, "malloc failed for romaji file buffer!", " ", MB_OK);
  RomajiTable = static_cast<RomajiRecord*>(
      ObtainBlock(GMEM_MOVEABLE | GMEM_DISCARDABLE, RomajiRecords * sizeof(RomajiRecord), &RomajiTableBlock));
  if (RomajiTable != nullptr) {
    memset(RomajiTable, 0, RomajiRecords * sizeof(RomajiRecord));
    for (int i = 0; i < RomajiRecords; i++) {
      RomajiTable[i].Romaji[0] = ' ';
      RomajiTable[i].Kana[0] = ' ';
    }
  } else {
    MessageBoxA(window, "malloc failed for romaji table!", " ", MB_OK);
  }

  HFILE file = _lopen(RomajiFileName, OF_READ);
  if (file == HFILE_ERROR) {
    printf("Unable to open: %s\n", RomajiFileName);
    fflush(stdout);
    exit(1);
  }
  // Without either block there is nothing to read into: the table stays as it is, matching no kana.
  if (RomajiFileBuffer != nullptr && RomajiTable != nullptr) {
    _lread(file, RomajiFileBuffer, RomajiFileRead);
    int position = 0;
    bool katakana = false;
    int entryCount = 0, stored = 0;
    while (entryCount < entryLimit && NextRawLine(RomajiFileBuffer, RomajiFileRead, &position)) {
      JisToEuc(ConvertedLine, RawLine);
      LineKind kind = KindOfLine();
      if (kind == CommentLine) continue;
      if (kind == HiraganaLine) {
        katakana = false;
        entryCount = 0;
        continue;
      }
      if (kind == KatakanaLine) {
        katakana = true;
        entryCount = 0;
        entryLimit = KatakanaEntryLimit;
        continue;
      }
      if (StoreEntry(&RomajiTable[katakana ? KatakanaArea + entryCount : entryCount])) {
        entryCount++;
        stored++;
      }
    }
    // An empty or foreign table would turn every kana into the table's blanks without a word of why.
    if (stored == 0) {
      char text[64];
      snprintf(text, sizeof text, "%s holds no romaji records", RomajiFileName);
      MessageBoxA(window, text, "edict", MB_OK);
    }
  }
  _lclose(file);
}
