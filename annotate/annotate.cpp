// SPDX-License-Identifier: MIT
// Annotation scan: each word at the start of the converted text, followed by the dictionary line found for it.
#include <cstring>

#include "../convert/convert.h"
#include "../engine/engine.h"
#include "../platform/blocks.h"
#include "annotate.h"

unsigned char* AnnotatedText = nullptr;
HGLOBAL AnnotatedTextBlock = nullptr;
int AnnotatedThrough = 0;

namespace {

// The bytes of text that each word's key takes.
constexpr int KeyWindow = WordKeyBytes;
// A line's leading ASCII (its marks before the headword) lies in this range; the coverage count skips it.
constexpr unsigned char LeadingAsciiFirst = 0x02;
constexpr unsigned char LeadingAsciiLast = 0x7E;
// The one ASCII byte that the annotation leaves out of its copy of the text.
constexpr unsigned char DroppedByte = '[';
constexpr unsigned char Separator[] = "    ";
constexpr int SeparatorLength = 4;

void EmitMatchLine(AnnotateSink sink, void* context) {
  int length = 0;
  while (length < MatchLineSize && MatchLine[length] != 0) ++length;
  sink(MatchLine, length, context);
}

// How many bytes of SearchKey the headword of MatchLine covers, after the line's leading ASCII: whole
// characters of the key whose every byte is the line's, up to the end of the headword (the first byte that
// is a space or below), so that the scan always goes on at the start of a character of the text.
int CoveredBytes() {
  int i = 0;
  while (i < MatchLineSize && MatchLine[i] >= LeadingAsciiFirst && MatchLine[i] <= LeadingAsciiLast) ++i;
  int j = 0;
  while (j < KeyWindow && SearchKey[j] != 0) {
    int width = CharWidth(SearchKey[j]);
    if (j + width > KeyWindow || i + j + width > MatchLineSize) break;
    int same = 0;
    while (same < width && MatchLine[i + j + same] > ' ' && MatchLine[i + j + same] == SearchKey[j + same]) ++same;
    if (same < width) break;
    j += width;
  }
  return j;
}

// One word step at p; gives the position where the scan goes on.
int WordStep(const unsigned char* text, int p, AnnotateSink sink, void* context, AnnotateStepSink step) {
  // On the second byte of a character that a space follows, the word is taken to start one byte earlier.
  int s = p;
  if (text[p + 1] == ' ' && p > 0 && text[p - 1] != ' ') s = p - 1;
  int available = 0;
  while (available < KeyWindow && text[s + available] != 0) ++available;
  std::memcpy(SearchKey, text + s, available);
  std::memset(SearchKey + available, 0, KeyWindow + 1 - available);
  LookupLongest();
  int covered = CoveredBytes();
  if (step) step(s, covered, context);
  if (covered == 0) {
    sink(SearchKey, 2, context);
    sink(Separator, SeparatorLength, context);
    sink(Separator, SeparatorLength, context);
    covered = 2;
  } else {
    sink(SearchKey, covered, context);
    sink(Separator, SeparatorLength, context);
  }
  EmitMatchLine(sink, context);
  // A word may be counted past the end of the text (a lone byte before the NUL); the scan never goes there.
  return s + (covered < available ? covered : available);
}

struct BlockWriter {
  unsigned char* Block;
  int Used;
};

// Appends to AnnotatedText, keeping its last byte for the terminating zero.
void WriteToBlock(const unsigned char* bytes, int count, void* context) {
  BlockWriter* writer = static_cast<BlockWriter*>(context);
  int room = AnnotatedTextSize - 1 - writer->Used;
  if (count > room) count = room;
  std::memcpy(writer->Block + writer->Used, bytes, count);
  writer->Used += count;
}

}  // namespace

int AnnotateStep(const unsigned char* text, int p, AnnotateSink sink, void* context, AnnotateStepSink step) {
  unsigned char b = text[p];
  if (b >= 0x7F) return WordStep(text, p, sink, context, step);
  if (b != DroppedByte) sink(text + p, 1, context);
  return p + 1;
}

int AnnotateScan(const unsigned char* text, int scanLimit, AnnotateSink sink, void* context, AnnotateStepSink step) {
  if (!text) return 0;
  int p = 0;
  while (p < scanLimit && text[p] != 0) p = AnnotateStep(text, p, sink, context, step);
  return p;
}

void AnnotateText(HWND window) {
  // The block of the run before is let go first, so memory stays level from run to run.
  ReleaseAnnotatedText();
  AnnotatedThrough = 0;
  AnnotatedText = static_cast<unsigned char*>(ObtainBlock(GMEM_MOVEABLE, AnnotatedTextSize, &AnnotatedTextBlock));
  if (!AnnotatedText) {
    MessageBoxA(window, "malloc failed for kanji buffers2!", " ", MB_OK);
    return;
  }
  std::memset(AnnotatedText, 0, AnnotatedTextSize);
  static const unsigned char EmptyText[] = "";
  BlockWriter writer{AnnotatedText, 0};
  AnnotatedThrough = AnnotateScan(ConvertedText ? ConvertedText : EmptyText, ScanLimit, WriteToBlock, &writer);
}

void ReleaseAnnotatedText() {
  ReleaseBlock(&AnnotatedTextBlock);
  AnnotatedText = nullptr;
}
