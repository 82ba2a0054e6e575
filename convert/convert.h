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
// Converts NUL-terminated Big5 text into out (outSize bytes, NUL-terminated, never overrun); gives the length.
// origins, when given (outSize entries), receives for each byte written the position in text of the byte or
// character it came from, so that converted words can be traced back to the text as typed.
int ConvertBig5Text(const unsigned char* text, unsigned char* out, int outSize, int* origins = nullptr);
void CaptureClipboard(HWND window);
// Clearing: Big5Table, SupplementTable, ConversionOutput, ClipboardText, then ConvertedText.
void ReleaseConversionBlocks();

#endif
