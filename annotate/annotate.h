// Annotation: walks converted text and writes each word with the dictionary line found for it.
#ifndef GLOSSETS_ANNOTATE_H
#define GLOSSETS_ANNOTATE_H

#include "../engine/engine.h"
#include "../platform/win32.h"

constexpr int AnnotatedTextSize = 40960;
constexpr int ScanLimit = 20;
constexpr int KeyWindow = WordKeyBytes;

extern unsigned char* AnnotatedText;
extern HGLOBAL AnnotatedTextBlock;

// Receives the annotation as it is written, a few bytes at a time; a word cut by the end of the text brings
// the key's NUL along, which ends the text there.
typedef void (*AnnotateSink)(const unsigned char* bytes, int count, void* context);
// The word steps over NUL-terminated text; a step starts only at positions below scanLimit.
void AnnotateScan(const unsigned char* text, int scanLimit, AnnotateSink sink, void* context);
void AnnotateText(HWND window);
void ReleaseAnnotatedText();

#endif
