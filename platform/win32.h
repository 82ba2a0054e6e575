// SPDX-License-Identifier: MIT
// Windows-style platform layer: the types, constants and calls that the program uses, and no more.
#ifndef GLOSSETS_PLATFORM_WIN32_H
#define GLOSSETS_PLATFORM_WIN32_H

// A Windows build of the window takes the system's own API instead.
#ifdef GLOSSETS_WINDOWS_API
#include "windows/api.h"
#else

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef WORD ATOM;
typedef char* LPSTR;
typedef const char* LPCSTR;
// A UTF-16 unit, as the Windows API's 16-bit WCHAR.
typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef void* LPVOID;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t INT_PTR;
typedef intptr_t LONG_PTR;
typedef void* HANDLE;
typedef HANDLE HGLOBAL;
typedef HANDLE HGDIOBJ;
typedef int HFILE;
typedef struct HWND__* HWND;
typedef struct HINSTANCE__* HINSTANCE;
typedef struct HMENU__* HMENU;
typedef struct HICON__* HICON;
typedef struct HBRUSH__* HBRUSH;
typedef struct HDC__* HDC;
typedef HICON HCURSOR;
typedef DWORD COLORREF;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#define LOWORD(l) ((WORD)(((uintptr_t)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((uintptr_t)(l)) >> 16) & 0xffff))
#define MAKELONG(a, b) ((LONG)(((WORD)(((uintptr_t)(a)) & 0xffff)) | ((DWORD)((WORD)(((uintptr_t)(b)) & 0xffff))) << 16))
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))
#define MAKEINTRESOURCEA(i) ((LPSTR)((uintptr_t)((WORD)(i))))
#define IS_INTRESOURCE(r) ((((uintptr_t)(r)) >> 16) == 0)

// Memory blocks.
#define GMEM_MOVEABLE 0x0002
#define GMEM_DISCARDABLE 0x0100
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);
// The bytes a block was obtained with; 0 for a handle that is no block.
size_t GlobalSize(HGLOBAL block);

// Files by handle.
#define OF_READ 0x0000
#define HFILE_ERROR ((HFILE)-1)
#define FILE_BEGIN 0
#define FILE_END 2
HFILE _lopen(LPCSTR name, int mode);
UINT _lread(HFILE file, LPVOID buffer, UINT count);
// Moves to `offset` from the start (FILE_BEGIN) or the end (FILE_END), the two origins the program seeks by;
// any other origin is refused with HFILE_ERROR.
LONG _llseek(HFILE file, LONG offset, int origin);
HFILE _lclose(HFILE file);

// Message boxes.
#define MB_OK 0x00000000
#define IDOK 1
#define IDCANCEL 2
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Clipboard.
#define CF_TEXT 1
// The clipboard's text as UTF-16, whole and as copied.
#define CF_UNICODETEXT 13
BOOL OpenClipboard(HWND owner);
HANDLE GetClipboardData(UINT format);
BOOL EmptyClipboard(void);
BOOL CloseClipboard(void);
BOOL IsClipboardFormatAvailable(UINT format);
// A format named "PRIMARY" is the X11 primary selection: text only, and only where the platform has one and
// another program holds it.
UINT RegisterClipboardFormatA(LPCSTR name);
// The program's window that put the clipboard's contents there (or emptied it), or null for another program.
HWND GetClipboardOwner(void);
// The window gets WM_CLIPBOARDUPDATE, posted, whenever the clipboard's contents change.
BOOL AddClipboardFormatListener(HWND window);
BOOL RemoveClipboardFormatListener(HWND window);

// Messages.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_SIZE 0x0005
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_KEYDOWN 0x0100
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_HSCROLL 0x0114
#define WM_CLIPBOARDUPDATE 0x031D
#define SIZE_RESTORED 0
#define SIZE_MAXIMIZED 2
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define BN_CLICKED 0

// Window, control and class styles.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define ES_MULTILINE 0x0004L
#define ES_AUTOVSCROLL 0x0040L
#define ES_NOHIDESEL 0x0100L
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define BS_DEFPUSHBUTTON 0x00000001L
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CW_USEDEFAULT ((int)0x80000000)
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5
#define WHITE_BRUSH 0
#define GW_CHILD 5
#define DT_CENTER 0x00000001
#define DT_VCENTER 0x00000004
#define DT_SINGLELINE 0x00000020
#define IDC_ARROW MAKEINTRESOURCEA(32512)

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT;

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG;

typedef struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASSA;

typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
} PAINTSTRUCT;

ATOM RegisterClassA(const WNDCLASSA* windowClass);
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL ShowWindow(HWND window, int show);
BOOL UpdateWindow(HWND window);
BOOL DestroyWindow(HWND window);
BOOL IsChild(HWND parent, HWND window);
HWND GetWindow(HWND window, UINT command);  // only GW_CHILD: the oldest live child, or null
BOOL GetClientRect(HWND window, RECT* rect);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);  // the whole client area, whatever the rect
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// The dots per inch of the screen a window is on: 96 on these backends, whose pixels are the design's.
UINT GetDpiForWindow(HWND window);
// A window's text: an EDIT pane's text or another window's title. An EDIT pane given W text is a Unicode pane:
// its selection (EM_GETSEL, EM_SETSEL) counts UTF-16 units, as the Windows API counts them for a Unicode
// control; given A text it holds EUC-CN bytes and counts bytes. Either may be read with GetWindowTextW.
BOOL SetWindowTextA(HWND window, LPCSTR text);
BOOL SetWindowTextW(HWND window, LPCWSTR text);
int GetWindowTextW(HWND window, LPWSTR buffer, int bufferMax);
int GetWindowTextLengthW(HWND window);
#define GWLP_HINSTANCE (-6)
LONG_PTR GetWindowLongPtrA(HWND window, int index);  // only GWLP_HINSTANCE: the instance it was created with
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
COLORREF SetTextColor(HDC dc, COLORREF color);
// Draws on a device context from BeginPaint; count -1 means up to the NUL. Formats: DT_CENTER, DT_VCENTER,
// DT_SINGLELINE (the text is drawn as one line). Gives non-zero when it drew.
int DrawTextA(HDC dc, LPCSTR text, int count, RECT* rect, UINT format);

// Resources: the program's own table, bound to its instance handle (see RegisterModule).
#define MF_STRING 0x0000
#define MF_BYCOMMAND 0x0000
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_POPUP 0x0010
#define MFT_RADIOCHECK 0x0200  // an item checked with a radio mark, as one of a group
#define MF_END 0x0080
#define MF_SEPARATOR 0x0800

#include "resourcetable.h"
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HGDIOBJ GetStockObject(int object);
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc, LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
HMENU GetMenu(HWND window);
// Only MF_BYCOMMAND; gives the item's earlier state (MF_CHECKED or MF_UNCHECKED), or -1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);

#endif  // GLOSSETS_WINDOWS_API

#endif
