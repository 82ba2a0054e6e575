// SPDX-License-Identifier: MIT
// Text intake: the clipboard capture, and the conversion of Big5 text through the two tables into EUC-CN.
#ifndef GLOSSETS_CONVERT_H
#define GLOSSETS_CONVERT_H

#include <cstddef>

#include "../platform/win32.h"
#include "big5.h"

// The copy of the clipboard's text: 19,999 bytes at most, and its NUL.
constexpr int ClipboardTextSize = 20000;
// The EUC text that the annotation reads, NUL-terminated; a longer conversion is cut before a character.
constexpr int ConvertedTextSize = 6400;

extern unsigned char* ClipboardText;
extern unsigned char* ConvertedText;

// The room that converting a Big5 text of `bytes` bytes whole can take: a pair becomes at most a 255-byte
// supplement string and a lone byte at most "?" and a mark, so 128 a byte always does; 2 more: the NUL and one spare.
constexpr size_t ConvertedRoom(size_t bytes) { return bytes * 128 + 2; }
// The fronts' way in: converts NUL-terminated Big5 text into out (outSize bytes, NUL-terminated, never overrun)
// as the capture converts the clipboard's; gives the length. origins, when given (outSize entries), receives
// for each byte written the position in text of the byte or character it came from, so that converted words
// can be traced back to the text as typed. The tables must be loaded.
int ConvertBig5Text(const unsigned char* text, unsigned char* out, int outSize, int* origins = nullptr);
// Loads Big5Table and SupplementTable as the capture does (new blocks, the same boxes), and nothing else.
void LoadConversionTables(HWND window);
void CaptureClipboard(HWND window);
// As CaptureClipboard, but a clipboard without text gives way to the primary selection, where there is one.
void CaptureClipboardOrSelection(HWND window);
// The characters of ClipboardText, and how many of them converted into its first convertedBytes converted bytes.
void CountCopiedCharacters(int convertedBytes, int* within, int* total);
// The bytes of ClipboardText before the character whose conversion holds converted byte convertedBytes (its
// whole length when none does); -1 without ClipboardText.
int CopiedBytesWithin(int convertedBytes);
// Clearing: Big5Table, SupplementTable, ConversionOutput, ClipboardText, then ConvertedText.
void ReleaseConversionBlocks();

#endif
