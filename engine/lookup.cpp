// SPDX-License-Identifier: MIT
// The two lookups: longest dictionary word at the start of SearchKey, and every line that the key reaches.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "../platform/check.h"
#include "inside.h"
#include "memo.h"

namespace {

constexpr char NoMatchText[] = "  NOMATCH  ";
// The bytes a line may hold before its headword and still pass the headword test.
constexpr int HeadwordLeadBytes = 1;
// The gallop over a run stops doubling its step here, so that entry + step stays within 32 bits.
constexpr int32_t LargestGallopStep = 1 << 29;
constexpr char NoMatchLineText[] = "  NOMATCH  \n";

int32_t PrefixEntries[MaxKeyCharacters];
int KeyWidth;
int KeyLength;
// Outputs of a search step: the entry found, which the prefix searches keep, and the line's offset and length,
// which no lookup reads.
int32_t FoundEntry;
int FoundOffset;
int FoundLength;
// Write position in SingleText, and whether a line's copy has ended at the text limit.
int WritePosition;
bool SingleTextFull;
// Entries whose lines an earlier, longer prefix walked without meeting the stop: [WalkedFrom, WalkedEnd).
int32_t WalkedFrom;
int32_t WalkedEnd;
// A NUL byte in the text ends a comparison as a match, so in a text of NUL bytes every entry matches every
// key and no line can begin with the key. A walk stops after this many entries matched so; a real
// dictionary, which holds no NUL, has none.
constexpr int NulMatchLimit = 64;
// Whether the lookup has met an entry matched through a NUL; the walk then takes every entry one by one.
bool MetNulMatch;

// Once nothing more is stored, the walk only needs the entry where it stops; the entries before it are
// read in batches in the order of their text positions, which reads each page once per batch.
constexpr int WalkBatch = 65536;
struct WalkItem {
  int32_t Position;
  int32_t Entry;
};
WalkItem WalkItems[WalkBatch];
WalkItem SortSpace[WalkBatch];

// Puts WalkItems[0, count) in the order of their positions: a radix sort, a byte a pass, the sign bit turned so
// that negative positions (of a broken index) come first as they would by comparison.
void SortByPosition(int count) {
  constexpr int Buckets = 256;
  WalkItem* from = WalkItems;
  WalkItem* to = SortSpace;
  for (int shift = 0; shift < 32; shift += 8) {
    int starts[Buckets] = {};
    auto digit = [shift](const WalkItem& item) {
      return (static_cast<uint32_t>(item.Position) ^ 0x80000000u) >> shift & (Buckets - 1);
    };
    for (int i = 0; i < count; i++) starts[digit(from[i])]++;
    for (int b = 0, sum = 0; b < Buckets; b++) {
      int n = starts[b];
      starts[b] = sum;
      sum += n;
    }
    for (int i = 0; i < count; i++) to[starts[digit(from[i])]++] = from[i];
    std::swap(from, to);
  }
}

void SearchStep(int mode, int keyBytes) {
  SearchIndex(mode, CurrentDict, CurrentEntry, keyBytes, SearchKey, &MatchStatus, &FoundEntry, &FoundOffset,
              &FoundLength, MatchLine);
}

// Width, trailing control byte and length of the key; gives the number of prefix lengths to search.
int PrepareKey() {
  CurrentDict = 0;
  MetNulMatch = false;
  KeyWidth = SearchKey[0] < 0x7F ? 1 : 2;
  KeyLength = static_cast<int>(strnlen(reinterpret_cast<const char*>(SearchKey), SearchKeySize));
  if (KeyLength > 0 && SearchKey[KeyLength - 1] < 0x20) SearchKey[--KeyLength] = '\0';
  int n = KeyLength / KeyWidth;
  return n > MaxKeyCharacters ? MaxKeyCharacters : n;
}

// The key prepared, then the prefix searches of one, two, ... characters; gives the number of prefix lengths
// found.
int SearchPrefixes() {
  int n = PrepareKey();
  int found = 0;
  for (int k = 1; k <= n; k++) {
    SearchStep(FindFirstMode, k * KeyWidth);
    if (MatchStatus != FoundStatus) break;
    PrefixEntries[k - 1] = FoundEntry;
    found = k;
  }
  return found;
}

// The first entry from `from` on whose text begins with the first keyBytes of SearchKey, or -1: a search of its
// own inside the run that a shorter prefix of the key found, which begins at `from`. In the index order the
// entries from there on sort first below the key, then with it, then above it (past the run as well), so the
// first one that is not below is found by galloping from `from` and then halving, at a cost that grows with
// the distance to it, not with the index.
int32_t FirstInRun(int32_t from, int keyBytes) {
  // `from` is the first entry of a run that a search found.
  GLOSSETS_CHECK(from >= 1 && from <= DictSlot[CurrentDict].HighestEntry);
  int32_t highest = DictSlot[CurrentDict].HighestEntry;
  int32_t below = from - 1;  // the last entry known to sort below the key
  int32_t notBelow = -1;     // the first entry tested that does not
  int32_t step = 1;
  int notBelowCompared = 1;
  for (int64_t probe = from; probe <= highest;) {
    CurrentEntry = static_cast<int32_t>(probe);
    int r = CompareKeyAt(keyBytes, SearchKey);
    if (r <= 0) {
      notBelow = CurrentEntry;
      notBelowCompared = r;
      break;
    }
    below = CurrentEntry;
    probe += step;
    if (step < LargestGallopStep) step *= 2;
  }
  int32_t end = notBelow != -1 ? notBelow : highest + 1;
  int endCompared = notBelowCompared;  // what the comparison gave at end, when it was tested
  while (below + 1 < end) {
    CurrentEntry = below + (end - below) / 2;
    int r = CompareKeyAt(keyBytes, SearchKey);
    if (r <= 0) {
      end = CurrentEntry;
      endCompared = r;
    } else {
      below = CurrentEntry;
    }
  }
  if (end > highest) return -1;
  CurrentEntry = end;
  return endCompared == 0 ? end : -1;
}

// What SearchPrefixes finds, with the first character's search as the index search makes it and each longer
// prefix searched inside the run of the one before. A prefix that the memo of recent searches holds is
// answered from there, as the index search would answer it; one found here goes into the memo with its line,
// as the index search would leave it. One not found goes into the memo as the walk's own (where the index
// search would have stopped is not known here), which answers only the walk. A run's first entry whose
// position is in no line counts as not found, as in the index search.
// Leaves MatchLine, MatchStatus and the entries as the searches would.
int WalkPrefixes() {
  int n = PrepareKey();
  if (n == 0) return 0;
  SearchStep(FindFirstMode, KeyWidth);
  if (MatchStatus != FoundStatus) return 0;
  PrefixEntries[0] = FoundEntry;
  int found = 1;
  while (found < n) {
    int keyBytes = (found + 1) * KeyWidth;
    PrefixSearches++;
    if (RecallSearch(CurrentDict, keyBytes, SearchKey, &MatchStatus, &FoundEntry, &FoundOffset, &FoundLength,
                     MatchLine)) {
      if (MatchStatus != FoundStatus) break;
      PrefixEntries[found++] = FoundEntry;
      continue;
    }
    // A prefix that the walk found in no run lately is not searched again.
    int32_t entryLeft = CurrentEntry;
    if (RecallSearch(WalkMissDict, keyBytes, SearchKey, &MatchStatus, &FoundEntry, &FoundOffset, &FoundLength,
                     MatchLine)) {
      CurrentEntry = entryLeft;
      break;
    }
    int32_t entry = FirstInRun(PrefixEntries[found - 1], keyBytes);
    if (entry == -1) {
      MatchStatus = NotFoundStatus;
      RememberSearch(WalkMissDict, keyBytes, SearchKey, NotFoundStatus, 0, 0, 0, nullptr);
      break;
    }
    CurrentEntry = entry;
    SearchStep(TestEntryMode, keyBytes);
    if (MatchStatus != FoundStatus) break;
    RememberSearch(CurrentDict, keyBytes, SearchKey, FoundStatus, FoundEntry, FoundOffset, FoundLength, MatchLine);
    PrefixEntries[found++] = entry;
  }
  return found;
}

// A line passes when its headword begins with the key's first two bytes, at the line's start or one byte later
// (a line may open with one mark before its headword).
bool PassesHeadwordTest() {
  for (int lead = 0; lead <= HeadwordLeadBytes; lead++) {
    if (MatchLine[lead] == SearchKey[0] && MatchLine[lead + 1] == SearchKey[1]) return true;
  }
  return false;
}

bool PassesStopTest(int stopLength) { return memcmp(MatchLine, SearchKey, stopLength) == 0; }

// Whether the text at a position, which matches the first keyBytes of SearchKey, does so only through a NUL.
bool MatchesThroughNul(int64_t position, int keyBytes) {
  TextStream text(position);
  for (int i = 0; i < keyBytes && SearchKey[i] != 0; i++) {
    if (text.Next() == 0) return true;
  }
  return false;
}

// After a step found CurrentEntry: whether the walk has now met more entries matched through a NUL than it
// may, counting them in *nulMatches.
bool NulMatchesExceeded(int keyBytes, int* nulMatches) {
  if (!MatchesThroughNul(IndexEntryAt(CurrentEntry), keyBytes)) return false;
  MetNulMatch = true;
  return ++*nulMatches > NulMatchLimit;
}

// Appends MatchLine without its LF: NUL shows as '1', CR as CR LF. The line whose copy passes the text
// limit ends there, with the character it cut completed, and later lines store nothing.
void AppendMatchLine() {
  if (SingleText == nullptr || SingleTextFull || MatchLine[0] == '\n') return;
  int charEnd = 0;
  for (int i = 0; i < MatchLineSize && MatchLine[i] != '\n'; i++) {
    unsigned char b = MatchLine[i];
    if (i >= charEnd) charEnd = i + CharWidth(b);
    int last = WritePosition;
    if (b == '\r') {
      SingleText[last] = '\r';
      SingleText[++last] = '\n';
    } else {
      SingleText[last] = b == '\0' ? '1' : b;
    }
    if (last > SingleTextLimit) {
      for (int j = i + 1; j < charEnd && j < MatchLineSize && MatchLine[j] >= 0x80; j++) SingleText[++last] = MatchLine[j];
      WritePosition = last;
      SingleTextFull = true;
      return;
    }
    WritePosition = last + 1;
  }
}

bool MatchesPrefix(int32_t entry, int keyBytes) {
  if (entry < 1 || entry > DictSlot[CurrentDict].HighestEntry) return false;
  CurrentEntry = entry;
  return CompareKeyAt(keyBytes, SearchKey) == 0;
}

// The first entry after `from` (which matches) that no longer matches the prefix, by galloping then halving.
int32_t RunEnd(int32_t from, int keyBytes) {
  int32_t matching = from;
  int32_t step = 1;
  int32_t beyond = from + 1;
  for (;;) {
    int64_t probe = int64_t{matching} + step;
    if (probe > DictSlot[CurrentDict].HighestEntry || !MatchesPrefix(static_cast<int32_t>(probe), keyBytes)) {
      beyond = static_cast<int32_t>(std::min<int64_t>(probe, int64_t{DictSlot[CurrentDict].HighestEntry} + 1));
      break;
    }
    matching = static_cast<int32_t>(probe);
    if (step < LargestGallopStep) step *= 2;
  }
  while (matching + 1 < beyond) {
    int32_t middle = matching + (beyond - matching) / 2;
    if (MatchesPrefix(middle, keyBytes)) matching = middle;
    else beyond = middle;
  }
  return beyond;
}

// The entry of the line whose headword is the first k characters of SearchKey, or -1. Such a line's entry
// stands among the first of the prefix's run, where the text goes on with a space (or a byte below it, which
// sorts before), beside folded twins that the exact comparison leaves out.
int32_t WholeHeadwordEntry(int k) {
  // Only the prefixes that the searches found have their run's first entry in PrefixEntries.
  GLOSSETS_CHECK(k >= 1 && k <= MaxKeyCharacters);
  int keyBytes = k * KeyWidth;
  int nulMatches = 0;
  // The run's first entry matches the prefix (its search found it there); the others are tested.
  const int32_t first = PrefixEntries[k - 1];
  for (int32_t entry = first; entry == first ? (CurrentEntry = entry, true) : MatchesPrefix(entry, keyBytes);
       entry++) {
    int64_t position = IndexEntryAt(entry);
    // The key's bytes up to a NUL of the text (MatchesThroughNul's reads), then the byte after the key, in
    // that order, a page's run at a time.
    unsigned char next;
    {
      TextStream text(position);
      int i = 0;
      bool nul = false;
      for (; i < keyBytes && SearchKey[i] != 0 && !nul; i++) nul = text.Next() == 0;
      if (nul && ++nulMatches > NulMatchLimit) return -1;
      if (!nul && i == keyBytes) {
        next = text.Next();
      } else {
        text.Settle();
        next = WideDictByteAt(position + keyBytes);
      }
    }
    if (next > ' ') return -1;
    if (next < ' ' || WideDictByteAt(position - 1) != '\n') continue;
    TextStream text(position);
    int same = 0;
    while (same < keyBytes && text.Next() == SearchKey[same]) same++;
    if (same == keyBytes) return entry;
  }
  return -1;
}

// Whether the walk stops at the entry of a position: the line holding it, as the search would leave it in
// MatchLine, passes the stop test, or the position is in no line and the search reports not found there, or
// its text matches through a NUL, where the walk goes on one entry at a time.
bool WalkStopsAt(int32_t position, int keyBytes, int stopLength) {
  int64_t start = LineStartOf(position);
  if (start == NoLineStart || MatchesThroughNul(position, keyBytes)) return true;
  for (int i = 0; i < stopLength; i++) {
    unsigned char b = WideDictByteAt(start + i);
    if (b != SearchKey[i]) return false;
    // MatchLine holds NUL after the line's LF, and no key byte before the key's end is NUL.
    if (b == '\n') return i + 1 == stopLength;
  }
  return true;
}

// The lowest entry in [from, end), outside the walked range, where the walk stops; -1 if none. The batches
// grow from a few entries, so that a stop near the run's start is found without reading far.
int32_t FirstPassing(int32_t from, int32_t end, int keyBytes, int stopLength) {
  int32_t entry = from;
  int batch = 64;
  while (entry < end) {
    int count = 0;
    for (; entry < end && count < batch; entry++) {
      if (entry >= WalkedFrom && entry < WalkedEnd) {
        entry = WalkedEnd - 1;
        continue;
      }
      WalkItems[count++] = {IndexEntryAt(entry), entry};
    }
    SortByPosition(count);
    int32_t first = -1;
    for (int i = 0; i < count; i++) {
      if ((first == -1 || WalkItems[i].Entry < first) && WalkStopsAt(WalkItems[i].Position, keyBytes, stopLength)) first = WalkItems[i].Entry;
    }
    if (first != -1) return first;
    batch = std::min(batch * 4, WalkBatch);
  }
  return -1;
}

// Moves CurrentEntry over entries whose lines would be tested and dropped: to the first where the walk stops,
// or else to the last entry of the run, so that the walk's next steps leave what the whole walk leaves.
void SkipEntriesNotStored(int keyBytes, int stopLength) {
  int32_t from = CurrentEntry;
  if (!MatchesPrefix(from, keyBytes)) {
    CurrentEntry = from;
    return;
  }
  int32_t end = RunEnd(from, keyBytes);
  int32_t target = FirstPassing(from, end, keyBytes, stopLength);
  CurrentEntry = target != -1 ? target : end - 1;
}

}  // namespace

