// SPDX-License-Identifier: MIT
// Desktop backend, drawing and input of the program's own windows (first cut: measures only).
#include <QApplication>
#include <QFontMetrics>

#include "../inside.h"
#include "widgets.h"

namespace layer {

void BackendBeginPaint(WindowRecord&, RECT*) {}
void BackendEndPaint(WindowRecord&) {}
void BackendTextOut(WindowRecord&, const DcRecord&, int, int, UINT, const RECT*, std::u16string_view) {}
void BackendFillRect(WindowRecord&, const DcRecord&, const RECT&, COLORREF) {}
SIZE BackendTextExtent(const LOGFONTW&, std::u16string_view) { return SIZE{0, 0}; }
void BackendTextMetrics(const LOGFONTW&, TEXTMETRICW*) {}
COLORREF BackendSysColor(int) { return 0; }
LOGFONTW BackendPaneFont(WindowRecord&) { return LOGFONTW{}; }
int BackendScrollBarWidth() { return 0; }
void BackendScrollChanged(WindowRecord&) {}
void BackendSetFocus(HWND) {}
void BackendSetCursor(HWND, HCURSOR) {}
void BackendClientOrigin(WindowRecord&, int* x, int* y) { *x = *y = 0; }
UINT_PTR BackendTrackPopup(const PopupRecord&, int, int, HWND) { return 0; }
void BackendMenuEnabled(WindowRecord&, UINT, bool) {}
void BackendSetClipboardText(const std::u16string&, HWND) {}

}  // namespace layer
