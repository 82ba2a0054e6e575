// SPDX-License-Identifier: MIT
// Drawing: fonts, brushes and device contexts, the paint of a window and its text, handed to the backend.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "codepages/codepage.h"
#include "inside.h"

namespace {

struct ObjectRecord {
  bool IsFont = false;
  LOGFONTW Font{};
  COLORREF Color = 0;  // a brush's
  bool Shared = false;  // made by the layer, kept until reset
};

// GDI objects and device contexts are numbered apart from windows (multiples of four from 0x100) and
// menus (odd): from 0x40000, in steps of four.
std::map<uintptr_t, ObjectRecord> Objects;
std::map<uintptr_t, layer::DcRecord> Dcs;
uintptr_t NextObject = 0x40000;
constexpr uintptr_t StockWhiteBrush = 0x10;  // GetStockObject(WHITE_BRUSH)
// The font a device context starts with: the panes' size at zoom step 0, the backend's own face.
constexpr LONG DefaultFontHeight = -13;

// The system's colour brushes: (HBRUSH)(COLOR_WINDOW + 1) and the like, as a class's background takes them.
constexpr uintptr_t LastSystemColorBrush = 31;

uintptr_t Key(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

const LOGFONTW& DefaultFont() {
  static const LOGFONTW font = [] {
    LOGFONTW f{};
    f.lfHeight = DefaultFontHeight;
    f.lfWeight = FW_NORMAL;
    return f;
  }();
  return font;
}

}  // namespace

namespace layer {

bool BrushColor(HBRUSH brush, COLORREF* color) {
  uintptr_t key = Key(brush);
  if (key == StockWhiteBrush) {
    *color = RGB(255, 255, 255);
    return true;
  }
  if (key >= 1 && key <= LastSystemColorBrush) {
    *color = GetSysColor(static_cast<int>(key - 1));
    return true;
  }
  auto found = Objects.find(key);
  if (found == Objects.end() || found->second.IsFont) return false;
  *color = found->second.Color;
  return true;
}

}  // namespace layer

namespace {

HGDIOBJ NewObject(ObjectRecord record) {
  uintptr_t key = NextObject;
  NextObject += 4;
  Objects.emplace(key, record);
  return reinterpret_cast<HGDIOBJ>(key);
}

HDC NewDc(HWND window, bool painting) {
  uintptr_t key = NextObject;
  NextObject += 4;
  layer::DcRecord& dc = Dcs[key];
  dc.Handle = reinterpret_cast<HDC>(key);
  dc.Window = window;
  dc.Painting = painting;
  return dc.Handle;
}

// A count of -1 takes the text to its NUL, as the real calls do for DrawTextA (and the program for the rest).
std::u16string_view Units(LPCWSTR text, int count) {
  if (!text || count == 0) return {};
  if (count < 0) return std::u16string_view(text);
  return std::u16string_view(text, static_cast<size_t>(count));
}

}  // namespace

namespace layer {

DcRecord* FindDc(HDC dc) {
  auto found = Dcs.find(Key(dc));
  return found == Dcs.end() ? nullptr : &found->second;
}

const LOGFONTW& FontOf(HFONT font) {
  auto found = Objects.find(Key(font));
  return found != Objects.end() && found->second.IsFont ? found->second.Font : DefaultFont();
}

HFONT SharedFont(const LOGFONTW& font) {
  for (const auto& [key, object] : Objects)
    if (object.Shared && object.IsFont && memcmp(&object.Font, &font, sizeof font) == 0)
      return reinterpret_cast<HFONT>(key);
  ObjectRecord record;
  record.IsFont = true;
  record.Font = font;
  record.Shared = true;
  return static_cast<HFONT>(NewObject(record));
}

int PixelHeight(const LOGFONTW& font) {
  if (font.lfHeight < 0) return -font.lfHeight;
  if (font.lfHeight == 0) return -DefaultFontHeight;
  // A cell of h pixels holds characters of about four fifths of it, as the fixed metrics of the backends have.
  return std::max<LONG>(1, (font.lfHeight * 4 + 2) / 5);
}

std::string FaceOf(const LOGFONTW& font) {
  size_t length = 0;
  while (length < LF_FACESIZE && font.lfFaceName[length]) length++;
  return Utf16ToUtf8(std::u16string_view(font.lfFaceName, length));
}

size_t LiveObjectCount() {
  return static_cast<size_t>(std::count_if(Objects.begin(), Objects.end(), [](const auto& o) { return !o.second.Shared; }));
}

void ResetDrawing() {
  Objects.clear();
  Dcs.clear();
}

}  // namespace layer

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (!font) return nullptr;
  ObjectRecord record;
  record.IsFont = true;
  record.Font = *font;
  record.Font.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(NewObject(record));
}

int GetObjectW(HGDIOBJ object, int bytes, LPVOID buffer) {
  auto found = Objects.find(Key(object));
  if (found == Objects.end() || !found->second.IsFont) return 0;
  if (!buffer) return sizeof(LOGFONTW);
  size_t copied = std::min<size_t>(bytes > 0 ? static_cast<size_t>(bytes) : 0, sizeof(LOGFONTW));
  memcpy(buffer, &found->second.Font, copied);
  return static_cast<int>(copied);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  ObjectRecord record;
  record.Color = color & 0xFFFFFF;
  return static_cast<HBRUSH>(NewObject(record));
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  layer::DcRecord* context = layer::FindDc(dc);
  if (!context) return nullptr;
  auto found = Objects.find(Key(object));
  if (found != Objects.end() && found->second.IsFont) {
    HFONT before = context->Font ? context->Font : layer::SharedFont(DefaultFont());
    context->Font = static_cast<HFONT>(object);
    return before;
  }
  COLORREF color = 0;
  if (layer::BrushColor(static_cast<HBRUSH>(object), &color)) {
    HBRUSH before = context->Brush ? context->Brush : reinterpret_cast<HBRUSH>(StockWhiteBrush);
    context->Brush = static_cast<HBRUSH>(object);
    return before;
  }
  return nullptr;
}

