// SPDX-License-Identifier: MIT
// Page layout: runs cut into pieces a line may break between, placed in lines, with readings centred over their
// words; the lookups over the laid-out lines that the pane's clicks and scrolling need.
#include "layout.h"

#include <algorithm>

namespace page {

namespace {

// Tab stops stand this many spaces of the run's font apart.
constexpr int TabSpaces = 4;

// The first range takes in the CJK signs and kana as well as the characters, and the range from
// 0xFF00 the full-width forms, so 。 and ， are cut and measured like characters. The last test
// matters only for whole code points: a single UTF-16 unit never reaches 0x20000.
bool Ideograph(char32_t c) {
  return (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}
// Signs that no line starts with, and signs that no line ends with.
bool Closing(char16_t c) {
  // Judged on one unit, so it holds for Latin signs as for Chinese ones. In Cut it takes away the
  // break before the sign, which ties the sign to the piece it follows.
  return std::u16string_view(u"、。，．：；？！」』）〕】〉》…・,.:;?!)]}").find(c) != std::u16string_view::npos;
}
bool Opening(char16_t c) { return std::u16string_view(u"「『（〔【〈《([{").find(c) != std::u16string_view::npos; }

bool HighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
// The units of the character at `at`: two for a surrogate pair, else one.
uint32_t CharUnits(std::u16string_view text, uint32_t at) {
  // A high surrogate that ends the text counts as one unit, so a caller that steps by this number
  // never passes the text's end.
  return at + 1 < text.size() && HighSurrogate(text[at]) ? 2 : 1;
}

// A piece of a run that a line may break before (Break), placed whole: a word of Latin text with the blanks after
// it, one Chinese character, a tab, a line's end, or a run with readings.
struct Segment {
  // Tab and LineEnd have no width of their own; PlaceCluster turns them into a move of x_ or a new
  // line.
  enum Kind { Text, Tab, LineEnd } What;
  // Run is the index within the paragraph; From and Length count UTF-16 units of that run's text.
  uint32_t Run, From, Length;
  // False ties the piece to the one before it, and pieces so tied are placed as one cluster.
  bool Break;
  bool First;  // the run's first: its gap goes before it
};

bool HasReadings(const Run& run) { return !run.Reading.Text.empty() || !run.Second.Text.empty(); }

// Cuts "go 去。" into "go ", "去" and "。", the last without a break before it, so that 去。 stays
// together. An empty run leaves no segment unless it is a word or has readings.
void Cut(const Run& run, uint32_t index, std::vector<Segment>* out) {
  std::u16string_view text(run.Text);
  bool first = true;
  // Whether a line may break before a run's first piece is the run's own BreakBefore; the signs on
  // either side are judged only within a run.
  auto add = [&](Segment::Kind kind, uint32_t from, uint32_t length, bool breaks) {
    out->push_back(Segment{kind, index, from, length, first ? run.BreakBefore : breaks, first});
    first = false;
  };
  // A word is placed whole, as is a run with readings.
  if (HasReadings(run) || run.Word >= 0) {
    add(Segment::Text, 0, static_cast<uint32_t>(text.size()), true);
    return;
  }
  bool opened = false;  // the character before opens a bracket: no break after it
  for (uint32_t at = 0; at < text.size();) {
    char16_t c = text[at];
    // A carriage return makes no segment but still counts in the offsets, so positions remain
    // indexes into the run's text.
    if (c == u'\r') {
      at++;
      continue;
    }
    if (c == u'\n' || c == u'\t') {
      add(c == u'\n' ? Segment::LineEnd : Segment::Tab, at, 1, !opened);
      opened = false;
      at++;
      continue;
    }
    if (FaceOf(c) == Face::Cjk) {
      uint32_t units = CharUnits(text, at);
      add(Segment::Text, at, units, !opened && !Closing(c));
      opened = Opening(c);
      at += units;
      continue;
    }
    // A piece that starts with a blank skips the first loop and is made of blanks alone; either
    // way end moves past at, so the cutting always goes on.
    uint32_t end = at;
    while (end < text.size() && text[end] != u' ' && text[end] != u'\r' && text[end] != u'\n' && text[end] != u'\t' &&
           FaceOf(text[end]) == Face::Latin)
      end++;
    while (end < text.size() && text[end] == u' ') end++;
    // The break before is judged by the piece's first unit and the one after by its last, blanks
    // included: "(a" keeps the bracket on its word, while "( a" may break after the blank.
    add(Segment::Text, at, end - at, !opened && !Closing(c));
    opened = Opening(text[end - 1]);
    at = end;
  }
}

// Open starts a line, Emit adds boxes to it and Finish measures it and stores it; each Open must
// be closed by a Finish before the next. One Placer serves the whole document, since y_ carries
// the height from paragraph to paragraph, and it holds references, so the document, the measure
// and the layout must outlive it.
class Placer {
 public:
  Placer(const Document& document, Measure& measure, int width, int spacing, Layout* layout)
      : document_(document), measure_(measure), width_(width), spacing_(spacing), layout_(*layout) {}

  // The first line starts at 0 and only lines made by wrapping start at hang_. Open and Finish run
  // even without segments, so an empty paragraph still gets one line, as high as role_'s Latin
  // face.
  void Paragraph(uint32_t index) {
    const page::Paragraph& paragraph = document_.Paragraphs[index];
    paragraph_ = index;
    segments_.clear();
    for (uint32_t r = 0; r < paragraph.Runs.size(); r++) Cut(paragraph.Runs[r], r, &segments_);
    widths_.assign(segments_.size(), -1);
    hang_ = Scaled(paragraph.Indent);
    lineInParagraph_ = 0;
    role_ = paragraph.Runs.empty() ? Role::Sense : paragraph.Runs[0].Of;
    Open(0, Position{index, 0, 0});
    for (size_t s = 0; s < segments_.size();) {
      // A segment that allows no break is drawn into the cluster before it; a tab or a line's end
      // never is, whatever its Break says.
      size_t end = s + 1;
      while (end < segments_.size() && !segments_[end].Break && segments_[end].What == Segment::Text) end++;
      PlaceCluster(s, end);
      s = end;
    }
    Finish();
    y_ += Scaled(paragraph.SpaceAfter);
  }

  int Bottom() const { return y_; }

 private:
  const page::Run& RunOf(const Segment& s) const { return document_.Paragraphs[paragraph_].Runs[s.Run]; }
  std::u16string_view TextOf(const Segment& s) const {
    return std::u16string_view(RunOf(s).Text).substr(s.From, s.Length);
  }

  // The text's width in the run's role, face by face.
  int TextWidth(Role role, std::u16string_view text) {
    // A text such as "a漢" has no single font, so each stretch of one face is measured in its own.
    int width = 0;
    for (size_t at = 0; at < text.size();) {
      Face face = FaceOf(text[at]);
      size_t end = at + 1;
      while (end < text.size() && FaceOf(text[end]) == face) end++;
      width += measure_.Width(Font{role, face}, text.substr(at, end - at));
      at = end;
    }
    return width;
  }

  // Kept in widths_, where -1 means not yet measured. A run with readings is as wide as the widest
  // of its text and its two readings, so neighbouring readings cannot overlap.
  int Width(size_t s) {
    if (widths_[s] >= 0) return widths_[s];
    const Segment& segment = segments_[s];
    const page::Run& run = RunOf(segment);
    int width = 0;
    if (segment.What == Segment::Text) {
      width = TextWidth(run.Of, TextOf(segment));
      if (!run.Reading.Text.empty()) width = std::max(width, TextWidth(run.Reading.Of, run.Reading.Text));
      if (!run.Second.Text.empty()) width = std::max(width, TextWidth(run.Second.Of, run.Second.Text));
    }
    return widths_[s] = width;
  }
  // The width that must fit the line: without the blanks that end it.
  int FitWidth(size_t s) {
    // Blanks at a line's end may hang over the edge: a word of 40 pixels with a blank of 5 still
    // fits where 40 are left. A run with readings keeps its full width.
    const Segment& segment = segments_[s];
    std::u16string_view text = TextOf(segment);
    if (segment.What != Segment::Text || HasReadings(RunOf(segment)) || text.empty() || text.back() != u' ')
      return Width(s);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    return TextWidth(RunOf(segment).Of, text);
  }
  // Spacing is a percentage and the result is cut to whole pixels: 5 at 150 gives 7.
  int Scaled(int pixels) const { return pixels * spacing_ / 100; }
  // A run's gap parts it from what stands before it, so at a line's start it falls away.
  int GapOf(size_t s) const { return segments_[s].First && x_ > start_ ? Scaled(RunOf(segments_[s]).Gap) : 0; }

  void PlaceCluster(size_t from, size_t to) {
    if (segments_[from].What == Segment::LineEnd) {
      // If the line that follows stays empty, Finish takes its height from the role of the run
      // that holds the line's end.
      role_ = RunOf(segments_[from]).Of;
      if (boxes_ == 0) pending_ = Position{paragraph_, segments_[from].Run, segments_[from].From};
      Finish();
      // A written line end starts again at the left edge, not at hang_, just after the newline.
      Open(0, Position{paragraph_, segments_[from].Run, segments_[from].From + 1});
      return;
    }
    if (segments_[from].What == Segment::Tab) {
      const page::Run& run = RunOf(segments_[from]);
      // At least 1, since the next line divides by it. With stops 20 apart, an offset of 25 goes
      // to 40, and one of exactly 20 also goes to 40, so a tab always moves.
      int stop = std::max(1, TabSpaces * TextWidth(run.Of, u" "));
      int next = start_ + ((x_ - start_) / stop + 1) * stop;
      // A tab that would pass the edge is used up by the wrap: the new line starts after it.
      if (next > width_ && x_ > start_) {
        Finish();
        Open(hang_, Position{paragraph_, segments_[from].Run, segments_[from].From + 1});
        return;
      }
      x_ = next;
      return;
    }
    int total = 0;
    // Leaves out the first segment's gap, which depends on whether the cluster starts a line and
    // is added by GapOf below. Only the last segment may let its blanks hang over.
    for (size_t s = from; s < to; s++) total += (s > from ? (segments_[s].First ? Scaled(RunOf(segments_[s]).Gap) : 0) : 0) +
                                               (s + 1 == to ? FitWidth(s) : Width(s));
    if (x_ > start_ && x_ + GapOf(from) + total > width_) NewLine(segments_[from]);
    // NewLine puts x_ back to start_, so what gets past this test is a cluster at a line's start
    // that is wider than the line.
    if (x_ + GapOf(from) + total <= width_ || x_ > start_) {
      for (size_t s = from; s < to; s++) Emit(s, 0, segments_[s].Length);
      return;
    }
    // Wider than a line alone: its pieces go on as far as each fits, and a word without readings that is wider
    // than the line alone is broken where it reaches the edge.
    for (size_t s = from; s < to; s++) {
      if (x_ > start_ && x_ + GapOf(s) + FitWidth(s) > width_) NewLine(segments_[s]);
      if (x_ + FitWidth(s) <= width_ || HasReadings(RunOf(segments_[s])) || TextOf(segments_[s]).size() <= 1) {
        Emit(s, 0, segments_[s].Length);
        continue;
      }
      std::u16string_view text = TextOf(segments_[s]);
      Role role = RunOf(segments_[s]).Of;
      uint32_t at = 0;
      // Takes at least one character each time, even if it is wider than the line, or the loop
      // would never end. With 100 pixels and characters of 30, three go on the line and the fourth
      // opens the next.
      while (at < text.size()) {
        uint32_t end = at;
        int width = 0;
        while (end < text.size()) {
          uint32_t units = CharUnits(text, end);
          int w = TextWidth(role, text.substr(end, units));
          if (end > at && x_ + width + w > width_) break;
          width += w;
          end += units;
        }
        Emit(s, at, end - at);
        at = end;
        if (at < text.size()) NewLine(segments_[s], at);
      }
    }
  }

  void NewLine(const Segment& next, uint32_t offset = 0) {
    Finish();
    Open(hang_, Position{paragraph_, next.Run, next.From + offset});
  }

  // Boxes are only ever appended, so a line's boxes are the unbroken stretch from firstBox_.
  // pending_ is the line's start position until a first box replaces it.
  void Open(int start, Position at) {
    x_ = start_ = start;
    firstBox_ = static_cast<uint32_t>(layout_.Boxes.size());
    boxes_ = 0;
    pending_ = at;
  }

  // Boxes for units [from, from + length) of a segment at x_, face by face.
  void Emit(size_t s, uint32_t from, uint32_t length) {
    const Segment& segment = segments_[s];
    const page::Run& run = RunOf(segment);
    x_ += GapOf(s);
    if (boxes_ == 0) pending_ = Position{paragraph_, segment.Run, segment.From + from};
    // On the paragraph's first line, the place where this run starts becomes the left edge of the
    // lines wrapped after it. A negative HangAtRun becomes a number that no run index reaches.
    if (segment.Run == static_cast<uint32_t>(document_.Paragraphs[paragraph_].HangAtRun) && lineInParagraph_ == 0 &&
        segment.First && from == 0)
      hang_ = x_;
    std::u16string_view text = TextOf(segment).substr(from, length);
    bool readings = HasReadings(run) && from == 0;
    int textWidth = TextWidth(run.Of, text);
    // Only a whole segment gets room for its readings; a part of a broken word is as wide as its
    // own text.
    int whole = from == 0 && length == segment.Length ? Width(s) : textWidth;
    int left = x_, textX = x_ + (whole - textWidth) / 2;
    size_t firstOfSegment = layout_.Boxes.size();
    // An empty text still gets one box of no length, which gives a run's readings something to
    // stand over.
    for (size_t at = 0; at < text.size() || (text.empty() && at == 0);) {
      Face face = text.empty() ? Face::Latin : FaceOf(text[at]);
      size_t end = at + 1;
      while (end < text.size() && FaceOf(text[end]) == face) end++;
      if (text.empty()) end = 0;
      int w = text.empty() ? 0 : measure_.Width(Font{run.Of, face}, text.substr(at, end - at));
      Box box{textX, w, textX, paragraph_, segment.Run, segment.From + from + static_cast<uint32_t>(at),
              static_cast<uint32_t>(end - at), static_cast<uint32_t>(layout_.Lines.size()), run.Word, face, false,
              0, 0, 0};
      layout_.Boxes.push_back(box);
      boxes_++;
      textX += w;
      if (text.empty()) break;
      at = end;
    }
    // The segment's boxes cover its whole width, the readings' overhang included.
    Box& first = layout_.Boxes[firstOfSegment];
    // With a text of 20 under a reading of 50 at x 100, the box starts at 115 and is widened to
    // cover 100 to 150, while TextX stays 115 for drawing. The first box must be moved before the
    // last is measured, as they may be the same one.
    first.Width += first.X - left;
    first.X = left;
    Box& last = layout_.Boxes.back();
    last.Width = left + whole - last.X;
    if (readings) {
      first.Readings = true;
      first.RubyWidth = run.Reading.Text.empty() ? 0 : TextWidth(run.Reading.Of, run.Reading.Text);
      first.RubyX = left + (whole - first.RubyWidth) / 2;
      int second = run.Second.Text.empty() ? 0 : TextWidth(run.Second.Of, run.Second.Text);
      first.SecondX = left + (whole - second) / 2;
    }
    x_ = left + whole;
  }

  // Takes the larger ascent and the larger descent of the two faces, so a row of readings is
  // equally high whichever face they use: 10 and 4 with 12 and 3 give 12 and 4, in all 16.
  int RowHeight(Role role, Metric* metric) {
    Metric latin = measure_.MetricOf(Font{role, Face::Latin}), cjk = measure_.MetricOf(Font{role, Face::Cjk});
    metric->Ascent = std::max(latin.Ascent, cjk.Ascent);
    metric->Height = metric->Ascent + std::max(latin.Height - latin.Ascent, cjk.Height - cjk.Ascent);
    return metric->Height;
  }

  // Stacks the first readings' row, the second's and the text from the top down; a row that no box
  // needs takes no height. With a reading row of 16 and a text of ascent 20 and descent 5, the
  // baseline lies 36 below the top and the line is 41 high.
  void Finish() {
    int ascent = 0, descent = 0;
    bool reading = false, second = false;
    Role readingRole = Role::Reading, secondRole = Role::Reading;
    for (uint32_t b = firstBox_; b < firstBox_ + boxes_; b++) {
      const Box& box = layout_.Boxes[b];
      const page::Run& run = document_.Paragraphs[box.Paragraph].Runs[box.Run];
      Metric metric = measure_.MetricOf(Font{run.Of, box.In});
      ascent = std::max(ascent, metric.Ascent);
      descent = std::max(descent, metric.Height - metric.Ascent);
      if (box.Readings && !run.Reading.Text.empty()) reading = true, readingRole = run.Reading.Of;
      if (box.Readings && !run.Second.Text.empty()) second = true, secondRole = run.Second.Of;
    }
    if (boxes_ == 0) {
      Metric metric = measure_.MetricOf(Font{role_, Face::Latin});
      ascent = metric.Ascent;
      descent = metric.Height - metric.Ascent;
    }
    Line line{};
    line.Top = y_;
    int top = y_;
    Metric metric{};
    if (reading) {
      RowHeight(readingRole, &metric);
      line.RubyBaseline = top + metric.Ascent;
      top += metric.Height;
    }
    if (second) {
      RowHeight(secondRole, &metric);
      line.SecondBaseline = top + metric.Ascent;
      top += metric.Height;
    }
    line.Baseline = top + ascent;
    line.Height = top + ascent + descent - y_;
    line.FirstBox = firstBox_;
    line.BoxCount = boxes_;
    line.Paragraph = paragraph_;
    line.Start = pending_;
    // Lines are stored from top to bottom and in the order of the text; the binary searches below
    // rely on both.
    layout_.Lines.push_back(line);
    y_ += line.Height;
    // May exceed the width asked for, by hanging blanks or by a piece that cannot be broken.
    layout_.Width = std::max(layout_.Width, x_);
    lineInParagraph_++;
  }

  const Document& document_;
  Measure& measure_;
  int width_, spacing_;
  Layout& layout_;
  std::vector<Segment> segments_;
  std::vector<int> widths_;
  uint32_t paragraph_ = 0;
  int hang_ = 0, x_ = 0, start_ = 0, y_ = 0;
  int lineInParagraph_ = 0;
  uint32_t firstBox_ = 0, boxes_ = 0;
  Position pending_;
  Role role_ = Role::Sense;
};

Position StartOf(const Layout& layout, size_t line) { return layout.Lines[line].Start; }

uint32_t BoxEnd(const Box& box) { return box.From + box.Length; }

}  // namespace

Face FaceOf(char16_t unit) {
  // Half of a surrogate pair cannot be looked up by itself, so both halves count as Cjk, which
  // also keeps a scan by face from parting them.
  return Ideograph(unit) || (unit >= 0xD800 && unit <= 0xDFFF) ? Face::Cjk : Face::Latin;
}

bool StartsNoLine(char16_t unit) { return Closing(unit); }

// A width below 1 and a negative spacing are raised to 1 and 0. Without paragraphs there are no
// lines, a case the lookups below test for.
Layout LayOut(const Document& document, Measure& measure, int width, int spacing) {
  Layout layout;
  Placer placer(document, measure, std::max(width, 1), std::max(spacing, 0), &layout);
  for (uint32_t p = 0; p < document.Paragraphs.size(); p++) placer.Paragraph(p);
  layout.Height = placer.Bottom();
  return layout;
}

// Always finds the nearest text position, but sets Box and Word only when the point lies on a box.
// A point above the first line is taken to that line, one below a line or in the space after a
// paragraph to the line above it.
Hit HitTest(const Layout& layout, const Document& document, Measure& measure, int x, int y) {
  Hit hit;
  if (layout.Lines.empty()) return hit;
  auto line = std::upper_bound(layout.Lines.begin(), layout.Lines.end(), y,
                               [](int at, const Line& l) { return at < l.Top; });
  const Line& l = line == layout.Lines.begin() ? layout.Lines.front() : *(line - 1);
  if (l.BoxCount == 0) {
    hit.At = StartOf(layout, static_cast<size_t>(&l - layout.Lines.data()));
    return hit;
  }
  const Box* first = &layout.Boxes[l.FirstBox];
  const Box* last = first + l.BoxCount - 1;
  bool inside = y >= l.Top && y < l.Top + l.Height;
  if (x < first->X) {
    hit.At = Position{first->Paragraph, first->Run, first->From};
    return hit;
  }
  if (x >= last->X + last->Width) {
    hit.At = Position{last->Paragraph, last->Run, BoxEnd(*last)};
    return hit;
  }
  const Box* box = first;
  while (box < last && x >= box->X + box->Width) box++;
  // The loop stops at the first box that ends beyond x, so a point in a gap before that box gets a
  // position but no box.
  if (inside && x >= box->X) {
    hit.Box = static_cast<int>(box - layout.Boxes.data());
    hit.Word = box->Word;
  }
  // The character boundary nearest the point.
  const Run& run = document.Paragraphs[box->Paragraph].Runs[box->Run];
  std::u16string_view text = std::u16string_view(run.Text).substr(box->From, box->Length);
  int at = box->TextX;
  uint32_t offset = 0;
  while (offset < text.size()) {
    uint32_t units = CharUnits(text, offset);
    int w = measure.Width(Font{run.Of, box->In}, text.substr(offset, units));
    // The middle of a character divides it: for one 20 wide at 100, x 109 gives the position
    // before it and 110 the one after.
    if (x < at + w / 2) break;
    at += w;
    offset += units;
  }
  hit.At = Position{box->Paragraph, box->Run, box->From + offset};
  return hit;
}

size_t LineOf(const Layout& layout, Position at) {
  size_t low = 0, high = layout.Lines.size();
  // The last line that starts at or before the position.
  while (high - low > 1) {
    size_t middle = (low + high) / 2;
    if (StartOf(layout, middle) <= at) low = middle;
    else high = middle;
  }
  return low;
}

// The rectangle has no width, left and right being equal, and is as high as the whole line,
// reading rows included. A position between two boxes is placed at the later one's text.
RECT PlaceOf(const Layout& layout, const Document& document, Measure& measure, Position at) {
  RECT place{0, 0, 0, 0};
  if (layout.Lines.empty()) return place;
  const Line& line = layout.Lines[LineOf(layout, at)];
  place.top = line.Top;
  place.bottom = line.Top + line.Height;
  if (line.BoxCount == 0) return place;
  const Box* box = &layout.Boxes[line.FirstBox];
  const Box* last = box + line.BoxCount - 1;
  while (box < last && Position{box->Paragraph, box->Run, BoxEnd(*box)} <= at) box++;
  const Run& run = document.Paragraphs[box->Paragraph].Runs[box->Run];
  Position start{box->Paragraph, box->Run, box->From};
  uint32_t units = 0;
  // A position beyond the box's run counts as the end of the box, and one before the box as its
  // start, so the subtraction never goes below zero.
  if (at > start) units = std::min(box->Length, at.Paragraph == box->Paragraph && at.Run == box->Run ? at.Offset - box->From : box->Length);
  place.left = box->TextX + (units ? measure.Width(Font{run.Of, box->In},
                                                    std::u16string_view(run.Text).substr(box->From, units))
                                   : 0);
  place.right = place.left;
  return place;
}

Position TopAt(const Layout& layout, int scroll) {
  if (layout.Lines.empty()) return Position{};
  auto line = std::upper_bound(layout.Lines.begin(), layout.Lines.end(), scroll,
                               [](int at, const Line& l) { return at < l.Top + l.Height; });
  if (line == layout.Lines.end()) --line;
  return StartOf(layout, static_cast<size_t>(line - layout.Lines.begin()));
}

// Turns a position from TopAt back into a scroll offset. Positions name places in the document,
// not pixels, so one taken before a change of width finds its line in the new layout.
int ScrollFor(const Layout& layout, Position at) {
  if (layout.Lines.empty()) return 0;
  return layout.Lines[LineOf(layout, at)].Top;
}

}  // namespace page
