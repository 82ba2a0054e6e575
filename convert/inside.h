// SPDX-License-Identifier: MIT
// Text intake's inside: the tables' buffers and the conversion of one character, shared by its two files.
#ifndef GLOSSETS_CONVERT_INSIDE_H
#define GLOSSETS_CONVERT_INSIDE_H

#include "convert.h"

// The two tables, each in a buffer a little larger than the bytes read into it; the rest stays zero.
constexpr int Big5TableSize = 28000;
extern unsigned char* Big5Table;
extern HGLOBAL Big5TableBlock;
constexpr int SupplementTableSize = 10500;
extern unsigned char* SupplementTable;
extern HGLOBAL SupplementTableBlock;
// The whole conversion of the clipboard's text, before ConvertedText takes its start.
constexpr int ConversionOutputSize = 20000;
extern unsigned char* ConversionOutput;
extern HGLOBAL ConversionOutputBlock;
extern HGLOBAL ClipboardTextBlock;
extern HGLOBAL ConvertedTextBlock;

// One character's replacement with its NUL: a supplement string is at most 255 bytes.
constexpr int ReplacementSize = 256;
static_assert(ConvertedRoom(2) - ConvertedRoom(0) >= ReplacementSize - 1, "a pair's room holds its replacement");

void ConvertBig5Char(int number, unsigned char* out);
// One character of NUL-terminated Big5 text (a byte below 0xA0, a pair, or a byte that opens no pair) into
// replacement (ReplacementSize bytes, NUL-terminated); gives the bytes of text it took, 1 or 2.
int ConvertNextCharacter(const unsigned char* text, unsigned char* replacement);

#endif
