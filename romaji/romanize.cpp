// SPDX-License-Identifier: MIT
// Romanization: rewrites each run of kana in the results as the romaji the RomajiTable gives, into RomajiText.
#include <cstring>

#include "../platform/blocks.h"
#include "inside.h"

unsigned char* RomajiText = nullptr;
unsigned char PendingKana[PendingKanaSize];
HGLOBAL RomajiTextBlock = nullptr;
HWND RomajiPane = nullptr;
WCHAR* RomajiUnits = nullptr;
static HGLOBAL RomajiUnitsBlock = nullptr;
// The units RomajiUnits holds, its NUL included; what it holds now.
static int RomajiUnitsRoom = 0;
static int RomajiUnitsLength = 0;

// Bytes of text in RomajiText, kept so that appending does not measure the text again.
static int RomajiLength = 0;
// Set once a piece did not fit: RomajiText then ends where it was, rather than with a hole.
static bool RomajiFull = false;
// The romaji of the run being flushed.
static unsigned char RunRomaji[RunRomajiSize];

void ReleaseRomajiText() {
  ReleaseBlock(&RomajiTextBlock);
  RomajiText = nullptr;
  RomajiLength = 0;
  RomajiFull = false;
  ReleaseBlock(&RomajiUnitsBlock);
  RomajiUnits = nullptr;
  RomajiUnitsRoom = RomajiUnitsLength = 0;
}

void AppendChar(unsigned char* text, unsigned char byte) {
  if (byte == 0) return;
  size_t length = strlen(reinterpret_cast<char*>(text));
  text[length] = byte;
  text[length + 1] = 0;
}

// Appends `count` units to RomajiUnits when all of them fit, as AppendRomaji does to RomajiText.
static void AppendUnits(const WCHAR* units, int count) {
  if (RomajiUnits == nullptr || RomajiFull) return;
  if (RomajiUnitsLength + count > RomajiUnitsRoom - 1) {
    RomajiFull = true;
    return;
  }
  for (int i = 0; i < count; i++) RomajiUnits[RomajiUnitsLength++] = units[i];
  RomajiUnits[RomajiUnitsLength] = 0;
}

// Appends `count` bytes to RomajiText when all of them fit in its 39,999 bytes of text, so that no character
// or romaji of a run is cut; the first piece that does not fit ends the text. While Unicode text is romanized,
// a run's romaji goes into RomajiUnits instead.
static void AppendRomaji(const unsigned char* bytes, int count) {
  if (RomajiUnits != nullptr) {
    WCHAR units[RunRomajiSize];
    int length = 0;
    for (int i = 0; i < count && i < RunRomajiSize && bytes[i] != 0; i++) units[length++] = bytes[i];
    AppendUnits(units, length);
    return;
  }
  if (RomajiText == nullptr || RomajiFull) return;
  if (RomajiLength + count > RomajiTextSize - 1) {
    RomajiFull = true;
    return;
  }
  for (int i = 0; i < count && bytes[i] != 0; i++) RomajiText[RomajiLength++] = bytes[i];
  RomajiText[RomajiLength] = 0;
}

// PendingKana's byte at `i`, or zero past its end, so that a buffer filled to the last byte is never overrun.
static unsigned char PendingByte(int i) { return i < PendingKanaSize ? PendingKana[i] : 0; }

// The first record whose kana begins at byte p of PendingKana, or null; the lead bytes of its second and third
// characters are not compared.
static const RomajiRecord* MatchRecord(int p) {
  if (RomajiTable == nullptr) return nullptr;
  for (int r = 0; r < RomajiRecords; r++) {
    const unsigned char* k = RomajiTable[r].Kana;
    if (PendingByte(p) != k[0] || PendingByte(p + 1) != k[1]) continue;
    if (k[2] == 0) return &RomajiTable[r];
    if (PendingByte(p + 3) != k[3]) continue;
    if (k[4] == 0) return &RomajiTable[r];
    if (PendingByte(p + 5) == k[5]) return &RomajiTable[r];
  }
  return nullptr;
}

