// SPDX-License-Identifier: MIT
// Result panes: the ResultsPane from the annotation, and "Single Definition" into the SinglePane.
#include <cstdio>
#include <cstring>

#include "../annotate/annotate.h"
#include "../convert/convert.h"
#include "../engine/engine.h"
#include "../platform/blocks.h"
#include "inside.h"

unsigned char* ResultsText = nullptr;
HGLOBAL ResultsTextBlock = nullptr;
HGLOBAL SingleTextBlock = nullptr;
HWND ResultsPane = nullptr;
HWND SinglePane = nullptr;

namespace {

// At most this much text fits before the zeroed tail that ends it.
constexpr int ResultsTextLimit = ResultsTextZeroed - 1;

unsigned char SelectionText[SelectionTextSize];

// Room kept at the end of ResultsText for the line that says how much of the copied text was glossed: it takes
// at most 58 bytes, its line ends and two counts of five digits (ClipboardText holds 19,999 bytes) included.
constexpr int SummaryRoom = 80;

// Where the whole annotation stands in ResultsText, LF written as CR LF.
struct ResultsWriter {
  int Used;
  bool Full;   // a byte did not fit
  bool Ended;  // a NUL came along with a word cut by the end of the text: the text ends there
};

void WriteToResults(const unsigned char* bytes, int count, void* context) {
  ResultsWriter* writer = static_cast<ResultsWriter*>(context);
  for (int i = 0; i < count && !writer->Full && !writer->Ended; i++) {
    if (bytes[i] == 0) {
      writer->Ended = true;
      break;
    }
    int needed = bytes[i] == '\n' ? 2 : 1;
    if (writer->Used + needed > ResultsTextLimit) {
      writer->Full = true;
      break;
    }
    if (bytes[i] == '\n') ResultsText[writer->Used++] = '\r';
    ResultsText[writer->Used++] = bytes[i];
  }
}

// Fills the zeroed ResultsText with the annotation of the whole ConvertedText. When that does not all fit, or the
// copied text did not all fit ConvertedText, the text stops after the last whole line that leaves room (after the
// last whole step when no line ended) and ends with a line saying how much of the copied text was glossed.
void WriteWholeAnnotation() {
  static const unsigned char EmptyText[] = "";
  const unsigned char* text = ConvertedText ? ConvertedText : EmptyText;
  ResultsWriter writer{0, false, false};
  int lineOut = 0, lineIn = 0;  // after the last line end that leaves room: bytes written, bytes of text read
  int stepOut = 0, stepIn = 0;  // after the last step that leaves room
  int p = 0;
  while (text[p] != 0 && !writer.Ended) {
    int next = AnnotateStep(text, p, WriteToResults, &writer);
    if (writer.Full) break;
    p = next;
    if (writer.Used > ResultsTextLimit - SummaryRoom) continue;
    stepOut = writer.Used;
    stepIn = p;
    if (writer.Used > 0 && ResultsText[writer.Used - 1] == '\n') {
      lineOut = writer.Used;
      lineIn = p;
    }
  }
  int glossed = 0, copied = 0;
  bool whole = !writer.Full;  // the scan went to the end of ConvertedText
  if (whole) {
    CountCopiedCharacters(p, &glossed, &copied);
    if (glossed == copied) return;
  }
  int cutOut = stepOut, cutIn = stepIn;
  if (whole && writer.Used <= ResultsTextLimit - SummaryRoom) {
    cutOut = writer.Used;  // all of it stays, and the line fits after it
    cutIn = p;
  } else if (lineOut > 0) {
    cutOut = lineOut;
    cutIn = lineIn;
  }
  CountCopiedCharacters(cutIn, &glossed, &copied);
  memset(ResultsText + cutOut, 0, writer.Used - cutOut);
  char summary[SummaryRoom];
  snprintf(summary, sizeof summary, "%s(glossed %d of %d characters of the copied text)\r\n",
           cutOut > 0 && ResultsText[cutOut - 1] != '\n' ? "\r\n" : "", glossed, copied);
  memcpy(ResultsText + cutOut, summary, strlen(summary));
}

// A new ResultsText, zeroed as far as ResultsTextZeroed. The earlier pane keeps its own copy of its text, so
// the earlier block can go.
void ObtainResultsText() {
  ReleaseBlock(&ResultsTextBlock);
  ResultsText = static_cast<unsigned char*>(ObtainBlock(GMEM_MOVEABLE, ResultsTextSize, &ResultsTextBlock));
  if (ResultsText) memset(ResultsText, 0, ResultsTextZeroed);
}

// One ResultsPane at a time: an earlier one left under the new one could still be selected from.
void ReplaceResultsPane(HWND window) {
  if (ResultsPane) DestroyWindow(ResultsPane);
  ResultsPane = CreatePane(window, ResultsText, PaneStyle, ResultsPanePlace);
}

}  // namespace

