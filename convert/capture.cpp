// SPDX-License-Identifier: MIT
// Clipboard capture: loads the two tables, copies the clipboard's Big5 text and leaves its EUC form in ConvertedText.
#include <cstdio>
#include <cstring>

#include "../platform/blocks.h"
#include "../platform/check.h"
#include "inside.h"

unsigned char* Big5Table = nullptr;
unsigned char* SupplementTable = nullptr;
unsigned char* ConversionOutput = nullptr;
unsigned char* ClipboardText = nullptr;
unsigned char* ConvertedText = nullptr;
HGLOBAL Big5TableBlock = nullptr;
HGLOBAL SupplementTableBlock = nullptr;
HGLOBAL ConversionOutputBlock = nullptr;
HGLOBAL ClipboardTextBlock = nullptr;
HGLOBAL ConvertedTextBlock = nullptr;

namespace {

constexpr UINT ConversionBlockFlags = GMEM_MOVEABLE | GMEM_DISCARDABLE;
constexpr char MemoryCaption[] = " ";
constexpr char FileCaption[] = "edict";
// The clipboard format that stands for the X11 primary selection.
constexpr char SelectionFormat[] = "PRIMARY";

unsigned char* ObtainConversionBlock(HWND window, int bytes, HGLOBAL* handle, const char* failure) {
  void* address = ObtainBlock(ConversionBlockFlags, bytes, handle);
  if (!address) MessageBoxA(window, failure, MemoryCaption, MB_OK);
  return static_cast<unsigned char*>(address);
}

// A box naming a table file that cannot be what the data builder wrote.
void ShowDamagedTable(HWND window, const char* name) {
  char text[160];
  snprintf(text, sizeof text, "%s: empty or damaged; build the data again", name);
  MessageBoxA(window, text, FileCaption, MB_OK);
}

// Reads the first `wanted` bytes of a table file; whatever the file does not supply stays zero. A file shorter
// than that is no table the data builder wrote: a box names it, and the conversion goes on with the zeros.
// True when the table was read whole.
bool LoadTable(HWND window, const char* name, const char* failure, unsigned char* table, int size, int wanted) {
  GLOSSETS_CHECK(wanted >= 0 && wanted <= size);
  if (table) std::memset(table, 0, size);
  HFILE file = _lopen(name, OF_READ);
  if (file == HFILE_ERROR) {
    MessageBoxA(window, failure, FileCaption, MB_OK);
    return false;
  }
  bool whole = false;
  if (table) {
    UINT got = _lread(file, table, wanted);
    whole = got != static_cast<UINT>(HFILE_ERROR) && got >= static_cast<UINT>(wanted);
    if (!whole) ShowDamagedTable(window, name);
  }
  _lclose(file);
  return whole;
}

// Whether the Big5 table holds any GB 2312 character at all: one whose bytes are not (0xFF over its whole
// size, say) is no table of the data builder's, though it is as long as one.
bool HoldsACharacter(const unsigned char* table) {
  for (int i = 0; i + 1 < Big5TableRead; i += 2)
    if (table[i] >= 0xA1 && table[i] <= 0xFE && table[i + 1] >= 0xA1 && table[i + 1] <= 0xFE) return true;
  return false;
}

// Copies the clipboard's CF_TEXT bytes, at most ClipboardTextSize - 1 of them; no text gives the empty text.
// With selectionToo, a clipboard without text (or with an empty one) gives way to the primary selection.
void CopyClipboardText(HWND window, bool selectionToo) {
  OpenClipboard(window);
  HANDLE data = GetClipboardData(CF_TEXT);
  const unsigned char* bytes = data ? static_cast<const unsigned char*>(GlobalLock(data)) : nullptr;
  if (selectionToo && (!bytes || !*bytes)) {
    if (bytes) GlobalUnlock(data);
    data = GetClipboardData(RegisterClipboardFormatA(SelectionFormat));
    bytes = data ? static_cast<const unsigned char*>(GlobalLock(data)) : nullptr;
  }
  if (ClipboardText) {
    int length = 0;
    if (bytes) {
      while (length < ClipboardTextSize - 1 && bytes[length] != 0) ++length;
      std::memcpy(ClipboardText, bytes, length);
    }
    ClipboardText[length] = 0;
  }
  if (bytes) GlobalUnlock(data);
  CloseClipboard();
}

// Copies as much of ConversionOutput as ConvertedText holds, never ending on half of a two-byte character.
void CopyConvertedText() {
  if (!ConvertedText) return;
  int length = 0;
  if (ConversionOutput) {
    while (ConversionOutput[length] != 0) {
      int width = ConversionOutput[length] >= 0x80 && ConversionOutput[length + 1] != 0 ? 2 : 1;
      if (length + width > ConvertedTextSize - 1) break;
      length += width;
    }
    std::memcpy(ConvertedText, ConversionOutput, length);
  }
  ConvertedText[length] = 0;
}

void Capture(HWND window, bool selectionToo) {
  LoadConversionTables(window);
  ConversionOutput =
      ObtainConversionBlock(window, ConversionOutputSize, &ConversionOutputBlock, "malloc failed for b2j3 buffers!");
  ClipboardText =
      ObtainConversionBlock(window, ClipboardTextSize, &ClipboardTextBlock, "malloc failed for b2j4 buffers!");
  ConvertedText =
      ObtainConversionBlock(window, ConvertedTextSize, &ConvertedTextBlock, "malloc failed for kanji buffers!");
  CopyClipboardText(window, selectionToo);
  ConvertBig5Text(ClipboardText, ConversionOutput, ConversionOutputSize);
  CopyConvertedText();
}

}  // namespace

