// Result panes: the ResultsPane from the annotation, and "Single Definition" into the SinglePane.
#include <cstring>

#include "../annotate/annotate.h"
#include "../engine/engine.h"
#include "../platform/blocks.h"
#include "shell.h"

unsigned char* ResultsText = nullptr;
HGLOBAL ResultsTextBlock = nullptr;
HGLOBAL SingleTextBlock = nullptr;
HWND ResultsPane = nullptr;
HWND SinglePane = nullptr;

namespace {

constexpr DWORD PaneStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;
// At most this much text fits before the zeroed tail that ends it.
constexpr int ResultsTextLimit = ResultsTextZeroed - 1;

unsigned char SelectionText[SelectionTextSize];

HWND CreatePane(HWND window, const unsigned char* text, DWORD style, int x, int y, int width, int height) {
  HWND pane = CreateWindowExA(0, "EDIT", text ? reinterpret_cast<const char*>(text) : "", style, x, y, width,
                              height, window, nullptr, ProgramInstance, nullptr);
  ShowWindow(pane, SW_SHOW);
  return pane;
}

}  // namespace

void ShowResultsPane(HWND window) {
  // The earlier pane keeps its own copy of its text, so the earlier block can go.
  ReleaseBlock(&ResultsTextBlock);
  ResultsText = static_cast<unsigned char*>(ObtainBlock(GMEM_MOVEABLE, ResultsTextSize, &ResultsTextBlock));
  if (ResultsText) {
    memset(ResultsText, 0, ResultsTextZeroed);
    int out = 0;
    for (const unsigned char* in = AnnotatedText; in && *in; in++) {
      int needed = *in == '\n' ? 2 : 1;
      if (out + needed > ResultsTextLimit) break;  // the text stops at the limit, a line end kept whole
      if (*in == '\n') ResultsText[out++] = '\r';
      ResultsText[out++] = *in;
    }
  }
  // One ResultsPane at a time: an earlier one left under the new one could still be selected from.
  if (ResultsPane) DestroyWindow(ResultsPane);
  ResultsPane = CreatePane(window, ResultsText, PaneStyle, 10, 0, 630, 300);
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
  SinglePane = CreatePane(window, SingleText, PaneStyle | WS_BORDER, 10, 302, 630, 118);
}