PanePlace ScaledToScreen(HWND window, PanePlace place) {
  int dpi = static_cast<int>(GetDpiForWindow(window));
  if (dpi <= 0 || dpi == DesignDpi) return place;
  auto scaled = [dpi](int at) { return static_cast<int>(static_cast<int64_t>(at) * dpi / DesignDpi); };
  // By the edges, as the reader view scales, so that panes that do not meet at 96 dots per inch never meet.
  int left = scaled(place.X), top = scaled(place.Y);
  return PanePlace{left, top, scaled(place.X + place.Width) - left, scaled(place.Y + place.Height) - top};
}

HWND CreatePane(HWND window, const unsigned char* text, DWORD style, PanePlace place) {
  place = ScaledToScreen(window, place);
  HWND pane = CreateWindowExA(0, "EDIT", text ? reinterpret_cast<const char*>(text) : "", style, place.X, place.Y,
                              place.Width, place.Height, window, nullptr, ProgramInstance, nullptr);
  ShowWindow(pane, SW_SHOW);
  return pane;
}

void ShowResultsPane(HWND window) {
  ObtainResultsText();
  if (ResultsText) {
    int out = 0;
    for (const unsigned char* in = AnnotatedText; in && *in; in++) {
      int needed = *in == '\n' ? 2 : 1;
      if (out + needed > ResultsTextLimit) break;  // the text stops at the limit, a line end kept whole
      if (*in == '\n') ResultsText[out++] = '\r';
      ResultsText[out++] = *in;
    }
  }
  ReplaceResultsPane(window);
}

void OnSingleDefinition(HWND window) {
  ReleaseBlock(&SingleTextBlock);
  SingleText = static_cast<unsigned char*>(ObtainBlock(GMEM_MOVEABLE, SingleTextSize, &SingleTextBlock));
  if (SingleText) memset(SingleText, 0, SingleTextSize);
  if (SinglePane) DestroyWindow(SinglePane);

  LRESULT selection = SendMessageA(ResultsPane, EM_GETSEL, 0, 0);
  size_t start = LOWORD(selection), end = HIWORD(selection);
  // Positions apply to ResultsText as it was built; after typing they may reach past its end.
  size_t length = ResultsText ? strlen(reinterpret_cast<char*>(ResultsText)) : 0;
  if (end > length) end = length;
  if (start > end) start = end;
  if (end > start) memcpy(SelectionText, ResultsText + start, end - start);
  SelectionText[end - start] = '\0';

  memset(SearchKey, 0, SearchKeySize);
  size_t keyLength = end - start < SearchKeySize - 1 ? end - start : SearchKeySize - 1;
  memcpy(SearchKey, SelectionText, keyLength);
  // With no results there is nothing to look up: the pane shows an empty text.
  if (ResultsText) LookupAll();
  SinglePane = CreatePane(window, SingleText, PaneStyle | WS_BORDER, SinglePanePlace);
}

void ShowAllResultsPane(HWND window) {
  ObtainResultsText();
  if (ResultsText) WriteWholeAnnotation();
  ReplaceResultsPane(window);
}

int GlossedClipboardBytes() { return CopiedBytesWithin(AnnotatedThrough); }
