// SPDX-License-Identifier: MIT
// Page layout: paragraphs of runs of text, each with an optional reading above it, wrapped into lines of boxes
// for a width over a measure of text; hit-testing, the place of a character, and the line to keep at the top.
#ifndef GLOSSETS_PAGE_LAYOUT_H
#define GLOSSETS_PAGE_LAYOUT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../platform/win32.h"

namespace page {

// What a run's text is, which gives its size and weight.
enum class Role : uint8_t { Characters, Reading, Headword, Sense, Note };
constexpr int RoleCount = 5;
// The face a piece of text is drawn in: Chinese characters and bopomofo in the CJK face, everything else (the
// readings' marks among it) in the Latin face, since the text calls do no font fallback.
enum class Face : uint8_t { Cjk, Latin };
Face FaceOf(char16_t unit);
// A sign that no line starts with ("。", ",").
bool StartsNoLine(char16_t unit);
struct Font {
  Role Of;
  Face In;
};

// The next Length units of a text in a colour of their own.
struct Colouring {
  uint32_t Length;
  COLORREF Colour;
};
// A text over a run: its reading, or a second reading under the first.
struct Ruby {
  std::u16string Text;
  COLORREF Colour = 0;
  std::vector<Colouring> Colours;  // by parts (a syllable each), else all in Colour
  Role Of = Role::Reading;
};
struct Run {
  std::u16string Text;  // CR is not drawn; LF ends a line; a tab goes on to the next tab stop
  Role Of = Role::Characters;
  COLORREF Colour = 0;
  std::vector<Colouring> Colours;
  Ruby Reading, Second;  // both drawn over the text, the second under the first, centred on the run
  int Word = -1;         // the word's number for hit-testing, -1 for none; a word is placed whole
  bool BreakBefore = true;  // a line may break before the run
  int Gap = 0;              // pixels before the run, none at a line's start
};
struct Paragraph {
  std::vector<Run> Runs;
  int Indent = 0;       // where its wrapped lines start, in pixels,
  int HangAtRun = -1;   // or, when this run starts on the first line, where it starts
  int SpaceAfter = 0;   // pixels below its last line
};
struct Document {
  std::vector<Paragraph> Paragraphs;
};

struct Metric {
  int Height, Ascent;
};
// Measures text as the pane draws it.
class Measure {
 public:
  virtual ~Measure() = default;
  virtual int Width(Font font, std::u16string_view text) = 0;
  virtual Metric MetricOf(Font font) = 0;
};

// A character of the document: its paragraph, run and unit in the run's text.
struct Position {
  uint32_t Paragraph = 0, Run = 0, Offset = 0;
  auto operator<=>(const Position&) const = default;
};
// A piece of one run's text on one line, in one face. The boxes of a run with a reading share its width,
// the text centred in it; the first of them carries the readings.
struct Box {
  int X, Width;          // the box, for hit-testing and the pointer's tint
  int TextX;             // where its text is drawn
  uint32_t Paragraph, Run, From, Length;
  uint32_t Line;
  int Word;
  Face In;
  bool Readings;         // draws the run's readings, centred at RubyX
  int RubyX, RubyWidth, SecondX;
};
struct Line {
  int Top, Height;
  int Baseline;              // of the text
  int RubyBaseline, SecondBaseline;  // of the readings, where the line has them
  uint32_t FirstBox, BoxCount, Paragraph;
  Position Start;  // its first character
};
struct Layout {
  std::vector<Line> Lines;
  std::vector<Box> Boxes;
  int Width = 0, Height = 0;
};

// The document laid out in lines no wider than width (a word wider alone goes whole on a line of its own, and
// one without a reading is broken where it reaches the edge). The document's gaps, indents and spaces are
// scaled by spacing, in percent, so that they grow with the text.
Layout LayOut(const Document& document, Measure& measure, int width, int spacing = 100);

// What stands at a point: the box (-1 for none on the line), its word, and the character nearest the point.
struct Hit {
  int Box = -1;
  int Word = -1;
  Position At;
};
Hit HitTest(const Layout& layout, const Document& document, Measure& measure, int x, int y);
// Where a character is drawn: its left edge and its line's top and bottom. A position past every box gives the
// end of the last one.
RECT PlaceOf(const Layout& layout, const Document& document, Measure& measure, Position at);
// The first character of the first line that shows at a scroll position, and the scroll position that puts the
// line of a character at the top (so that a new width keeps the same text at the top).
Position TopAt(const Layout& layout, int scroll);
int ScrollFor(const Layout& layout, Position at);
// The line of the box that holds a character, or the last line before it.
size_t LineOf(const Layout& layout, Position at);

}  // namespace page

#endif