unsigned char* SingleText = nullptr;

bool PrefixWalkOn = true;

// Every search step that finds a line copies it into MatchLine; text positions count from 1, file offsets from 0.
int64_t MatchLineStart() { return FoundLineStart - 1; }

void LookupLongest() {
  int found = PrefixWalkOn ? WalkPrefixes() : SearchPrefixes();
  if (found == 0) {
    memcpy(MatchLine, NoMatchText, sizeof NoMatchText);
    return;
  }
  // The longest prefix found may be only the start of a longer headword that the text does not hold: then the
  // longest shorter prefix that is a whole headword gives the line. A longest prefix that is a headword itself,
  // or as long as a word's whole key (a longer idiom can only ever be matched in part), keeps the scan below.
  if (found * KeyWidth < WordKeyBytes && WholeHeadwordEntry(found) == -1) {
    for (int k = found - 1; k >= 1; k--) {
      int32_t entry = WholeHeadwordEntry(k);
      if (entry == -1) continue;
      CurrentEntry = entry;
      SearchStep(TestEntryMode, k * KeyWidth);
      return;
    }
  }
  for (int k = found; k >= 1; k--) {
    CurrentEntry = PrefixEntries[k - 1];
    int nulMatches = 0;
    while (!PassesHeadwordTest()) {
      SearchStep(TestEntryMode, k * KeyWidth);
      if (MatchStatus != FoundStatus || NulMatchesExceeded(k * KeyWidth, &nulMatches)) break;
      CurrentEntry++;
    }
  }
}

