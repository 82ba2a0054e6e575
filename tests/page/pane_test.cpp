// SPDX-License-Identifier: MIT
// The page pane on the headless backend: what it paints and where, the word a click or Enter chooses, the
// pointer's word, keys, selection, copying, its menu, scrolling and its font.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codepages/codepage.h"
#include "page/pane.h"
#include "platform/headless/headless.h"

namespace {

// Drives the pane with headless input and judges it by its paint log, its query functions, the
// clipboard and the messages its parent gets. The fixture puts a 400 by 200 pane in a parent whose
// procedure keeps word messages in Heard, a global that SetUp empties. Show hands the pane a
// document and runs the queue, after which At can turn a word's number into a point to click. The
// tests run the queue again after a change before they read the paint log.
struct Told {
  UINT Message;
  int Word;
};
std::vector<Told> Heard;

// Both messages carry the word's number in wParam. They share one list, so a test can check how
// many came as well as which kind.
LRESULT CALLBACK Parent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == page::PaneWordChosen || message == page::PaneLookUp) Heard.push_back({message, static_cast<int>(wParam)});
  return DefWindowProcA(window, message, wParam, lParam);
}

constexpr COLORREF Red = RGB(0xC0, 0, 0), Blue = RGB(0, 0, 0xC0);

// A paragraph of words, each with its reading in two colours.
page::Paragraph Words(const std::vector<std::pair<std::string, std::string>>& words, int* number) {
  page::Paragraph paragraph;
  for (const auto& [text, reading] : words) {
    page::Run run;
    run.Text = Utf8ToUtf16(text);
    run.Reading.Text = Utf8ToUtf16(reading);
    // Colours are pairs of a length and a colour: xuésheng becomes {1, Red}, {7, Blue} and is
    // painted as the two texts "x" and "uésheng". The reading must not be empty, since 0 - 1 would
    // wrap round to a huge length.
    run.Reading.Colours = {{1, Red}, {static_cast<uint32_t>(run.Reading.Text.size() - 1), Blue}};
    // The counter belongs to the caller, so numbers run on from one paragraph to the next: with
    // three words in each, the second paragraph starts at word 3.
    run.Word = (*number)++;
    run.Gap = 4;
    paragraph.Runs.push_back(std::move(run));
  }
  return paragraph;
}

class PagePane : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    Heard.clear();
    WNDCLASSA c{};
    c.lpfnWndProc = Parent;
    c.lpszClassName = "parent";
    RegisterClassA(&c);
    ASSERT_TRUE(page::RegisterPaneClass(nullptr));
    top_ = CreateWindowExA(0, "parent", "", WS_OVERLAPPEDWINDOW, 0, 0, 660, 440, nullptr, nullptr, nullptr, nullptr);
    // The sizes matter below: the scroll limit is worked out from the height of 200, and x = 390
    // lies near the right edge.
    pane_ = page::CreatePagePane(top_, 0, 10, 0, 400, 200, nullptr);
    ASSERT_NE(pane_, nullptr);
  }
  void TearDown() override { headless::Reset(); }

  void Show(int paragraphs) {
    page::Document document;
    int number = 0;
    for (int p = 0; p < paragraphs; p++)
      document.Paragraphs.push_back(Words({{"學生", "xuésheng"}, {"中國", "zhōngguó"}, {"人", "rén"}}, &number));
    page::ShowDocument(pane_, std::move(document));
    headless::RunUntilIdle();
  }
  // The middle of the first box of a word, in the pane's client coordinates.
  POINT At(int word) {
    const page::Layout* layout = page::LayoutOf(pane_);
    for (const page::Box& box : layout->Boxes)
      if (box.Word == word) {
        const page::Line& line = layout->Lines[box.Line];
        // Layout coordinates become client ones by adding the margin and, downwards, taking off
        // the scroll. Four pixels above the line's bottom falls on the characters, not on the
        // readings over them.
        return POINT{box.X + box.Width / 2 + page::PaneMargin,
                     line.Top + line.Height - 4 + page::PaneMargin - page::ScrollOf(pane_)};
      }
    // An unknown word gives a point outside the pane.
    return POINT{-1, -1};
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const headless::DrawEntry& entry : headless::PaintLog(pane_))
      if (entry.What == headless::DrawEntry::Kind::Text) texts.push_back(entry.Text);
    return texts;
  }
  // Finds the first text drawn that matches exactly. A reading in two colours is drawn in two
  // pieces and must be looked up by a piece.
  std::optional<headless::DrawEntry> Drawn(const std::string& text) {
    for (const headless::DrawEntry& entry : headless::PaintLog(pane_))
      if (entry.What == headless::DrawEntry::Kind::Text && entry.Text == text) return entry;
    return std::nullopt;
  }

  HWND top_ = nullptr, pane_ = nullptr;
};

