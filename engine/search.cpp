// SPDX-License-Identifier: MIT
// Index search: the folded key comparison, the binary search for a run's first entry, the one-entry test.
#include "../platform/check.h"
#include "inside.h"
#include "memo.h"

namespace {

// A line that does not fit the caller's line buffer with its LF and NUL keeps this many bytes at most.
constexpr int LineBytes = MatchLineSize - 2;
// How far past the cut a long line is read to see whether it ends in CR; no dictionary line comes near.
constexpr int64_t LongLineLookAhead = 1 << 16;

// Whether the line that goes on at a position ends in CR, looking no further than LongLineLookAhead bytes.
bool LineEndsInCr(int64_t position) {
  unsigned char last = '\n';
  TextStream text(position);
  for (int64_t end = position + LongLineLookAhead; position < end; position++) {
    unsigned char b = text.Next();
    if (b == '\n') return last == '\r';
    last = b;
  }
  return false;
}

// Copies the line that holds the entry's position, cut at a character boundary when it is too long; a cut line
// that ends in CR keeps that CR after the cut, so that it still ends as its neighbours do. False, with nothing
// written, when the position is in no line.
bool ExtractLine(int32_t* entryNumber, int* lineOffset, int* lineLength, unsigned char* line) {
  int64_t p = IndexEntryAt(CurrentEntry);
  int64_t start = LineStartOf(p);
  if (start == NoLineStart) return false;
  *entryNumber = CurrentEntry;
  *lineOffset = static_cast<int>(p - start);
  FoundLineStart = start;
  int n = 0;
  int charStart = 0;
  int charEnd = 0;
  TextStream text(start);
  for (int64_t position = start;; position++) {
    unsigned char b = text.Next();
    if (b == '\n') break;
    if (n == LineBytes) {
      text.Settle();
      if (LineEndsInCr(position)) {
        n = charStart;
        line[n++] = '\r';
      } else if (charEnd > n) {
        n = charStart;
      }
      break;
    }
    if (n >= charEnd) {
      charStart = n;
      charEnd = n + CharWidth(b);
    }
    line[n++] = b;
  }
  line[n] = '\n';
  line[n + 1] = '\0';
  *lineLength = n + 1;
  return true;
}

// Mode 1's walk: binary search for a matching entry, narrowing to the lowest one between low and the match,
// then backing up over any before it; leaves CurrentEntry at the run's first entry when it finds one.
bool FindFirstEntry(int32_t highest, int keyLength, const unsigned char* key) {
  int32_t low = 1;
  int32_t high = highest;
  if (high < 1) return false;
  bool matched = false;
  for (int probe = 0; probe < MaxProbes && !matched; probe++) {
    CurrentEntry = low + (high - low) / 2;
    int r = CompareKeyAt(keyLength, key);
    if (r == 0) {
      matched = true;
    } else {
      if (r < 0) high = CurrentEntry - 1;
      else low = CurrentEntry + 1;
      if (low > high) return false;
    }
  }
  if (!matched) return false;

  int32_t best = CurrentEntry;
  high = CurrentEntry;
  while (low + 1 < high) {
    CurrentEntry = low + (high - low) / 2;
    if (CompareKeyAt(keyLength, key) == 0) {
      best = CurrentEntry;
      high = CurrentEntry;
    } else {
      low = CurrentEntry + 1;
    }
  }
  CurrentEntry = best;
  for (;;) {
    if (CompareKeyAt(keyLength, key) != 0) {
      CurrentEntry++;
      break;
    }
    if (CurrentEntry == 1) break;
    CurrentEntry--;
  }
  return true;
}

}  // namespace

unsigned char SearchKey[SearchKeySize];
unsigned char MatchLine[MatchLineSize];
int MatchStatus = NotFoundStatus;
int32_t CurrentEntry = 0;
int64_t PrefixSearches = 0;

int CharWidth(unsigned char lead) {
  if (lead < 0x80) return 1;
  return lead == 0x8F ? 3 : 2;
}

unsigned char FoldByte(unsigned char byte, int offset) {
  if (byte == 0xA5 && offset % 2 == 0) return 0xA4;
  if (byte >= 'A' && byte <= 'Z') return static_cast<unsigned char>(byte + ('a' - 'A'));
  return byte;
}

int CompareKeyAt(int keyLength, const unsigned char* key) {
  if (keyLength <= 0) return 0;
  int64_t base = IndexEntryAt(CurrentEntry);
  TextStream text(base);
  for (int i = 0; i < keyLength; i++) {
    unsigned char a = key[i];
    unsigned char b = text.Next();
    if (a == 0 || b == 0) return 0;
    if (a == b) continue;  // equal bytes fold alike
    a = FoldByte(a, i);
    b = FoldByte(b, i);
    if (a != b) return a - b;
  }
  return 0;
}

int64_t FoundLineStart = 0;

void SearchIndex(int mode, int dict, int entry, int keyLength, const unsigned char* key, int* status,
                 int32_t* entryNumber, int* lineOffset, int* lineLength, unsigned char* line) {
  *status = NotFoundStatus;
  GLOSSETS_CHECK(dict >= 0 && dict < MaxDictionaries);
  GLOSSETS_CHECK(mode == FindFirstMode || mode == TestEntryMode);
  if (dict < 0 || dict >= MaxDictionaries) return;
  int32_t highest = DictSlot[dict].HighestEntry;

  if (mode == TestEntryMode) {
    if (entry > highest || entry < 1) return;
    CurrentEntry = entry;
    if (CompareKeyAt(keyLength, key) != 0) return;
  } else {
    PrefixSearches++;
    if (RecallSearch(dict, keyLength, key, status, entryNumber, lineOffset, lineLength, line)) return;
    // A first entry whose position is in no line is not found, like any entry that TestEntryMode tests.
    if (!FindFirstEntry(highest, keyLength, key) || !ExtractLine(entryNumber, lineOffset, lineLength, line)) {
      RememberSearch(dict, keyLength, key, NotFoundStatus, 0, 0, 0, nullptr);
      return;
    }
    *status = FoundStatus;
    RememberSearch(dict, keyLength, key, FoundStatus, *entryNumber, *lineOffset, *lineLength, line);
    return;
  }

  if (ExtractLine(entryNumber, lineOffset, lineLength, line)) *status = FoundStatus;
}
