// SPDX-License-Identifier: MIT
// Every mark of every reading style drawn, on Qt's offscreen platform: each character in the font the page
// asks for it (the readings' DejaVu Sans, the characters' WenQuanYi Micro Hei for the Zhuyin letters),
// through CreateFontIndirectW and ExtTextOutW, leaves ink, and the font itself has an outline for it (a font
// with the code point but an empty glyph gets no fallback, in Qt or from ExtTextOutW on Windows).
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <QWidget>
#include <cstring>
#include <string>
#include <vector>

#include "codepages/codepage.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/widgets.h"
#include "platform/win32.h"

namespace {

// Pinyin's vowels with the four tone marks and without, small and capital, and the digits of tone numbers.
const char16_t PinyinMarks[] =
    u"āáǎàaēéěèeīíǐìiōóǒòoūúǔùuǖǘǚǜüĀÁǍÀAĒÉĚÈEĪÍǏÌIŌÓǑÒOŪÚǓÙUǕǗǙǛÜńňǹ0123456789";
// Zhuyin's tone marks, drawn in the readings' font.
const char16_t ZhuyinTones[] = u"ˉˊˇˋ˙";

struct Style {
  const char16_t* face;
  std::u16string characters;
};

std::u16string ZhuyinLetters() {
  std::u16string letters;
  for (char16_t c = 0x3105; c <= 0x3129; c++) letters += c;
  return letters;
}

constexpr int Cell = 40;    // each character in a cell of its own
constexpr int Columns = 20;
constexpr int Pixels = 28;  // the font's characters' height

std::u16string Drawn;
HFONT DrawnFont = nullptr;

LRESULT CALLBACK Sheet(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT all{0, 0, Columns * Cell, 10 * Cell};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &all, white);
  DeleteObject(white);
  HGDIOBJ before = SelectObject(dc, DrawnFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  for (size_t i = 0; i < Drawn.size(); i++)
    ExtTextOutW(dc, static_cast<int>(i % Columns) * Cell + 4, static_cast<int>(i / Columns) * Cell + 2, 0, nullptr,
                &Drawn[i], 1, nullptr);
  SelectObject(dc, before);
  EndPaint(window, &paint);
  return 0;
}

bool Inked(const QImage& image, int index) {
  QRect cell((index % Columns) * Cell, (index / Columns) * Cell, Cell, Cell);
  for (int y = cell.top(); y <= cell.bottom(); y++)
    for (int x = cell.left(); x <= cell.right(); x++)
      if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}

TEST(Glyphs, EveryMarkOfEveryReadingStyleDrawsInItsFont) {
  desktop::Reset();
  WNDCLASSA c{};
  c.lpfnWndProc = Sheet;
  c.lpszClassName = "sheet";
  RegisterClassA(&c);
  HWND top = CreateWindowExA(0, "sheet", "", WS_OVERLAPPEDWINDOW, 0, 0, Columns * Cell + 40, 10 * Cell + 40,
                             nullptr, nullptr, nullptr, nullptr);
  ShowWindow(top, SW_SHOWNORMAL);
  HWND sheet = CreateWindowExA(0, "sheet", "", WS_CHILD | WS_VISIBLE, 0, 0, Columns * Cell, 10 * Cell, top, nullptr,
                               nullptr, nullptr);
  const Style styles[] = {
      {u"DejaVu Sans", std::u16string(PinyinMarks) + ZhuyinTones},
      {u"WenQuanYi Micro Hei", ZhuyinLetters()},
  };
  for (const Style& style : styles) {
    LOGFONTW font{};
    font.lfHeight = -Pixels;
    font.lfWeight = FW_NORMAL;
    std::memcpy(font.lfFaceName, style.face, (std::char_traits<char16_t>::length(style.face) + 1) * sizeof(char16_t));
    DrawnFont = CreateFontIndirectW(&font);
    Drawn = style.characters;
    QFont qt(QString::fromUtf16(style.face));
    qt.setPixelSize(Pixels);
    // The font asked for is there: a stand-in chosen by the system would prove nothing.
    ASSERT_EQ(QFontInfo(qt).family(), QString::fromUtf16(style.face)) << "install fonts-dejavu-core and fonts-wqy-microhei";
    QRawFont raw = QRawFont::fromFont(qt);
    InvalidateRect(sheet, nullptr, TRUE);
    desktop::RunUntilIdle();
    QImage image = desktop::WidgetOf(sheet)->grab().toImage();
    for (size_t i = 0; i < Drawn.size(); i++) {
      std::string shown = Utf16ToUtf8(std::u16string(1, Drawn[i]));
      EXPECT_TRUE(Inked(image, static_cast<int>(i))) << shown << " draws blank in " << Utf16ToUtf8(style.face);
      QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(Drawn[i])));
      ASSERT_EQ(glyphs.size(), 1);
      EXPECT_TRUE(raw.supportsCharacter(QChar(Drawn[i]))) << shown << " is not in " << Utf16ToUtf8(style.face);
      EXPECT_FALSE(raw.pathForGlyph(glyphs[0]).isEmpty()) << shown << " has an empty outline in " << Utf16ToUtf8(style.face);
    }
    DeleteObject(DrawnFont);
  }
  desktop::Reset();
}

}  // namespace