TEST_F(PagePane, PaintsTheVisibleLinesCharactersAndReadingsInTheirFacesAndColours) {
  Show(1);
  std::optional<headless::DrawEntry> word = Drawn("學生");
  ASSERT_TRUE(word);
  EXPECT_EQ(word->Face, "WenQuanYi Micro Hei");
  std::optional<headless::DrawEntry> first = Drawn("x");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Face, "DejaVu Sans");  // the marks are drawn in a face that has them
  EXPECT_EQ(first->TextColor, Red);
  ASSERT_TRUE(Drawn("uésheng"));
  EXPECT_EQ(Drawn("uésheng")->TextColor, Blue);
  EXPECT_LT(Drawn("x")->Y, Drawn("學生")->Y);  // the reading over its word
  // A long document paints only what shows, and a page down paints the lines below.
  Show(2000);
  size_t shown = Texts().size();
  // A paragraph is drawn as nine texts, three words and two pieces for each reading, so painting
  // all 2000 would log about 18000.
  EXPECT_GT(shown, 6u);
  EXPECT_LT(shown, 200u);
  int before = page::ScrollOf(pane_);
  headless::ScrollBar(pane_, SB_PAGEDOWN);
  headless::RunUntilIdle();
  EXPECT_GT(page::ScrollOf(pane_), before);
  EXPECT_LT(Texts().size(), 200u);
}

TEST_F(PagePane, AClickOrEnterChoosesAWordAndThePointersWordIsTintedWithAHand) {
  Show(3);
  POINT second = At(1);
  headless::Click(pane_, second.x, second.y);
  headless::RunUntilIdle();
  ASSERT_EQ(Heard.size(), 1u);
  EXPECT_EQ(Heard[0].Message, page::PaneWordChosen);
  EXPECT_EQ(Heard[0].Word, 1);
  EXPECT_EQ(headless::Focus(), pane_);
  // The click also moves the keyboard's cursor to the word, and the arrow keys further down start
  // from there.
  EXPECT_EQ(page::CursorWord(pane_), 1);
  // A click beside the words chooses none.
  headless::Click(pane_, 390, second.y);
  EXPECT_EQ(Heard.size(), 1u);
  POINT third = At(2);
  headless::Move(pane_, third.x, third.y);
  headless::RunUntilIdle();
  EXPECT_EQ(page::PointerWord(pane_), 2);
  EXPECT_EQ(headless::Cursor(), LoadCursorA(nullptr, IDC_HAND));
  // The tint's own colour is left open: one fill that surrounds the pointer in something other
  // than the window colour is enough.
  bool tinted = false;
  for (const headless::DrawEntry& entry : headless::PaintLog(pane_))
    tinted |= entry.What == headless::DrawEntry::Kind::Fill && entry.FillColor != GetSysColor(COLOR_WINDOW) &&
              entry.Rect.left < third.x && entry.Rect.right > third.x && entry.Rect.top < third.y &&
              entry.Rect.bottom > third.y;
  EXPECT_TRUE(tinted);
  headless::Leave();
  headless::RunUntilIdle();
  EXPECT_EQ(page::PointerWord(pane_), -1);
  // Arrows move word by word, across lines too; Enter chooses the cursor's word.
  headless::PressKey(VK_RIGHT);
  headless::PressKey(VK_RIGHT);
  // The pointer has been over word 2, but the cursor stayed on word 1, so two steps right lead to
  // 3, the first word of the second paragraph.
  EXPECT_EQ(page::CursorWord(pane_), 3);
  headless::PressKey(VK_LEFT);
  EXPECT_EQ(page::CursorWord(pane_), 2);
  headless::PressKey(VK_DOWN);
  // Down keeps the column: word 2 ends the first paragraph and word 5, three further on, ends the
  // second.
  EXPECT_EQ(page::CursorWord(pane_), 5);
  headless::PressKey(VK_RETURN);
  ASSERT_EQ(Heard.size(), 2u);
  EXPECT_EQ(Heard[1].Word, 5);
}