// The layer's own fonts (the zoom's), like the system's stock objects, stay when deleted.
BOOL DeleteObject(HGDIOBJ object) {
  auto found = Objects.find(Key(object));
  if (found == Objects.end()) return Key(object) == StockWhiteBrush;
  if (!found->second.Shared) Objects.erase(found);
  return TRUE;
}

int SetBkMode(HDC dc, int mode) {
  layer::DcRecord* context = layer::FindDc(dc);
  if (!context || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int before = context->BkMode;
  context->BkMode = mode;
  return before;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  layer::DcRecord* context = layer::FindDc(dc);
  if (!context) return 0xFFFFFFFF;  // CLR_INVALID
  COLORREF before = context->BkColor;
  context->BkColor = color & 0xFFFFFF;
  return before;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  layer::DcRecord* context = layer::FindDc(dc);
  if (!context) return 0xFFFFFFFF;  // CLR_INVALID
  COLORREF before = context->TextColor;
  context->TextColor = color & 0xFFFFFF;
  return before;
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT*) {
  layer::DcRecord* context = layer::FindDc(dc);
  if (!context || (count > 0 && !text)) return FALSE;
  if (!context->Window) return TRUE;  // the screen's context draws nowhere
  layer::WindowRecord* window = layer::Find(context->Window);
  if (!window) return FALSE;
  // The rectangle counts only with the options that use it.
  const RECT* used = rect && options & (ETO_OPAQUE | ETO_CLIPPED) ? rect : nullptr;
  if (context->Painting)
    layer::BackendTextOut(*window, *context, x, y, options, used, Units(text, static_cast<int>(count)));
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size) {
  layer::DcRecord* context = layer::FindDc(dc);
  if (!context || !size || count < 0 || (count > 0 && !text)) return FALSE;
  *size = layer::BackendTextExtent(layer::FontOf(context->Font), Units(text, count));
  return TRUE;
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
  layer::DcRecord* context = layer::FindDc(dc);
  if (!context || !metrics) return FALSE;
  // What the description says; the backend measures the rest.
  const LOGFONTW& font = layer::FontOf(context->Font);
  *metrics = TEXTMETRICW{};
  metrics->tmWeight = font.lfWeight;
  metrics->tmItalic = font.lfItalic;
  metrics->tmUnderlined = font.lfUnderline;
  metrics->tmCharSet = font.lfCharSet;
  metrics->tmDefaultChar = u'?';
  metrics->tmBreakChar = u' ';
  metrics->tmLastChar = 0xFFFF;
  layer::BackendTextMetrics(font, metrics);
  return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  layer::DcRecord* context = layer::FindDc(dc);
  COLORREF color = 0;
  if (!context || !rect || !layer::BrushColor(brush, &color)) return 0;
  layer::WindowRecord* window = layer::Find(context->Window);
  if (!window) return 0;
  if (context->Painting && rect->right > rect->left && rect->bottom > rect->top)
    layer::BackendFillRect(*window, *context, *rect, color);
  return 1;
}

// A null window is the screen's context: it measures as a window's does.
HDC GetDC(HWND window) {
  if (window && !layer::Find(window)) return nullptr;
  return NewDc(window, false);
}

int ReleaseDC(HWND, HDC dc) {
  layer::DcRecord* context = layer::FindDc(dc);
  if (!context || context->Painting) return 0;
  Dcs.erase(Key(dc));
  return 1;
}

DWORD GetSysColor(int index) { return layer::BackendSysColor(index) & 0xFFFFFF; }

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w || !paint) return nullptr;
  // Painting validates the window: rcPaint is what was invalidated since, or the whole client area when the
  // paint came for another reason (UpdateWindow, an expose).
  RECT client{};
  GetClientRect(window, &client);
  RECT area = w->InvalidRect.right > w->InvalidRect.left ? w->InvalidRect : client;
  w->Invalid = false;
  w->InvalidRect = RECT{};
  w->Drawn.clear();
  layer::BackendBeginPaint(*w, &area);
  w->PaintRect = area;
  *paint = PAINTSTRUCT{NewDc(window, true), TRUE, area};
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  layer::DcRecord* context = layer::FindDc(paint->hdc);
  if (!context || !context->Painting) return FALSE;
  Dcs.erase(Key(paint->hdc));
  if (layer::WindowRecord* w = layer::Find(window)) layer::BackendEndPaint(*w);
  return TRUE;
}

int DrawTextA(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
  layer::DcRecord* context = layer::FindDc(dc);
  layer::WindowRecord* w = context ? layer::Find(context->Window) : nullptr;
  if (!w || !text || !rect) return 0;
  std::string drawn = count < 0 ? std::string(text) : std::string(text, strnlen(text, static_cast<size_t>(count)));
  if (!context->Painting) return 1;
  w->Drawn.push_back(drawn);
  layer::BackendDrawText(*w, *context, drawn, *rect, format);
  return 1;
}
