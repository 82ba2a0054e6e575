// Text intake: Big5 numbering, conversion through the two tables, and the clipboard capture.
#ifndef GLOSSETS_CONVERT_H
#define GLOSSETS_CONVERT_H

#include "../platform/win32.h"

constexpr int Big5TableSize = 28000;
constexpr int Big5TableRead = 27946;
constexpr int Big5TableEntries = 13973;
constexpr int SupplementTableSize = 10500;
constexpr int SupplementTableRead = 10471;
constexpr int SupplementCount = 1133;
constexpr int ConversionOutputSize = 20000;
constexpr int ClipboardTextSize = 20000;
constexpr int ConvertedTextSize = 6400;
constexpr int ReplacementSize = 256;

extern unsigned char* Big5Table;
extern unsigned char* SupplementTable;
extern unsigned char* ConversionOutput;
extern unsigned char* ClipboardText;
extern unsigned char* ConvertedText;
extern HGLOBAL Big5TableBlock;
extern HGLOBAL SupplementTableBlock;
extern HGLOBAL ConversionOutputBlock;
extern HGLOBAL ClipboardTextBlock;
extern HGLOBAL ConvertedTextBlock;

int Big5Index(unsigned char lead, unsigned char trail);
void ConvertBig5Char(int number, unsigned char* out);
// One character of NUL-terminated Big5 text (a byte below 0xA0, a pair, or a byte that opens no pair) into
// replacement (ReplacementSize bytes, NUL-terminated); gives the bytes of text it took, 1 or 2.
int ConvertNextCharacter(const unsigned char* text, unsigned char* replacement);
// Converts NUL-terminated Big5 text into out (outSize bytes, NUL-terminated, never overrun); gives the length.
// origins, when given (outSize entries), receives for each byte written the position in text of the byte or
// character it came from, so that converted words can be traced back to the text as typed.
int ConvertBig5Text(const unsigned char* text, unsigned char* out, int outSize, int* origins = nullptr);
void CaptureClipboard(HWND window);
// As CaptureClipboard, but a clipboard without text gives way to the primary selection, where there is one.
void CaptureClipboardOrSelection(HWND window);
// The characters of ClipboardText, and how many of them converted into its first convertedBytes converted bytes.
void CountCopiedCharacters(int convertedBytes, int* within, int* total);
// Clearing: Big5Table, SupplementTable, ConversionOutput, ClipboardText, then ConvertedText.
void ReleaseConversionBlocks();

#endif
