// SPDX-License-Identifier: MIT
// Page pane: a window class of the program's own that paints a laid-out document, scrolls it, and tells its
// parent which word the reader chose; the pointer's word is underlined and tinted, the keyboard's framed.
#ifndef GLOSSETS_PAGE_PANE_H
#define GLOSSETS_PAGE_PANE_H

#include <string>

#include "colours.h"
#include "layout.h"

namespace page {

constexpr char PaneClassName[] = "GlossetsPage";
// Messages to the parent (WM_APP and on). A word chosen by a click or by Enter: wParam the word, lParam the pane.
constexpr UINT PaneWordChosen = 0x8000 + 1;
// "Look Up" from the pane's menu: wParam the word under the pointer or the keyboard's (-1 for none), lParam
// the pane; the selection, when there is one, is SelectedText.
constexpr UINT PaneLookUp = 0x8000 + 2;
// Sent before the pane's menu opens, wParam the menu (HMENU) and lParam the word: the parent may append items of
// its own (ids from PaneParentItems on), which come back to it as WM_COMMAND.
constexpr UINT PaneMenuOpening = 0x8000 + 3;
constexpr UINT PaneParentItems = 1000;
// The keyboard cursor went to another word (wParam), lParam the pane: the parent's menu may show what it is.
constexpr UINT PaneCursorMoved = 0x8000 + 4;
// The items of the pane's own menu.
constexpr UINT PaneCopyItem = 1, PaneLookUpItem = 2;
// Pixels between the pane's edges and its text.
constexpr int PaneMargin = 8;

BOOL RegisterPaneClass(HINSTANCE instance);
HWND CreatePagePane(HWND parent, DWORD style, int x, int y, int width, int height, HINSTANCE instance);
// The pane shows its own copy of the document, at the top (or, with keepTop, the same text at the top).
void ShowDocument(HWND pane, Document document, bool keepTop = false);
const Document* DocumentOf(HWND pane);
void SetPalette(HWND pane, const Palette& palette);
// Ctrl+C copies each word's reading after it, in brackets.
void SetCopyReadings(HWND pane, bool on);
// The selected characters as the pane copies them (without readings); empty for none.
std::u16string SelectedText(HWND pane);
// The keyboard cursor's word (-1 for none), the word under the pointer, and how far the pane is scrolled.
int CursorWord(HWND pane);
int PointerWord(HWND pane);
int ScrollOf(HWND pane);
// The pixel height of the pane's base font (the sense text), from WM_SETFONT.
int BaseFontHeight(HWND pane);
const Layout* LayoutOf(HWND pane);

// The face of each script on this system (one small table).
const WCHAR* FaceName(Face face);

}  // namespace page

#endif