void LookupAll() {
  int found = SearchPrefixes();
  if (found == 0) {
    memcpy(MatchLine, NoMatchLineText, sizeof NoMatchLineText);
    if (SingleText != nullptr) memcpy(SingleText, NoMatchLineText, sizeof NoMatchLineText - 1);
    return;
  }
  int stopLength = KeyLength < StopLength ? KeyLength : StopLength;
  WritePosition = 0;
  SingleTextFull = false;
  // A selected headword shows its own line, which the walk would stop at without storing.
  if (PassesStopTest(stopLength)) AppendMatchLine();
  WalkedFrom = WalkedEnd = 0;
  for (int k = found; k >= 1; k--) {
    CurrentEntry = PrefixEntries[k - 1];
    int nulMatches = 0;
    while (!PassesStopTest(stopLength)) {
      if (!MetNulMatch && (SingleText == nullptr || SingleTextFull)) SkipEntriesNotStored(k * KeyWidth, stopLength);
      SearchStep(TestEntryMode, k * KeyWidth);
      if (MatchStatus != FoundStatus || NulMatchesExceeded(k * KeyWidth, &nulMatches)) break;
      AppendMatchLine();
      CurrentEntry++;
    }
    // This length's run is the start of the next one's, and none of its lines passed.
    WalkedFrom = PrefixEntries[k - 1];
    WalkedEnd = CurrentEntry;
  }
}
