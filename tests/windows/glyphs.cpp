// SPDX-License-Identifier: MIT
// glossets-glyphs: draws every mark of every reading style, each in the font the page takes for it on Windows
// (Segoe UI for readings, else DejaVu Sans; Microsoft JhengHei for Zhuyin's letters, else the panes' font),
// with ExtTextOutW into a memory bitmap, as the system draws it: without font fallback. Prints each character
// that the font lacks or that draws blank, then a count; exits 0 when every one drew.
#include <cstdio>
#include <string>
#include <vector>

#include "codepages/codepage.h"
#include "platform/windows/native.h"

namespace {

// Each mark has to be a single precomposed UTF-16 unit, because main draws and checks one wchar_t
// at a time.
const wchar_t PinyinMarks[] =
    L"āáǎàaēéěèeīíǐìiōóǒòoūúǔùuǖǘǚǜüĀÁǍÀAĒÉĚÈEĪÍǏÌIŌÓǑÒOŪÚǓÙUǕǗǙǛÜńňǹ0123456789";
const wchar_t ZhuyinTones[] = L"ˉˊˇˋ˙";
constexpr int Pixels = 28;
constexpr int Cell = 40;

int CALLBACK Found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Zero ends the enumeration: one match is enough.
  return 0;
}

bool Installed(HDC dc, const std::wstring& face) {
  LOGFONTW font{};
  font.lfCharSet = DEFAULT_CHARSET;
  // The structure starts zeroed, so copying at most LF_FACESIZE - 1 units leaves the terminator in
  // place.
  wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  bool found = false;
  EnumFontFamiliesExW(dc, &font, Found, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

std::string Utf8(const std::wstring& text) { return Utf16ToUtf8(std::u16string(text.begin(), text.end())); }

}  // namespace

int main() {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = Cell;
  // A negative height puts the top row first. At 32 bits a pixel the rows need no padding, so bits
  // can be read as 40 * 40 = 1,600 DWORDs in a row.
  info.bmiHeader.biHeight = -Cell;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dc || !bitmap || !bits) {
    std::puts("no memory bitmap");
    return 2;
  }
  SelectObject(dc, bitmap);
  std::wstring readings = Installed(dc, L"Segoe UI") ? L"Segoe UI" : L"DejaVu Sans";
  std::wstring letters = Installed(dc, L"Microsoft JhengHei") ? L"Microsoft JhengHei" : native::PaneFontName();
  std::wstring zhuyin;
  // ㄅ to ㄩ, 37 letters.
  for (wchar_t c = 0x3105; c <= 0x3129; c++) zhuyin += c;
  struct Style {
    std::wstring face, characters;
  } styles[] = {{readings, std::wstring(PinyinMarks) + ZhuyinTones}, {letters, zhuyin}};
  int drawn = 0, failed = 0;
  for (const Style& style : styles) {
    // An empty face name makes EnumFontFamiliesExW list every font, so Installed would say yes to
    // it; hence the separate test.
    if (style.face.empty() || !Installed(dc, style.face)) {
      std::printf("missing font: %s\n", Utf8(style.face).c_str());
      // Every character of a missing font counts as failed, so the exit status is 1 even though
      // nothing was drawn.
      failed += static_cast<int>(style.characters.size());
      continue;
    }
    LOGFONTW description{};
    // A negative height asks for a character height of 28 pixels rather than a cell height.
    description.lfHeight = -Pixels;
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfQuality = ANTIALIASED_QUALITY;
    wcsncpy(description.lfFaceName, style.face.c_str(), LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ before = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    for (wchar_t c : style.characters) {
      std::string shown = Utf8(std::wstring(1, c));
      WORD glyph = 0;
      // A character without a glyph comes back as 0xFFFF. Ink alone would not show this, since a
      // font may draw a box in its place.
      GetGlyphIndicesW(dc, &c, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
      RECT cell{0, 0, Cell, Cell};
      // Wipes the last character, whose ink would otherwise be counted again.
      FillRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      ExtTextOutW(dc, 4, 2, 0, nullptr, &c, 1, nullptr);
      // GDI may hold drawing calls back in a batch; they must be done before the bitmap's memory
      // is read directly.
      GdiFlush();
      int ink = 0;
      const auto* pixels = static_cast<const DWORD*>(bits);
      // White is 255 and the text black, so a pixel counts once it is more than about half
      // covered. Grey smoothing keeps the channels equal, and the low byte is enough.
      for (int i = 0; i < Cell * Cell; i++)
        if ((pixels[i] & 0xFF) < 128) ink++;
      if (glyph == 0xFFFF) {
        std::printf("not in %s: %s\n", Utf8(style.face).c_str(), shown.c_str());
        failed++;
      } else if (ink == 0) {
        std::printf("blank in %s: %s\n", Utf8(style.face).c_str(), shown.c_str());
        failed++;
      } else {
        drawn++;
      }
    }
    // A font must not be deleted while the device context still holds it.
    SelectObject(dc, before);
    DeleteObject(font);
  }
  std::printf("%d drawn, %d not drawn, readings in %s, Zhuyin's letters in %s\n", drawn, failed,
              Utf8(readings).c_str(), Utf8(letters).c_str());
  DeleteObject(bitmap);
  DeleteDC(dc);
  return failed == 0 ? 0 : 1;
}