static int RecordStep(const RomajiRecord* record) {
  if (record->Kana[2] == 0) return 2;
  return record->Kana[4] == 0 ? 4 : 6;
}

// Finishes the run's romaji and appends it: a final "*" becomes "t-", a run that begins with katakana is
// upper-cased, and each "*" takes the byte after it, so a small tsu doubles the consonant that follows.
static void EmitRunRomaji() {
  int runLength = static_cast<int>(strlen(reinterpret_cast<char*>(RunRomaji)));
  if (runLength > 0 && RunRomaji[runLength - 1] == '*') {
    RunRomaji[runLength - 1] = 't';
    AppendChar(RunRomaji, '-');
    runLength++;
  }
  if (PendingKana[0] == 0xA5) {
    for (int i = 0; i < runLength; i++) {
      if (RunRomaji[i] >= 'a' && RunRomaji[i] <= 'z') RunRomaji[i] &= ~0x20;
    }
  }
  for (int i = 0; i < runLength; i++) {
    if (RunRomaji[i] == '*') RunRomaji[i] = RunRomaji[i + 1];
  }
  AppendRomaji(RunRomaji, runLength);
  RunRomaji[0] = 0;
}

static int PendingLength() {
  return static_cast<int>(strnlen(reinterpret_cast<char*>(PendingKana), PendingKanaSize));
}

void FlushKana() {
  if (PendingKana[0] == 0) return;
  RunRomaji[0] = 0;
  int pendingLength = PendingLength();
  for (int p = 0; p < pendingLength;) {
    const RomajiRecord* record = MatchRecord(p);
    const unsigned char* piece = record != nullptr ? record->Romaji : reinterpret_cast<const unsigned char*>("#");
    int pieceLength = static_cast<int>(strnlen(reinterpret_cast<const char*>(piece), RomajiFieldSize));
    // A run whose romaji outgrows its buffer goes out in parts; one byte stays free for a final "t-".
    if (strlen(reinterpret_cast<char*>(RunRomaji)) + pieceLength > RunRomajiSize - 2) EmitRunRomaji();
    for (int i = 0; i < pieceLength; i++) AppendChar(RunRomaji, piece[i]);
    p += record != nullptr ? RecordStep(record) : 1;
  }
  EmitRunRomaji();
  memset(PendingKana, 0, PendingKanaSize);
}

// Adds the kana character of `count` bytes to the run; a run of 127 characters is flushed first.
static void AddPendingKana(const unsigned char* bytes, int count) {
  if (PendingLength() + count > PendingKanaSize - 2) FlushKana();
  for (int i = 0; i < count; i++) AppendChar(PendingKana, bytes[i]);
}

// One RomajiPane at a time, so that the window does not fill with earlier ones.
static void ShowRomajiPane(HWND parent, LPCSTR text) {
  if (RomajiPane != nullptr) DestroyWindow(RomajiPane);
  RomajiPane = CreateWindowExA(
      0, "EDIT", text, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_NOHIDESEL | ES_AUTOVSCROLL | ES_MULTILINE,
      RomajiPaneX, RomajiPaneY, RomajiPaneWidth, RomajiPaneHeight, parent, nullptr,
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), nullptr);
  ShowWindow(RomajiPane, SW_SHOW);
}

