// SPDX-License-Identifier: MIT
// Annotation: walks converted text and writes each word with the dictionary line found for it.
#ifndef GLOSSETS_ANNOTATE_H
#define GLOSSETS_ANNOTATE_H

#include "../platform/win32.h"

// The annotation that "Get Glossets" shows.
constexpr int AnnotatedTextSize = 40960;
extern unsigned char* AnnotatedText;
extern HGLOBAL AnnotatedTextBlock;

// Receives the annotation as it is written, a few bytes at a time; a word cut by the end of the text brings
// the key's NUL along, which ends the text there.
typedef void (*AnnotateSink)(const unsigned char* bytes, int count, void* context);
// Told of each word step once its line is looked up, before the word is written: where the word starts in the
// text and how many of its bytes the line's headword covers (0: none); MatchLine then holds the line.
typedef void (*AnnotateStepSink)(int start, int covered, void* context);
// One step at p, before the text's NUL: a word with its line, or one ASCII byte; gives where the scan goes on.
// A text byte copied through reaches the sink as a pointer into text itself.
int AnnotateStep(const unsigned char* text, int p, AnnotateSink sink, void* context, AnnotateStepSink step = nullptr);
// The steps over NUL-terminated text; a step starts only at positions below scanLimit. Gives the position where
// the scan stopped.
int AnnotateScan(const unsigned char* text, int scanLimit, AnnotateSink sink, void* context,
                 AnnotateStepSink step = nullptr);
// "Get Glossets" starts a word step only at the first ScanLimit bytes of the text.
constexpr int ScanLimit = 20;
// Annotates ConvertedText into AnnotatedText, stepping as far as ScanLimit.
void AnnotateText(HWND window);
// Where the latest AnnotateText stopped in ConvertedText, so a front can tell how much of the text it glossed.
extern int AnnotatedThrough;
void ReleaseAnnotatedText();

#endif
