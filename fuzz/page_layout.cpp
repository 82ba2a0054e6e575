// SPDX-License-Identifier: MIT
// Fuzz target: a document of random runs (any UTF-16 units, tabs, CR LF, readings, gaps, indents, hanging runs
// past the paragraph's end, colours by parts that do not add up) laid out at a random width over a fixed
// measure, then hit-tested and placed at random points. Every box lies within its run's text and its line;
// lines go down the page; nothing hangs or overruns.
#include <fuzzer/FuzzedDataProvider.h>

#include "harness.h"
#include "page/layout.h"

namespace {

// A character as wide as the font is high, half that for other text, as the headless backend measures.
class FixedMeasure : public page::Measure {
 public:
  int Width(page::Font font, std::u16string_view text) override {
    int width = 0, height = Height(font);
    for (char16_t unit : text) width += unit >= 0x2E80 ? height : (height + 1) / 2;
    return width;
  }
  page::Metric MetricOf(page::Font font) override { return {Height(font) + Height(font) / 4, Height(font)}; }

 private:
  static int Height(page::Font font) { return 10 + 3 * static_cast<int>(font.Of); }
};

std::u16string Units(FuzzedDataProvider* input, size_t most) {
  std::u16string text;
  size_t length = input->ConsumeIntegralInRange<size_t>(0, most);
  for (size_t i = 0; i < length && input->remaining_bytes() > 0; i++) {
    switch (input->ConsumeIntegralInRange<int>(0, 5)) {
      case 0: text += u'\t'; break;
      case 1: text += u"\r\n"; break;
      case 2: text += static_cast<char16_t>(u'a' + input->ConsumeIntegralInRange<int>(0, 25)); break;
      case 3: text += static_cast<char16_t>(0x4E00 + input->ConsumeIntegralInRange<int>(0, 0x5000)); break;
      case 4: text += u"。，"[input->ConsumeIntegralInRange<int>(0, 1)]; break;
      default: text += input->ConsumeIntegral<char16_t>(); break;
    }
  }
  return text;
}

page::Role RoleOf(FuzzedDataProvider* input) {
  return static_cast<page::Role>(input->ConsumeIntegralInRange<int>(0, page::RoleCount - 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  page::Document document;
  size_t paragraphs = input.ConsumeIntegralInRange<size_t>(0, 8);
  for (size_t p = 0; p < paragraphs && input.remaining_bytes() > 0; p++) {
    page::Paragraph paragraph;
    paragraph.Indent = input.ConsumeIntegralInRange<int>(0, 400);
    paragraph.HangAtRun = input.ConsumeIntegralInRange<int>(-2, 12);
    paragraph.SpaceAfter = input.ConsumeIntegralInRange<int>(0, 40);
    size_t runs = input.ConsumeIntegralInRange<size_t>(0, 12);
    for (size_t r = 0; r < runs && input.remaining_bytes() > 0; r++) {
      page::Run run;
      run.Text = Units(&input, 40);
      run.Of = RoleOf(&input);
      if (input.ConsumeBool()) {
        run.Reading.Text = Units(&input, 20);
        // Colours by parts whose lengths need not add up to the reading's.
        for (int c = input.ConsumeIntegralInRange<int>(0, 3); c > 0; c--)
          run.Reading.Colours.push_back({input.ConsumeIntegralInRange<uint32_t>(0, 30), 0x123456});
      }
      if (input.ConsumeBool()) run.Second.Text = Units(&input, 20);
      run.Word = input.ConsumeIntegralInRange<int>(-1, 20);
      run.BreakBefore = input.ConsumeBool();
      run.Gap = input.ConsumeIntegralInRange<int>(0, 30);
      paragraph.Runs.push_back(std::move(run));
    }
    document.Paragraphs.push_back(std::move(paragraph));
  }
  int width = input.ConsumeIntegralInRange<int>(-10, 2000);
  int spacing = input.ConsumeIntegralInRange<int>(0, 400);
  FixedMeasure measure;
  page::Layout layout = page::LayOut(document, measure, width, spacing);
  int top = -1;
  for (const page::Line& line : layout.Lines) {
    fuzz::Require(line.Top >= top, "lines go down the page");
    top = line.Top;
    fuzz::Require(line.FirstBox + static_cast<uint64_t>(line.BoxCount) <= layout.Boxes.size(),
                  "a line's boxes are boxes of the layout");
  }
  for (const page::Box& box : layout.Boxes) {
    fuzz::Require(box.Paragraph < document.Paragraphs.size(), "a box is of a paragraph");
    const page::Paragraph& paragraph = document.Paragraphs[box.Paragraph];
    fuzz::Require(box.Run < paragraph.Runs.size(), "a box is of a run");
    fuzz::Require(box.From + static_cast<uint64_t>(box.Length) <= paragraph.Runs[box.Run].Text.size(),
                  "a box lies within its run's text");
    fuzz::Require(box.Line < layout.Lines.size(), "a box is on a line");
  }
  for (int probe = 0; probe < 8 && input.remaining_bytes() > 0; probe++) {
    int x = input.ConsumeIntegralInRange<int>(-100, 3000), y = input.ConsumeIntegralInRange<int>(-100, 20000);
    page::Hit hit = page::HitTest(layout, document, measure, x, y);
    fuzz::Require(hit.Box < static_cast<int>(layout.Boxes.size()), "a hit is a box or none");
    page::Position at{input.ConsumeIntegral<uint32_t>() % 16, input.ConsumeIntegral<uint32_t>() % 16,
                      input.ConsumeIntegral<uint32_t>() % 64};
    page::PlaceOf(layout, document, measure, at);
    page::LineOf(layout, at);
    page::ScrollFor(layout, page::TopAt(layout, y));
  }
  return 0;
}