void RomanizeResults(HWND parent, const unsigned char* resultsText) {
  ReleaseRomajiText();
  RomajiText =
      static_cast<unsigned char*>(ObtainBlock(GMEM_MOVEABLE | GMEM_DISCARDABLE, RomajiTextSize, &RomajiTextBlock));
  if (RomajiText != nullptr) memset(RomajiText, 0, RomajiTextSize);
  else MessageBoxA(parent, "malloc failed for romaji text!", " ", MB_OK);
  RomajiLength = 0;
  RomajiFull = false;
  memset(PendingKana, 0, PendingKanaSize);

  // The results never hold more than a RomajiText's worth of bytes; reading stops there even without a NUL.
  size_t length = resultsText != nullptr ? strnlen(reinterpret_cast<const char*>(resultsText), RomajiTextSize) : 0;
  unsigned char character[3];
  for (size_t position = 0; position < length && !RomajiFull;) {
    unsigned char byte = resultsText[position];
    unsigned char next = position + 1 < length ? resultsText[position + 1] : 0;
    character[0] = byte;
    character[1] = next;
    character[2] = position + 2 < length ? resultsText[position + 2] : 0;
    if (byte < 0x80) {
      FlushKana();
      if (byte == '.' && !RomajiFull && RomajiLength > 0 && RomajiText[RomajiLength - 1] == '-') {
        RomajiText[--RomajiLength] = 0;
      }
      AppendRomaji(character, 1);
      position += 1;
    } else if ((byte == 0xA1 && next == 0xBC) || byte == 0xA4 || byte == 0xA5) {
      AddPendingKana(character, 2);
      position += 2;
    } else if (byte == 0x8F) {
      FlushKana();
      AppendRomaji(character, 3);
      position += 3;
    } else {
      FlushKana();
      AppendRomaji(character, 2);
      position += 2;
    }
  }
  FlushKana();
  ShowRomajiPane(parent, RomajiText != nullptr ? reinterpret_cast<LPCSTR>(RomajiText) : "");
}

// The EUC form of a kana of the Unicode text (JIS X 0208's rows 4 and 5, and the prolonged-sound mark), the
// bytes the table's records hold; false for any other unit.
static bool KanaBytes(WCHAR unit, unsigned char* bytes) {
  if (unit >= 0x3041 && unit <= 0x3093) {
    bytes[0] = 0xA4;
    bytes[1] = static_cast<unsigned char>(0xA1 + (unit - 0x3041));
  } else if (unit >= 0x30A1 && unit <= 0x30F6) {
    bytes[0] = 0xA5;
    bytes[1] = static_cast<unsigned char>(0xA1 + (unit - 0x30A1));
  } else if (unit == 0x30FC) {
    bytes[0] = 0xA1;
    bytes[1] = 0xBC;
  } else {
    return false;
  }
  return true;
}

void RomanizeUnicodeText(HWND parent, LPCWSTR text, int length) {
  ReleaseRomajiText();
  if (text == nullptr || length < 0) length = 0;
  if (length > RomajiUnicodeLimit) length = RomajiUnicodeLimit;
  // A kana's romaji is at most a record's six letters and the "-" of a final small tsu, or "#" for each of its
  // two bytes: seven units each, with room for the NUL.
  RomajiUnitsRoom = length * 7 + 1;
  size_t bytes = static_cast<size_t>(RomajiUnitsRoom) * sizeof(WCHAR);
  RomajiUnits = static_cast<WCHAR*>(ObtainBlock(GMEM_MOVEABLE | GMEM_DISCARDABLE, bytes, &RomajiUnitsBlock));
  if (RomajiUnits == nullptr) {
    MessageBoxA(parent, "malloc failed for romaji text!", " ", MB_OK);
    RomajiUnitsRoom = 0;
  } else {
    RomajiUnits[0] = 0;
  }
  memset(PendingKana, 0, PendingKanaSize);
  for (int position = 0; position < length && RomajiUnits != nullptr && !RomajiFull; position++) {
    unsigned char kana[2];
    if (KanaBytes(text[position], kana)) {
      AddPendingKana(kana, 2);
      continue;
    }
    FlushKana();
    // A final small tsu's "t-" before a full stop loses its dash, as in the results.
    if (text[position] == '.' && RomajiUnitsLength > 0 && RomajiUnits[RomajiUnitsLength - 1] == '-')
      RomajiUnits[--RomajiUnitsLength] = 0;
    AppendUnits(&text[position], 1);
  }
  FlushKana();
  ShowRomajiPane(parent, "");
  if (RomajiUnits != nullptr) SetWindowTextW(RomajiPane, RomajiUnits);
}
