// SPDX-License-Identifier: MIT
// Windows backend, the program's side: the system's own API, the layer's resource tables, and the few calls
// whose Windows behaviour the program cannot take as it is, routed to the backend by name.
#ifndef GLOSSETS_PLATFORM_WINDOWS_API_H
#define GLOSSETS_PLATFORM_WINDOWS_API_H

// AddClipboardFormatListener and WM_CLIPBOARDUPDATE came with Windows Vista.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "../resourcetable.h"

// CF_TEXT comes in the system's ANSI code page (under 1252 Chinese arrives as "??"): the backend reads
// CF_UNICODETEXT and hands CF_TEXT over as Big5, made by the program's own code-page tables.
HANDLE GlossetsGetClipboardData(UINT format);
// An "EDIT" pane is a Unicode control showing its GB 2312 text decoded by the program's tables (an ANSI
// control under code page 950 would show the GB bytes as Big5), in a Chinese font.
HWND GlossetsCreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                             int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// EM_GETSEL of a pane answers byte positions in its GB 2312 text, typed text encoded back; the control itself
// counts UTF-16 units.
LRESULT GlossetsSendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A pane given Unicode text counts its selection in UTF-16 units, as the control does; given GB 2312 bytes it
// holds them, shows them decoded and counts bytes, as a pane made with its text does.
BOOL GlossetsSetWindowTextA(HWND window, LPCSTR text);
BOOL GlossetsSetWindowTextW(HWND window, LPCWSTR text);
// Message box texts are GB 2312 bytes, shown decoded.
int GlossetsMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// A file opened by name is also mapped, so that MappedRange finds its bytes where they lie.
HFILE GlossetsLopen(LPCSTR name, int mode);
HFILE GlossetsLclose(HFILE file);
// GetDpiForWindow came with Windows 10 (1607): loaded when the system has it, else the screen's dots per inch.
UINT GlossetsGetDpiForWindow(HWND window);
// The message loop takes the keys of the layer's key table before they are dispatched.
BOOL GlossetsGetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax);

// The backend's own files define these and call the system's.
#ifndef GLOSSETS_WINDOWS_BACKEND
#define GetClipboardData GlossetsGetClipboardData
#define CreateWindowExA GlossetsCreateWindowExA
#define SendMessageA GlossetsSendMessageA
#define SetWindowTextA GlossetsSetWindowTextA
#define SetWindowTextW GlossetsSetWindowTextW
#define MessageBoxA GlossetsMessageBoxA
#define GetMessageA GlossetsGetMessageA
#define GetDpiForWindow GlossetsGetDpiForWindow
#define _lopen GlossetsLopen
#define _lclose GlossetsLclose
#endif

#endif