TEST_F(PagePane, SelectsByShiftArrowsDragAndCtrlAAndCopiesTheCharactersWithOrWithoutReadings) {
  Show(2);
  // The click sets the fixed end of the selection as well as the focus. Shift with an arrow then
  // extends it by whole words.
  headless::Click(pane_, At(0).x, At(0).y);
  headless::PressKey(VK_RIGHT, true);
  EXPECT_EQ(Utf16ToUtf8(page::SelectedText(pane_)), "學生中國");
  headless::PressKey('C', false, true);
  EXPECT_EQ(headless::ClipboardUnicode(), "學生中國");
  page::SetCopyReadings(pane_, true);
  headless::PressKey('C', false, true);
  // Each word is followed by its reading in brackets. The choice is made when copying, so the same
  // selection gives both forms.
  EXPECT_EQ(headless::ClipboardUnicode(), "學生[xuésheng]中國[zhōngguó]");
  page::SetCopyReadings(pane_, false);
  // A drag from the middle of 學生 to the middle of 人 selects the characters between.
  const page::Layout* layout = page::LayoutOf(pane_);
  const page::Box& first = layout->Boxes[0];
  POINT end = At(2);
  // Both ends go to the nearest edge between characters: 14 pixels into 學生 is closest to the edge
  // after 學, and just past the middle of 人 is closest to its end.
  headless::Drag(pane_, first.TextX + page::PaneMargin + 14, At(0).y, end.x + 3, end.y);
  EXPECT_EQ(Utf16ToUtf8(page::SelectedText(pane_)), "生中國人");
  EXPECT_TRUE(Heard.empty() || Heard.back().Message == page::PaneWordChosen);
  headless::PressKey('A', false, true);
  // Paragraphs are joined by CR LF, with none after the last.
  EXPECT_EQ(Utf16ToUtf8(page::SelectedText(pane_)), "學生中國人\r\n學生中國人");
}

TEST_F(PagePane, ItsMenuCopiesAndLooksUpTheWordUnderThePointer) {
  Show(1);
  POINT word = At(1);
  // The choice has to be scripted before the click, because the menu is opened and answered while
  // the right click is being handled.
  headless::ScriptPopupMenu({page::PaneLookUpItem});
  headless::RightClick(pane_, word.x, word.y);
  headless::RunUntilIdle();
  // Nothing is selected yet, so Copy is grey. Look Up needs no selection, as it works on the word
  // under the pointer.
  EXPECT_EQ(headless::LastPopupMenu(), (std::vector<std::string>{"Copy=1 (grey)", "Look Up=2"}));
  ASSERT_EQ(Heard.size(), 1u);
  EXPECT_EQ(Heard[0].Message, page::PaneLookUp);
  EXPECT_EQ(Heard[0].Word, 1);
  SetFocus(pane_);
  headless::PressKey('A', false, true);
  headless::ScriptPopupMenu({page::PaneCopyItem});
  headless::RightClick(pane_, word.x, word.y);
  // The right click must leave the selection alone, or there would be nothing left to copy.
  EXPECT_EQ(headless::ClipboardUnicode(), "學生中國人");
}

TEST_F(PagePane, ScrollsByWheelAndKeysAndKeepsTheTopTextThroughAResizeAndANewFont) {
  Show(60);
  headless::Click(pane_, At(0).x, At(0).y);
  headless::Wheel(pane_, 50, 50, -WHEEL_DELTA);
  int notch = page::ScrollOf(pane_);
  EXPECT_GT(notch, 0);
  headless::PressKey(VK_NEXT);
  EXPECT_GT(page::ScrollOf(pane_), notch);
  headless::PressKey(VK_END);
  const page::Layout* layout = page::LayoutOf(pane_);
  // The furthest scroll shows the bottom margin at the pane's lower edge: the text's height, a
  // margin above and below, less the 200 that are visible.
  int most = layout->Height + 2 * page::PaneMargin - 200;
  EXPECT_EQ(page::ScrollOf(pane_), most);
  headless::PressKey(VK_HOME);
  EXPECT_EQ(page::ScrollOf(pane_), 0);
  for (int i = 0; i < 10; i++) headless::PressKey(VK_NEXT);
  // The scroll counts the top margin and the layout does not, so it is taken off first. The place
  // is kept as a text position, since the same pixel offset would mean other text after a new
  // layout.
  page::Position top = page::TopAt(*page::LayoutOf(pane_), page::ScrollOf(pane_) - page::PaneMargin);
  MoveWindow(pane_, 10, 0, 150, 200, TRUE);
  headless::RunUntilIdle();
  // The paragraph alone is compared, because the line at the top may start at another character
  // once the text wraps differently.
  EXPECT_EQ(page::TopAt(*page::LayoutOf(pane_), page::ScrollOf(pane_) - page::PaneMargin).Paragraph, top.Paragraph);
  // A larger font (the backend's zoom sends WM_SETFONT) scales the text at once and keeps the place.
  int height = page::BaseFontHeight(pane_);
  headless::PressKey(VK_OEM_PLUS, false, true);
  headless::RunUntilIdle();
  EXPECT_GT(page::BaseFontHeight(pane_), height);
  EXPECT_EQ(page::TopAt(*page::LayoutOf(pane_), page::ScrollOf(pane_) - page::PaneMargin).Paragraph, top.Paragraph);
  // Characters are drawn at 140 percent of the base height in whole pixels: a base of 16 gives
  // 2240 / 100 = 22.
  EXPECT_EQ(Drawn("學生")->PixelHeight, page::BaseFontHeight(pane_) * 140 / 100);
}

}  // namespace
