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
typedef struct HFONT__* HFONT;
typedef HICON HCURSOR;
typedef int INT;
typedef int16_t SHORT;
typedef uintptr_t UINT_PTR;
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
// The same box for text of any script (a file's path as it is).
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// Clipboard.
#define CF_TEXT 1
// The clipboard's text as UTF-16, whole and as copied.
#define CF_UNICODETEXT 13
BOOL OpenClipboard(HWND owner);
HANDLE GetClipboardData(UINT format);
// Between OpenClipboard and CloseClipboard, after EmptyClipboard: the block (CF_UNICODETEXT, NUL-terminated
// UTF-16) becomes the clipboard's, owned by the window that opened it; the system frees it.
HANDLE SetClipboardData(UINT format, HANDLE data);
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
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SETCURSOR 0x0020
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_CONTEXTMENU 0x007B
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MOUSEWHEEL 0x020A
#define WM_CAPTURECHANGED 0x0215
#define WM_MOUSELEAVE 0x02A3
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
#define CS_DBLCLKS 0x0008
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
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_HAND MAKEINTRESOURCEA(32649)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)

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
// The rectangle (null: the whole client area) is painted again when the queue is next empty; the paint's
// rcPaint holds what was invalidated since the last paint.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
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

// Input: mouse positions in lParam are client coordinates (x in the low word, y in the high word, both signed);
// WM_MOUSEWHEEL's and WM_CONTEXTMENU's are the screen's (WM_CONTEXTMENU's -1, -1 when the keyboard asked).
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define WHEEL_DELTA 120
#define GET_WHEEL_DELTA_WPARAM(w) ((SHORT)HIWORD(w))
#define HTCLIENT 1
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_DELETE 0x2E
#define VK_APPS 0x5D
#define VK_F1 0x70
#define VK_F10 0x79
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_OEM_PLUS 0xBB
#define VK_OEM_MINUS 0xBD
// The state of a key as of the message being handled: the high bit set while it is down.
SHORT GetKeyState(int key);
// The window that gets the keyboard's messages; SetFocus sends WM_KILLFOCUS to the one that had it and
// WM_SETFOCUS to the new one, and gives the one that had it.
HWND SetFocus(HWND window);
HWND GetFocus(void);
// The program's top-level window that the reader works in, or null while another program's window is in front.
HWND GetActiveWindow(void);
// The window gets the mouse's messages while a button is held, wherever the pointer goes.
HWND SetCapture(HWND window);
BOOL ReleaseCapture(void);
HWND GetCapture(void);
#define TME_LEAVE 0x00000002
typedef struct tagTRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
} TRACKMOUSEEVENT;
// TME_LEAVE: the window gets WM_MOUSELEAVE once when the pointer leaves it.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
// The pointer's shape while over the window, usually set again at each WM_SETCURSOR; gives the earlier one.
HCURSOR SetCursor(HCURSOR cursor);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);

// Scroll bars (only the window's own vertical one, SB_VERT, of a window made with WS_VSCROLL).
#define SB_VERT 1
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8
#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)
typedef struct tagSCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
} SCROLLINFO;
typedef SCROLLINFO* LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;
// The bar's range, page and position; the position is kept within nMin .. nMax - nPage + 1. Gives the position.
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);

// Drawing: fonts, brushes and text on a device context from BeginPaint (or GetDC for measuring).
#define LF_FACESIZE 32
#define FW_NORMAL 400
#define FW_BOLD 700
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define CLEARTYPE_QUALITY 5
#define DEFAULT_PITCH 0
typedef struct tagLOGFONTW {
  LONG lfHeight;  // negative: the characters' height in pixels; positive: the cell's
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW;
typedef struct tagTEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICW;
typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE;
#define TRANSPARENT 1
#define OPAQUE 2
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
HFONT CreateFontIndirectW(const LOGFONTW* font);
// A font's LOGFONTW (bytes: its size); gives the bytes written, 0 for no font.
int GetObjectW(HGDIOBJ object, int bytes, LPVOID buffer);
HBRUSH CreateSolidBrush(COLORREF color);
// Gives the object of the same kind that the context held, to be selected back before it is deleted.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
int SetBkMode(HDC dc, int mode);
COLORREF SetBkColor(HDC dc, COLORREF color);
// Draws `count` units at x, y (the top left of the text's cell) in the selected font and text colour, over the
// background colour when the mode is OPAQUE or ETO_OPAQUE fills `rect`; no font fallback: a character the
// font lacks draws as the font's missing glyph.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// A context for measuring outside a paint; released with ReleaseDC.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// The system's colours: the window's background and text, the selection's, and grey text.
#define COLOR_WINDOW 5
#define COLOR_WINDOWTEXT 8
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_GRAYTEXT 17
DWORD GetSysColor(int index);

// Popup menus: built, run where the pointer is, and destroyed by the program. TrackPopupMenu with
// TPM_RETURNCMD gives the chosen item's id (0 for none) instead of posting WM_COMMAND to the owner.
#define TPM_LEFTALIGN 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_NONOTIFY 0x0080
#define TPM_RETURNCMD 0x0100
HMENU CreatePopupMenu(void);
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);
BOOL DestroyMenu(HMENU menu);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// Resources: the program's own table, bound to its instance handle (see RegisterModule).
#define MF_STRING 0x0000
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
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
// Only MF_BYCOMMAND, MF_ENABLED or MF_GRAYED; gives the earlier state (MF_ENABLED or MF_GRAYED), or -1.
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);

// --- The Save dialog (comdlg32): the system's own on Windows, a file dialog of the toolkit on the desktop, a
// scripted answer headless. Only GetSaveFileNameW; the fields as the system has them, hooks and templates unused.
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000
#define OFN_DONTADDTORECENT 0x02000000
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_BUFFERTOOSMALL 0x3003
typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef struct tagOFNW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpstrFilter;  // pairs of a name and its patterns ("*.txt;*.text"), each NUL-ended, then a NUL
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1 for the first pair; set to the one chosen
  LPWSTR lpstrFile;    // the name shown first (or empty), and the name chosen, NUL-ended, within nMaxFile units
  DWORD nMaxFile;
  LPWSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;     // where the chosen name's file part starts in lpstrFile
  WORD nFileExtension;  // where its extension starts, after the dot (0 for none)
  LPCWSTR lpstrDefExt;  // added, after a dot, to a name chosen without an extension
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
} OPENFILENAMEW;
typedef OPENFILENAMEW* LPOPENFILENAMEW;
// TRUE with the chosen file's full path in lpstrFile; FALSE when the reader cancelled (CommDlgExtendedError gives
// 0) or the call failed (it gives why: FNERR_BUFFERTOOSMALL, the units needed in lpstrFile's first unit).
BOOL GetSaveFileNameW(LPOPENFILENAMEW request);
DWORD CommDlgExtendedError(void);

#endif  // GLOSSETS_WINDOWS_API

#endif