void LoadConversionTables(HWND window) {
  // Each run takes new blocks; those of the run before are let go first, so memory stays level.
  ReleaseConversionBlocks();
  Big5Table = ObtainConversionBlock(window, Big5TableSize, &Big5TableBlock, "malloc failed for b2j1 buffers!");
  if (LoadTable(window, "b2jtab.tbl", "Cannot open b2j1 index file:", Big5Table, Big5TableSize, Big5TableRead) &&
      !HoldsACharacter(Big5Table))
    ShowDamagedTable(window, "b2jtab.tbl");
  SupplementTable =
      ObtainConversionBlock(window, SupplementTableSize, &SupplementTableBlock, "malloc failed for b2j2 buffers!");
  LoadTable(window, "suptab.tbl", "Cannot open b2j2 index file:", SupplementTable, SupplementTableSize,
            SupplementTableRead);
}

void CaptureClipboard(HWND window) { Capture(window, false); }

void CaptureClipboardOrSelection(HWND window) { Capture(window, true); }

void CountCopiedCharacters(int convertedBytes, int* within, int* total) {
  *within = *total = 0;
  if (!ClipboardText) return;
  unsigned char replacement[ReplacementSize];
  int converted = 0;
  for (int i = 0; ClipboardText[i] != 0; ++*total) {
    i += ConvertNextCharacter(ClipboardText + i, replacement);
    converted += static_cast<int>(std::strlen(reinterpret_cast<const char*>(replacement)));
    if (converted <= convertedBytes) ++*within;
  }
}

int CopiedBytesWithin(int convertedBytes) {
  if (!ClipboardText) return -1;
  unsigned char replacement[ReplacementSize];
  int converted = 0, i = 0;
  while (ClipboardText[i] != 0) {
    int width = ConvertNextCharacter(ClipboardText + i, replacement);
    converted += static_cast<int>(std::strlen(reinterpret_cast<const char*>(replacement)));
    if (converted > convertedBytes) break;
    i += width;
  }
  return i;
}

void ReleaseConversionBlocks() {
  ReleaseBlock(&Big5TableBlock);
  Big5Table = nullptr;
  ReleaseBlock(&SupplementTableBlock);
  SupplementTable = nullptr;
  ReleaseBlock(&ConversionOutputBlock);
  ConversionOutput = nullptr;
  ReleaseBlock(&ClipboardTextBlock);
  ClipboardText = nullptr;
  ReleaseBlock(&ConvertedTextBlock);
  ConvertedText = nullptr;
}
