// SPDX-License-Identifier: MIT
// The page's layout over a fixed measure: wrapping, readings wider than their words, mixed scripts, long
// words, tabs, line ends, empty text; hit-testing, the place of a character and the line kept at the top.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepages/codepage.h"
#include "page/layout.h"

namespace {

using page::Face;
using page::Role;

// Latin units 10 pixels wide, CJK ones 20; readings at half of that; lines 20 high (readings 10).
class FixedMeasure : public page::Measure {
 public:
  // The width depends on the count of UTF-16 units alone, so expected places can be worked out by
  // hand: 學生 is 2 * 20 = 40 wide, and xuésheng as a reading is 8 * 5 = 40.
  int Width(page::Font font, std::u16string_view text) override {
    int unit = font.In == Face::Cjk ? 20 : 10;
    if (font.Of == Role::Reading) unit /= 2;
    return unit * static_cast<int>(text.size());
  }
  // Rows add up in a line's height: characters alone give 20, one reading row 30, two rows 40.
  page::Metric MetricOf(page::Font font) override {
    return font.Of == Role::Reading ? page::Metric{10, 8} : page::Metric{20, 16};
  }
};

// The default word of -1 marks a run that belongs to no word, the same value a hit test gives
// where it finds none.
page::Run Word(const std::string& text, const std::string& reading = "", int word = -1) {
  page::Run run;
  run.Text = Utf8ToUtf16(text);
  run.Reading.Text = Utf8ToUtf16(reading);
  run.Word = word;
  return run;
}

page::Document OneParagraph(std::vector<page::Run> runs) {
  page::Document document;
  document.Paragraphs.push_back(page::Paragraph{std::move(runs)});
  return document;
}

// Each line as "top+height:" then each box as "x=text" (its text's x), readings as "^x=reading".
std::string Shape(const page::Document& document, const page::Layout& layout) {
  std::string shape;
  for (const page::Line& line : layout.Lines) {
    shape += std::to_string(line.Top) + "+" + std::to_string(line.Height) + ":";
    // Boxes lie in one flat list, and a line names its span by first index and count. A line with
    // a count of 0, as an empty paragraph has, prints its place and height alone.
    for (uint32_t b = line.FirstBox; b < line.FirstBox + line.BoxCount; b++) {
      const page::Box& box = layout.Boxes[b];
      const page::Run& run = document.Paragraphs[box.Paragraph].Runs[box.Run];
      shape += " " + std::to_string(box.TextX) + "=" + Utf16ToUtf8(run.Text.substr(box.From, box.Length));
      // The whole reading is printed, whatever part of the run the box holds. A second reading is
      // not printed and shows through the line's height and the widths.
      if (box.Readings) shape += " ^" + std::to_string(box.RubyX) + "=" + Utf16ToUtf8(run.Reading.Text);
    }
    shape += "\n";
  }
  return shape;
}

TEST(PageLayout, WrapsRunsIntoLinesOfBoxes) {
  struct Case {
    const char* name;
    page::Document document;
    int width;
    std::string shape;
  };
  page::Run gapped = Word("學生", "", 1);
  // The first gapped word starts at 40 + 5 = 45. The next would start at 90 and end at 130, past
  // 100, so it wraps and its gap is dropped.
  gapped.Gap = 5;
  page::Run sign = Word("。");
  // The sign may not open a line. 中華 and 民國 alone would fit in 90, but with the sign they need
  // 100, so 民國 goes down with it.
  sign.BreakBefore = false;
  page::Run cantonese = Word("學生", "xuésheng");
  // Ten letters at 5 make the box 50 wide, so the 40 wide word and first reading both start at (50
  // - 40) / 2 = 5. The next box begins at 50, and its 15 wide reading at 50 + 2, the half pixel
  // dropped.
  cantonese.Second.Text = u"hok6saang1";
  // The 1 names the run that wrapped lines hang under. That run starts at 40, after "word", so
  // "three" starts at 40 on the second line too.
  page::Paragraph hanging{{Word("word"), Word("one two three four")}, 0, 1};
  page::Document hangs;
  hangs.Paragraphs.push_back(hanging);
  page::Document two;
  two.Paragraphs.push_back(page::Paragraph{{Word("ab")}, 0, -1, 4});
  two.Paragraphs.push_back(page::Paragraph{});
  two.Paragraphs.push_back(page::Paragraph{{Word("cd")}});
  // Tab stops here are 40 apart: "a" ends at 10 and goes on to 40, "b" ends at 50 and goes on to
  // 80. The long Latin word gets 40 / 10 = 4 letters to a line.
  const Case cases[] = {
      {"empty text", page::Document{}, 100, ""},
      {"a word with its reading over it", OneParagraph({Word("學生", "xuéshēng")}), 100, "0+30: 0=學生 ^0=xuéshēng\n"},
      {"a reading wider than its word centres the word", OneParagraph({Word("我", "wǒ"), Word("們", "menmen")}), 100,
       "0+30: 0=我 ^5=wǒ 25=們 ^20=menmen\n"},
      {"a second reading row under the first, as wide as the widest", OneParagraph({cantonese, Word("人", "rén")}),
       100, "0+40: 5=學生 ^5=xuésheng 50=人 ^52=rén\n"},
      {"words wrap at their boundaries", OneParagraph({Word("中華", "", 0), Word("民國", "", 1), Word("學生", "", 2)}),
       90, "0+20: 0=中華 40=民國\n20+20: 0=學生\n"},
      {"a gap between words, none at a line's start", OneParagraph({Word("中華", "", 0), gapped, gapped}), 100,
       "0+20: 0=中華 45=學生\n20+20: 0=學生\n"},
      {"a sign stays with the word before it", OneParagraph({Word("中華", "", 0), Word("民國", "", 1), sign}), 90,
       "0+20: 0=中華\n20+20: 0=民國 40=。\n"},
      {"Latin text wraps at its blanks, CJK between characters",
       OneParagraph({Word("ab cd 中文ef")}), 60, "0+20: 0=ab  30=cd \n20+20: 0=中 20=文 40=ef\n"},
      {"a long Latin word alone breaks where it reaches the edge", OneParagraph({Word("x abcdefghij")}), 40,
       "0+20: 0=x \n20+20: 0=abcd\n40+20: 0=efgh\n60+20: 0=ij\n"},
      {"tabs go on to the next stop", OneParagraph({Word("a\tb\tcdefg")}), 200, "0+20: 0=a 40=b 80=cdefg\n"},
      {"CR LF ends a line, CR not drawn", OneParagraph({Word("ab\r\ncd\r\n\r\ne")}), 200,
       "0+20: 0=ab\n20+20: 0=cd\n40+20:\n60+20: 0=e\n"},
      {"wrapped lines hang under a run", hangs, 140,
       "0+20: 0=word 40=one  80=two \n20+20: 40=three  100=four\n"},
      {"paragraphs, an empty one, space after", two, 100, "0+20: 0=ab\n24+20:\n44+20: 0=cd\n"},
  };
  FixedMeasure measure;
  for (const Case& c : cases) {
    page::Layout layout = page::LayOut(c.document, measure, c.width);
    EXPECT_EQ(Shape(c.document, layout), c.shape) << c.name;
  }
}

TEST(PageLayout, HitTestsWordsAndCharactersAndFindsTheirPlaces) {
  page::Document document = OneParagraph({Word("中華", "zhōnghuá", 0), Word("民國", "mínguó", 1), Word("ab cd", "", 2)});
  FixedMeasure measure;
  page::Layout layout = page::LayOut(document, measure, 90);
  // 中華 0-40 and 民國 40-80 on the first line (30 high with readings), "ab cd" on the next.
  struct Case {
    int x, y;
    int word;
    page::Position at;
  };
  // A point goes to the nearest edge between characters: in 中華, 25 is nearest to 20 and gives
  // offset 1, while 35 is nearest to 40 and gives 2. A point beside or below the text still yields
  // a position on the closest line, but the word is -1. The reading row counts as part of its
  // word, as y = 5 shows.
  const Case cases[] = {
      {5, 5, 0, {0, 0, 0}},     {25, 25, 0, {0, 0, 1}},  {35, 25, 0, {0, 0, 2}}, {45, 25, 1, {0, 1, 0}},
      {95, 25, -1, {0, 1, 2}},  {13, 35, 2, {0, 2, 1}},  {-5, 40, -1, {0, 2, 0}}, {33, 40, 2, {0, 2, 3}},
      {3, 500, -1, {0, 2, 0}},
  };
  for (const Case& c : cases) {
    page::Hit hit = page::HitTest(layout, document, measure, c.x, c.y);
    EXPECT_EQ(hit.Word, c.word) << c.x << "," << c.y;
    EXPECT_EQ(hit.At, c.at) << c.x << "," << c.y;
  }
  // The second run starts at 40 and one character adds 20. The rectangle covers the line's full
  // height, readings included.
  RECT place = page::PlaceOf(layout, document, measure, page::Position{0, 1, 1});
  EXPECT_EQ(place.left, 60);
  EXPECT_EQ(place.top, 0);
  EXPECT_EQ(place.bottom, 30);
  place = page::PlaceOf(layout, document, measure, page::Position{0, 2, 4});
  EXPECT_EQ(place.left, 40);
  EXPECT_EQ(place.top, 30);
}

TEST(PageLayout, KeepsTheWordAtTheTopInViewAfterANewWidth) {
  page::Document document;
  for (int p = 0; p < 50; p++) document.Paragraphs.push_back(page::Paragraph{{Word("中華民國的學生"), Word("用電腦")}});
  FixedMeasure measure;
  page::Layout wide = page::LayOut(document, measure, 400);
  page::Position top = page::TopAt(wide, wide.Lines[20].Top + 5);
  EXPECT_EQ(top, (page::Position{20, 0, 0}));
  page::Layout narrow = page::LayOut(document, measure, 70);
  // ScrollFor must undo TopAt: scrolling the new layout to its answer brings the same position
  // back to the top.
  int scroll = page::ScrollFor(narrow, top);
  EXPECT_EQ(page::TopAt(narrow, scroll), top);
  // In the narrow layout a line starts within a run: the line that holds a later character is found.
  page::Position inside{20, 1, 1};
  // At 70 wide three characters fit, so the third line of the paragraph holds 生用電. It starts at
  // offset 6 of the first run and runs on into the second, where 電 is offset 1.
  EXPECT_EQ(narrow.Lines[page::LineOf(narrow, inside)].Start, (page::Position{20, 0, 6}));
  // A layout with no lines must give the first position, not read a line that is not there.
  EXPECT_EQ(page::TopAt(page::Layout{}, 10), page::Position{});
}

}  // namespace
