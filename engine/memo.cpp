// SPDX-License-Identifier: MIT
// Search memo: a bounded table of recent mode-1 searches by key, the least recently used pushed out first.
//
// A text of any length asks for few distinct keys (each word's prefixes), so most prefix searches repeat one
// made shortly before; answering those from here saves their probes and page loads. The outcome is what the
// search left, so an answer from the memo is the same as the search's own.
#include "memo.h"

#include <cstring>

#include "../platform/check.h"
#include "inside.h"

namespace {

// Enough for the distinct prefixes of several hundred lines of text; 4096 records take about 1 MiB.
constexpr int MemoRecords = 4096;
// Hash chains: twice the records, so that chains stay short.
constexpr int MemoBuckets = 8192;
constexpr int32_t None = -1;

struct MemoRecord {
  uint32_t Hash;
  int Dict;
  int CurrentDictUsed;
  int KeyLength;  // the bytes that the search compares: up to keyLength or the first NUL
  unsigned char Key[SearchKeySize];
  int Status;
  int32_t EntryLeft;  // CurrentEntry after the search
  int32_t EntryNumber;
  int LineOffset;
  int LineLength;
  int64_t LineStart;
  unsigned char Line[MatchLineSize];
  int32_t NextInBucket;
  int32_t Newer;
  int32_t Older;
};

MemoRecord Records[MemoRecords];
int32_t Buckets[MemoBuckets];
int32_t Newest = None;
int32_t Oldest = None;
int RecordsUsed = 0;
bool BucketsReady = false;

// The key as the search sees it: a NUL ends the comparison, so the bytes after it never count.
int ComparedLength(int keyLength, const unsigned char* key) {
  int n = 0;
  while (n < keyLength && key[n] != 0) n++;
  return n;
}

uint32_t HashOf(int dict, int keyLength, const unsigned char* key) {
  uint32_t h = 2166136261u ^ static_cast<uint32_t>(dict * 64 + CurrentDict * 8 + keyLength);
  for (int i = 0; i < keyLength; i++) h = (h ^ key[i]) * 16777619u;
  return h;
}

void Unlink(int32_t r) {
  MemoRecord& record = Records[r];
  if (record.Newer != None) Records[record.Newer].Older = record.Older;
  else Newest = record.Older;
  if (record.Older != None) Records[record.Older].Newer = record.Newer;
  else Oldest = record.Newer;
}

void MakeNewest(int32_t r) {
  Records[r].Newer = None;
  Records[r].Older = Newest;
  if (Newest != None) Records[Newest].Newer = r;
  Newest = r;
  if (Oldest == None) Oldest = r;
}

void RemoveFromBucket(int32_t r) {
  int32_t* link = &Buckets[Records[r].Hash % MemoBuckets];
  while (*link != None && *link != r) link = &Records[*link].NextInBucket;
  if (*link == r) *link = Records[r].NextInBucket;
}

int32_t Find(uint32_t hash, int dict, int keyLength, const unsigned char* key) {
  if (!BucketsReady) return None;
  for (int32_t r = Buckets[hash % MemoBuckets]; r != None; r = Records[r].NextInBucket) {
    const MemoRecord& record = Records[r];
    if (record.Hash == hash && record.Dict == dict && record.CurrentDictUsed == CurrentDict &&
        record.KeyLength == keyLength && memcmp(record.Key, key, keyLength) == 0)
      return r;
  }
  return None;
}

}  // namespace

bool SearchMemoOn = true;
int64_t MemoHits = 0;

bool RecallSearch(int dict, int keyLength, const unsigned char* key, int* status, int32_t* entryNumber,
                  int* lineOffset, int* lineLength, unsigned char* line) {
  if (!SearchMemoOn || keyLength < 0 || keyLength > SearchKeySize) return false;
  int length = ComparedLength(keyLength, key);
  int32_t r = Find(HashOf(dict, length, key), dict, length, key);
  if (r == None) return false;
  MemoHits++;
  Unlink(r);
  MakeNewest(r);
  const MemoRecord& record = Records[r];
  *status = record.Status;
  CurrentEntry = record.EntryLeft;
  if (record.Status == FoundStatus) {
    *entryNumber = record.EntryNumber;
    *lineOffset = record.LineOffset;
    *lineLength = record.LineLength;
    FoundLineStart = record.LineStart;
    memcpy(line, record.Line, record.LineLength + 1);
  }
  return true;
}

void RememberSearch(int dict, int keyLength, const unsigned char* key, int status, int32_t entryNumber,
                    int lineOffset, int lineLength, const unsigned char* line) {
  if (!SearchMemoOn || keyLength < 0 || keyLength > SearchKeySize) return;
  // A search that found a line gives it whole, with its LF and NUL, within MatchLineSize bytes.
  GLOSSETS_CHECK(status == NotFoundStatus ||
                 (status == FoundStatus && lineLength >= 1 && lineLength + 1 <= MatchLineSize));
  if (status == FoundStatus && (lineLength < 1 || lineLength + 1 > MatchLineSize)) return;
  if (!BucketsReady) ForgetSearches();
  int length = ComparedLength(keyLength, key);
  uint32_t hash = HashOf(dict, length, key);
  if (Find(hash, dict, length, key) != None) return;
  int32_t r;
  if (RecordsUsed < MemoRecords) {
    r = RecordsUsed++;
  } else {
    r = Oldest;
    Unlink(r);
    RemoveFromBucket(r);
  }
  MemoRecord& record = Records[r];
  record.Hash = hash;
  record.Dict = dict;
  record.CurrentDictUsed = CurrentDict;
  record.KeyLength = length;
  memcpy(record.Key, key, length);
  record.Status = status;
  record.EntryLeft = CurrentEntry;
  if (status == FoundStatus) {
    record.EntryNumber = entryNumber;
    record.LineOffset = lineOffset;
    record.LineLength = lineLength;
    record.LineStart = FoundLineStart;
    memcpy(record.Line, line, lineLength + 1);
  }
  uint32_t bucket = hash % MemoBuckets;
  record.NextInBucket = Buckets[bucket];
  Buckets[bucket] = r;
  MakeNewest(r);
}

void ForgetSearches() {
  if (BucketsReady && RecordsUsed == 0) return;
  for (int32_t& head : Buckets) head = None;
  BucketsReady = true;
  Newest = Oldest = None;
  RecordsUsed = 0;
}
