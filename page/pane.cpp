// SPDX-License-Identifier: MIT
// Page pane: the window procedure that paints a document's visible lines, scrolls, follows the pointer and the
// keyboard, selects and copies, and tells its parent of the word chosen.
#include "pane.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace page {

namespace {

// The sense text's size when no font was set, and each role's size against it, in percent.
constexpr int DefaultFontHeight = 16;
// Indexed by Role in its declared order. With a base of 16, Characters get 16 * 140 / 100 = 22
// pixels and a Reading 13, as the division drops the fraction.
constexpr int RolePercent[RoleCount] = {140, 85, 150, 100, 90};
// Pixels around the text, and a line's step for the scroll bar's arrows and the wheel (three a notch).
constexpr int Margin = PaneMargin;
constexpr int WheelLines = 3;

struct Pane;

// Measures through the pane's fonts on a context; widths are kept, so a word met again costs nothing.
class PaneMeasure : public Measure {
 public:
  // Runs while the Pane that holds it is still being built, so it may only bind the reference and
  // must not read the pane.
  explicit PaneMeasure(Pane& pane) : pane_(pane) {}
  int Width(Font font, std::u16string_view text) override;
  Metric MetricOf(Font font) override;
  // Kept widths and metrics are true only for the fonts they were taken with, so this has to go
  // with every change of the fonts' size.
  void Forget() {
    widths_.clear();
    metrics_.clear();
  }
  // A borrowed context: Relayout, HitAt and Paint set it for the length of their work and clear it
  // before giving the context back. While it is null, a measurement that is not kept yet takes the
  // window's context for itself.
  HDC dc = nullptr;

 private:
  void Select(Font font);
  Pane& pane_;
  // The key is one unit that numbers the font, followed by the text itself.
  std::unordered_map<std::u16string, int> widths_;
  std::unordered_map<int, Metric> metrics_;
};

// The state of one window. The layout's coordinates start at the text's corner, so a layout y is
// drawn at y + Margin - Scroll and an x at x + Margin. Doc, the word index and Lay describe the
// same document and have to be renewed together, since boxes and spans hold indexes into Doc.
// Measurer refers back to its pane, so a pane must stay at one address.
struct Pane {
  HWND Window = nullptr, Parent = nullptr;
  Document Doc;
  Layout Lay;
  Palette Colours{};
  // Width and Height are the client area's size. Scroll is in pixels and is held between 0 and
  // MostScroll by ScrollTo.
  int Width = 0, Height = 0, Scroll = 0;
  int BaseHeight = DefaultFontHeight;
  HFONT Fonts[RoleCount][2] = {};
  PaneMeasure Measurer{*this};
  // Word numbers, -1 for none: Hover is the word under the pointer, Cursor the one the keyboard
  // acts on.
  int Hover = -1, Cursor = -1;
  bool Tracking = false, Dragging = false, Moved = false, Focused = false, CopyReadings = false;
  // The word under the pointer when the button went down; the release chooses a word only if it is
  // still the same one.
  int DownWord = -1;
  Position Anchor, Caret;  // the selection, either way round; empty when they are equal
  std::vector<int> Words;  // the word numbers in the document's order
  std::unordered_map<int, std::pair<Position, Position>> Spans;  // each word's first and last character + 1
  std::unordered_map<int, size_t> Order;  // where each word stands in Words

  // Gives the pane usable colours from the system before the first SetPalette.
  Pane() { Colours = DefaultPalette(); }
  ~Pane() { DeleteFonts(); }

  static Palette DefaultPalette() {
    Settings none;
    return SystemPalette(none, nullptr);
  }

  // Makes a font at its first use and keeps it in Fonts through the reference, so the pane owns
  // the handle and callers must not delete it.
  HFONT FontOf(Font font) {
    HFONT& made = Fonts[static_cast<int>(font.Of)][static_cast<int>(font.In)];
    if (made) return made;
    LOGFONTW logical = {};
    // A negative height asks GDI for the height of the characters rather than of the cell. The
    // floor of 1 matters because 0 would mean a default size. A Headword at base 16 gives -24.
    logical.lfHeight = -std::max(1, BaseHeight * RolePercent[static_cast<int>(font.Of)] / 100);
    logical.lfWeight = font.Of == Role::Headword ? FW_BOLD : FW_NORMAL;
    logical.lfCharSet = DEFAULT_CHARSET;
    logical.lfQuality = CLEARTYPE_QUALITY;
    const WCHAR* face = FaceName(font.In);
    size_t length = 0;
    while (face[length] && length + 1 < LF_FACESIZE) length++;
    // The loop above stops one unit short of LF_FACESIZE, and the structure was zeroed, so a name
    // cut short still ends in a null.
    std::memcpy(logical.lfFaceName, face, length * sizeof(WCHAR));
    made = CreateFontIndirectW(&logical);
    return made;
  }
  void DeleteFonts() {
    for (auto& role : Fonts)
      for (HFONT& font : role) {
        if (font) DeleteObject(font);
        // The cleared handle is what makes FontOf create the font again at the new size.
        font = nullptr;
      }
  }

  // Stays at 1 or more when the window is narrower than its two margins, so the layout always gets
  // a positive width.
  int TextWidth() const { return std::max(1, Width - 2 * Margin); }
  int Total() const { return Lay.Height + 2 * Margin; }
  // Zero when the whole text fits. A total of 500 in a window 300 high can scroll by 200.
  int MostScroll() const { return std::max(0, Total() - Height); }

  // Wraps the document anew for the present width and font size. With keepTop the character at the
  // top of the window stays there, although its line may now stand at another height; otherwise
  // the view goes to the start.
  void Relayout(bool keepTop) {
    // Has to be read before Lay is replaced, since it asks the old lines which character is at the
    // top.
    Position top = TopAt(Lay, Scroll - Margin);
    HDC dc = GetDC(Window);
    Measurer.dc = dc;
    // The spacing follows the font size: a base height of 24 gives 24 * 100 / 16 = 150 percent.
    Lay = LayOut(Doc, Measurer, TextWidth(), BaseHeight * 100 / DefaultFontHeight);
    // Cleared before the release, so that a later measurement cannot draw on a context already
    // given back.
    Measurer.dc = nullptr;
    ReleaseDC(Window, dc);
    Scroll = keepTop && Scroll > 0 ? ScrollFor(Lay, top) + Margin : 0;
    // For the document's first character the view goes right to the start, so that the margin
    // above the first line shows as well.
    if (keepTop && Scroll == Margin && top == Position{}) Scroll = 0;
    // The new layout may be shorter, so the position is clamped again; this also renews the scroll
    // bar and asks for a repaint.
    ScrollTo(Scroll);
  }

  // Rebuilds the three word tables from Doc, and must run after each change of it. A word may be
  // spread over several runs: they share one entry, placed where the word first occurs.
  void IndexWords() {
    Words.clear();
    Spans.clear();
    Order.clear();
    for (uint32_t p = 0; p < Doc.Paragraphs.size(); p++) {
      const std::vector<Run>& runs = Doc.Paragraphs[p].Runs;
      for (uint32_t r = 0; r < runs.size(); r++) {
        int word = runs[r].Word;
        if (word < 0) continue;
        // The end is one past the last unit, so a run of 3 units spans offsets 0 to 3.
        Position start{p, r, 0}, end{p, r, static_cast<uint32_t>(runs[r].Text.size())};
        auto found = Spans.find(word);
        if (found == Spans.end()) {
          Spans.emplace(word, std::make_pair(start, end));
          // Taken before the push below, so the size is the very index the word is about to get.
          Order.emplace(word, Words.size());
          Words.push_back(word);
        } else {
          // A further run of a known word moves only the end; its start and its place in the order
          // stay.
          found->second.second = end;
        }
      }
    }
  }

  // Changes of the scroll position end here, which keeps Scroll, the scroll bar and the picture in
  // step. Callers may pass a value out of range, as it is clamped.
  void ScrollTo(int to) {
    Scroll = std::clamp(to, 0, MostScroll());
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The range's end is inclusive. With a total of 500 and a page of 300 the thumb stops at 499 -
    // 300 + 1 = 200, the same limit as MostScroll.
    info.nMax = std::max(0, Total() - 1);
    info.nPage = static_cast<UINT>(std::max(0, Height));
    info.nPos = Scroll;
    SetScrollInfo(Window, SB_VERT, &info, TRUE);
    InvalidateRect(Window, nullptr, FALSE);
  }

  int LineStep() const { return BaseHeight * 2; }

  // The rectangle of a word's boxes on the screen, as the lines of its first box.
  void Reveal(int word) {
    auto span = Spans.find(word);
    if (span == Spans.end() || Lay.Lines.empty()) return;
    const Line& first = Lay.Lines[LineOf(Lay, span->second.first)];
    // A span ends one past its last character, which may already be on the next line, so the
    // search steps back one unit. In an empty run it stays at 0.
    const Line& last = Lay.Lines[LineOf(Lay, Position{span->second.second.Paragraph, span->second.second.Run,
                                                      span->second.second.Offset ? span->second.second.Offset - 1 : 0})];
    int top = first.Top + Margin, bottom = last.Top + last.Height + Margin;
    // Scrolls only when the word sticks out of the window, and then just far enough to leave a
    // margin beyond it. For a word cut off at both ends the top wins.
    if (top < Scroll) ScrollTo(top - Margin);
    else if (bottom > Scroll + Height) ScrollTo(bottom - Height + Margin);
  }

  // SendMessage returns only when the parent has handled the message, so the pane's own state
  // should be complete before the call.
  void Notify(UINT message, int word) {
    if (Parent) SendMessageA(Parent, message, static_cast<WPARAM>(word), reinterpret_cast<LPARAM>(Window));
  }

  Hit HitAt(LPARAM point) {
    // The coordinates are signed 16-bit halves: while the mouse is captured, a point left of the
    // window arrives as 0xFFFB and has to be read as -5. Scroll and Margin then turn the point
    // into the layout's coordinates.
    int x = static_cast<SHORT>(LOWORD(point)) - Margin, y = static_cast<SHORT>(HIWORD(point)) + Scroll - Margin;
    HDC dc = GetDC(Window);
    Measurer.dc = dc;
    Hit hit = HitTest(Lay, Doc, Measurer, x, y);
    Measurer.dc = nullptr;
    ReleaseDC(Window, dc);
    return hit;
  }

  bool HasSelection() const { return Anchor != Caret; }
  // Position compares by paragraph, then run, then offset, so the pair comes out in reading order
  // whichever way the selection was made.
  std::pair<Position, Position> Selection() const { return std::minmax(Anchor, Caret); }

  // Gathers the selected text from the document, not from the lines, so that wrapping adds no line
  // breaks. Only paragraphs are parted, by CR LF.
  std::u16string Copied(bool readings) const {
    std::u16string text;
    if (!HasSelection()) return text;
    auto [from, to] = Selection();
    for (uint32_t p = from.Paragraph; p <= to.Paragraph && p < Doc.Paragraphs.size(); p++) {
      if (p > from.Paragraph) text += u"\r\n";
      const std::vector<Run>& runs = Doc.Paragraphs[p].Runs;
      uint32_t firstRun = p == from.Paragraph ? from.Run : 0;
      // Before the last paragraph this is one past the final run, and the loop's second condition
      // ends it there.
      uint32_t lastRun = p == to.Paragraph ? to.Run : static_cast<uint32_t>(runs.size());
      for (uint32_t r = firstRun; r <= lastRun && r < runs.size(); r++) {
        const Run& run = runs[r];
        uint32_t start = p == from.Paragraph && r == from.Run ? from.Offset : 0;
        uint32_t end = p == to.Paragraph && r == to.Run ? to.Offset : static_cast<uint32_t>(run.Text.size());
        // A run the selection only touches at its edge gives neither text nor reading.
        if (start >= end) continue;
        text.append(run.Text, start, end - start);
        // The reading is added whole even when only a part of its run is selected: a run "AB" read
        // "x" gives "AB[x]", and with just "A" selected "A[x]".
        if (readings && !run.Reading.Text.empty()) text += u"[" + run.Reading.Text + u"]";
      }
    }
    return text;
  }

  void Copy() {
    std::u16string text = Copied(CopyReadings);
    // Tested before the clipboard is emptied, so copying with nothing selected leaves the earlier
    // contents alone.
    if (text.empty() || !OpenClipboard(Window)) return;
    EmptyClipboard();
    // The clipboard needs a movable block, and its Unicode text has to end in a null, hence the
    // extra unit, which c_str supplies.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
    if (WCHAR* units = block ? static_cast<WCHAR*>(GlobalLock(block)) : nullptr) {
      std::memcpy(units, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
      GlobalUnlock(block);
      // Once the call succeeds the block belongs to the system and must not be freed here; after a
      // failure it is still ours.
      if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
    } else if (block) {
      GlobalFree(block);
    }
    CloseClipboard();
  }

  void SelectAll() {
    Anchor = Position{};
    Caret = Position{};
    if (!Doc.Paragraphs.empty()) {
      uint32_t last = static_cast<uint32_t>(Doc.Paragraphs.size() - 1);
      const std::vector<Run>& runs = Doc.Paragraphs[last].Runs;
      // An empty last paragraph has no run to end in, so the selection stops at its start.
      Caret = runs.empty() ? Position{last, 0, 0}
                           : Position{last, static_cast<uint32_t>(runs.size() - 1),
                                      static_cast<uint32_t>(runs.back().Text.size())};
    }
    InvalidateRect(Window, nullptr, FALSE);
  }

  // The word on the line above or below the cursor's, nearest it across.
  int WordAcross(int lines) {
    auto span = Spans.find(Cursor);
    if (span == Spans.end()) return Cursor;
    // A word wrapped over several lines counts as standing on the line of its first character.
    size_t line = LineOf(Lay, span->second.first);
    const Line& from = Lay.Lines[line];
    int x = 0;
    for (uint32_t b = from.FirstBox; b < from.FirstBox + from.BoxCount; b++)
      if (Lay.Boxes[b].Word == Cursor) {
        // The middle of the word's first box on that line is the point the other lines are
        // compared with.
        x = Lay.Boxes[b].X + Lay.Boxes[b].Width / 2;
        break;
      }
    for (long l = static_cast<long>(line) + lines; l >= 0 && l < static_cast<long>(Lay.Lines.size()); l += lines) {
      const Line& to = Lay.Lines[static_cast<size_t>(l)];
      int best = -1, distance = 0;
      for (uint32_t b = to.FirstBox; b < to.FirstBox + to.BoxCount; b++) {
        const Box& box = Lay.Boxes[b];
        if (box.Word < 0) continue;
        int d = std::abs(box.X + box.Width / 2 - x);
        // The strict comparison keeps the earlier box when two are equally far.
        if (best < 0 || d < distance) best = box.Word, distance = d;
      }
      if (best >= 0) return best;
    }
    // No word lies in that direction, so the cursor stays where it is.
    return Cursor;
  }

  // Moves the keyboard's word by an arrow key. With extend the selection grows by whole words;
  // without it, it is dropped.
  void MoveCursor(int key, bool extend) {
    if (Words.empty()) return;
    int before = Cursor;
    // With no cursor, or one the document no longer has, any arrow goes to the first word. This
    // also ensures that the lookups in Order below find an entry.
    if (Cursor < 0 || !Order.count(Cursor)) {
      Cursor = Words.front();
    } else if (key == VK_RIGHT || key == VK_LEFT) {
      size_t at = Order[Cursor];
      if (key == VK_RIGHT && at + 1 < Words.size()) Cursor = Words[at + 1];
      if (key == VK_LEFT && at > 0) Cursor = Words[at - 1];
    } else {
      Cursor = WordAcross(key == VK_DOWN ? 1 : -1);
    }
    if (extend) {
      bool forward = Order[Cursor] >= (before >= 0 && Order.count(before) ? Order[before] : 0);
      // A new selection is anchored at the far side of the word it starts from, so that word is
      // included. Going right from word 1 to word 2 selects from the start of 1 to the end of 2;
      // going left to word 0 selects from the end of 1 back to the start of 0.
      if (!HasSelection() && before >= 0 && Spans.count(before))
        Anchor = forward ? Spans[before].first : Spans[before].second;
      Caret = forward ? Spans[Cursor].second : Spans[Cursor].first;
    } else {
      Anchor = Caret;
    }
    Reveal(Cursor);
    InvalidateRect(Window, nullptr, FALSE);
    // Sent last, when cursor, selection and scroll position are settled, and not at all when the
    // arrow led nowhere.
    if (Cursor != before) Notify(PaneCursorMoved, Cursor);
  }

  void ContextMenu(LPARAM at) {
    int word = Cursor;
    // Both halves at -1 mean that the menu was asked for by keyboard; it then acts on Cursor and
    // opens at the text's corner. Otherwise the point is in screen coordinates.
    if (static_cast<SHORT>(LOWORD(at)) != -1 || static_cast<SHORT>(HIWORD(at)) != -1) {
      POINT point = {static_cast<SHORT>(LOWORD(at)), static_cast<SHORT>(HIWORD(at))};
      ScreenToClient(Window, &point);
      Hit hit = HitAt(MAKELONG(point.x, point.y));
      // A click beside the words leaves the cursor, and the menu acts on that word.
      if (hit.Word >= 0) word = Cursor = hit.Word;
    } else {
      POINT point = {Margin, Margin};
      ClientToScreen(Window, &point);
      at = MAKELONG(point.x, point.y);
    }
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, HasSelection() ? MF_STRING : MF_STRING | MF_GRAYED, PaneCopyItem, reinterpret_cast<LPCWSTR>(u"Copy"));
    // A selection is enough to enable the item, so the parent can be sent PaneLookUp with the word
    // -1.
    AppendMenuW(menu, word >= 0 || HasSelection() ? MF_STRING : MF_STRING | MF_GRAYED, PaneLookUpItem,
                reinterpret_cast<LPCWSTR>(u"Look Up"));
    HWND parent = Parent;
    // The parent can add items of its own here. Those numbered from PaneParentItems up come back
    // to it as WM_COMMAND.
    if (parent) SendMessageA(parent, PaneMenuOpening, reinterpret_cast<WPARAM>(menu), word);
    // TPM_RETURNCMD makes the call return the chosen item's number, or 0 when the menu is
    // dismissed, instead of sending a command.
    UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                   static_cast<SHORT>(LOWORD(at)), static_cast<SHORT>(HIWORD(at)), 0,
                                                   Window, nullptr));
    DestroyMenu(menu);
    if (chosen == PaneCopyItem) Copy();
    else if (chosen == PaneLookUpItem) Notify(PaneLookUp, word);
    else if (chosen >= PaneParentItems && parent) SendMessageA(parent, WM_COMMAND, chosen, reinterpret_cast<LPARAM>(Window));
  }

  void Paint();
  void DrawText(HDC dc, Font font, int x, int y, std::u16string_view text, uint32_t offset,
                const std::vector<Colouring>& colours, COLORREF colour);
};

// Owns each window's state from its first message to WM_DESTROY. The states are held by pointer,
// so they keep their addresses when the table grows.
std::unordered_map<HWND, std::unique_ptr<Pane>> Panes;

Pane* PaneOf(HWND window) {
  auto found = Panes.find(window);
  return found == Panes.end() ? nullptr : found->second.get();
}

void PaneMeasure::Select(Font font) { SelectObject(dc, pane_.FontOf(font)); }

int PaneMeasure::Width(Font font, std::u16string_view text) {
  // Numbers the fonts from 0 to 9, so that the same text in two fonts has two entries. Headword in
  // the Latin face is 2 * 2 + 1 = 5.
  std::u16string key(1, static_cast<char16_t>(static_cast<int>(font.Of) * 2 + static_cast<int>(font.In)));
  key.append(text);
  auto found = widths_.find(key);
  if (found != widths_.end()) return found->second;
  bool own = !dc;
  if (own) dc = GetDC(pane_.Window);
  Select(font);
  SIZE size = {0, 0};
  GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size()), &size);
  if (own) {
    ReleaseDC(pane_.Window, dc);
    dc = nullptr;
  }
  widths_.emplace(std::move(key), size.cx);
  return size.cx;
}

Metric PaneMeasure::MetricOf(Font font) {
  int key = static_cast<int>(font.Of) * 2 + static_cast<int>(font.In);
  auto found = metrics_.find(key);
  if (found != metrics_.end()) return found->second;
  bool own = !dc;
  if (own) dc = GetDC(pane_.Window);
  Select(font);
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  if (own) {
    ReleaseDC(pane_.Window, dc);
    dc = nullptr;
  }
  // At least 1, so that no line is left without height.
  Metric metric{std::max<int>(1, metrics.tmHeight), metrics.tmAscent};
  metrics_.emplace(key, metric);
  return metric;
}

// Draws units [offset, offset + text.size()) of a text whose colours are given by parts from its start.
void Pane::DrawText(HDC dc, Font font, int x, int y, std::u16string_view text, uint32_t offset,
                    const std::vector<Colouring>& colours, COLORREF colour) {
  // Selected here each time, because measuring may have left another font in the context, and a
  // width found in the table selects none.
  SelectObject(dc, FontOf(font));
  // The colour parts count from the start of the whole text while at counts from offset, so the
  // two are compared as offset + at. With parts of 2 and 3 units and 4 units drawn from offset 1,
  // the first unit takes the first colour and the other three the second.
  uint32_t at = 0, part = 0, partStart = 0;
  while (at < text.size()) {
    // Units past the last part keep this colour, and so does the whole text when there are no
    // parts.
    COLORREF now = colour;
    uint32_t end = static_cast<uint32_t>(text.size());
    while (part < colours.size() && partStart + colours[part].Length <= offset + at) partStart += colours[part++].Length;
    if (part < colours.size() && partStart <= offset + at) {
      now = colours[part].Colour;
      end = std::min(end, partStart + colours[part].Length - offset);
    } else if (part < colours.size()) {
      end = std::min(end, partStart - offset);
    }
    // CR and LF are not drawn.
    std::u16string_view piece = text.substr(at, end - at);
    while (!piece.empty() && (piece.back() == u'\r' || piece.back() == u'\n')) piece.remove_suffix(1);
    SetTextColor(dc, now);
    if (!piece.empty())
      ExtTextOutW(dc, x, y, 0, nullptr, reinterpret_cast<LPCWSTR>(piece.data()), static_cast<UINT>(piece.size()),
                  nullptr);
    x += piece.empty() ? 0 : Measurer.Width(font, piece);
    // Goes on from the untrimmed end, so a CR or LF cut from the piece is stepped over and not met
    // again.
    at = end;
  }
}

// The right and bottom edges are left out, as FillRect does, so a right edge of left + 1 gives a
// bar one pixel wide.
void FillBox(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  RECT rect = {left, top, right, bottom};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void Pane::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(Window, &paint);
  Measurer.dc = dc;
  RECT area = paint.rcPaint;
  FillBox(dc, area.left, area.top, area.right, area.bottom, Colours.Background);
  SetBkMode(dc, TRANSPARENT);
  // The context's own font is kept to be put back at the end, as a font must not be deleted while
  // it is selected.
  HGDIOBJ original = SelectObject(dc, FontOf(Font{Role::Sense, Face::Latin}));
  int top = area.top + Scroll - Margin, bottom = area.bottom + Scroll - Margin;
  auto line = std::upper_bound(Lay.Lines.begin(), Lay.Lines.end(), top,
                               [](int y, const Line& l) { return y < l.Top + l.Height; });
  auto [from, to] = Selection();
  bool selecting = HasSelection();
  for (; line != Lay.Lines.end() && line->Top < bottom; ++line) {
    int y = line->Top + Margin - Scroll;
    for (uint32_t b = line->FirstBox; b < line->FirstBox + line->BoxCount; b++) {
      const Box& box = Lay.Boxes[b];
      const Run& run = Doc.Paragraphs[box.Paragraph].Runs[box.Run];
      Font font{run.Of, box.In};
      int x = box.X + Margin;
      bool pointed = box.Word >= 0 && box.Word == Hover;
      // Painted before the selection and the text, which both have to lie over the tint.
      if (pointed) FillBox(dc, x, y, x + box.Width, y + line->Height, Colours.Tint);
      // The selected part of the box, as far as the selection reaches into it.
      Position start{box.Paragraph, box.Run, box.From}, end{box.Paragraph, box.Run, box.From + box.Length};
      // Both ranges leave out their end, so a selection that stops just where the box starts does
      // not count.
      bool selected = selecting && from < end && to > start;
      if (selected) {
        // Where the selection starts inside the box, the edge is the text's left plus the width of
        // the units before it. Otherwise the fill starts at the box's own edge, which covers the
        // space beside a text centred under a wider reading.
        int left = from > start ? box.TextX + Measurer.Width(font, std::u16string_view(run.Text).substr(box.From, from.Offset - box.From)) : box.X;
        int right = to < end ? box.TextX + Measurer.Width(font, std::u16string_view(run.Text).substr(box.From, to.Offset - box.From)) : box.X + box.Width;
        FillBox(dc, left + Margin, y, right + Margin, y + line->Height, Colours.Selection);
      }
      // The selection's text colour is used only for a box selected from end to end; a box
      // selected in part keeps its own colours.
      COLORREF colour = selected && from <= start && to >= end ? Colours.SelectionText : run.Colour;
      Metric metric = Measurer.MetricOf(font);
      // Text is placed by its top, so each font's ascent is taken from the shared baseline. This
      // lines up pieces of different faces and sizes.
      DrawText(dc, font, box.TextX + Margin, line->Baseline + Margin - Scroll - metric.Ascent,
               std::u16string_view(run.Text).substr(box.From, box.Length), box.From,
               selected && from <= start && to >= end ? std::vector<Colouring>() : run.Colours, colour);
      if (box.Readings && !run.Reading.Text.empty()) {
        Font ruby{run.Reading.Of, Face::Latin};
        DrawText(dc, ruby, box.RubyX + Margin, line->RubyBaseline + Margin - Scroll - Measurer.MetricOf(ruby).Ascent,
                 run.Reading.Text, 0, run.Reading.Colours, run.Reading.Colour);
      }
      if (box.Readings && !run.Second.Text.empty()) {
        Font ruby{run.Second.Of, Face::Latin};
        DrawText(dc, ruby, box.SecondX + Margin, line->SecondBaseline + Margin - Scroll - Measurer.MetricOf(ruby).Ascent,
                 run.Second.Text, 0, run.Second.Colours, run.Second.Colour);
      }
      // An underline one pixel high, two pixels below the baseline, for the word under the
      // pointer.
      if (pointed) FillBox(dc, x, line->Baseline + Margin - Scroll + 2, x + box.Width, line->Baseline + Margin - Scroll + 3, run.Colour);
      // The keyboard's word is framed while the pane has the focus.
      if (Focused && box.Word >= 0 && box.Word == Cursor) {
        COLORREF frame = Colours.Text;
        FillBox(dc, x - 1, y, x + box.Width + 1, y + 1, frame);
        FillBox(dc, x - 1, y + line->Height - 1, x + box.Width + 1, y + line->Height, frame);
        FillBox(dc, x - 1, y, x, y + line->Height, frame);
        FillBox(dc, x + box.Width, y, x + box.Width + 1, y + line->Height, frame);
      }
    }
  }
  SelectObject(dc, original);
  Measurer.dc = nullptr;
  EndPaint(Window, &paint);
}

LRESULT CALLBACK PaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Pane* pane = PaneOf(window);
  // The pane's state is made at its first message, whichever the backend sends first (WM_CREATE, WM_SETFONT).
  if (!pane) {
    // Without this a window that has no state would get one made just as it goes away.
    if (message == WM_DESTROY) return 0;
    auto made = std::make_unique<Pane>();
    made->Window = window;
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    made->Width = client.right - client.left;
    made->Height = client.bottom - client.top;
    pane = made.get();
    Panes[window] = std::move(made);
  }
  switch (message) {
    case WM_CREATE:
      return 0;
    case WM_DESTROY:
      // Done while the state still exists: releasing the capture sends WM_CAPTURECHANGED straight
      // back into this procedure, which would make a new state if the old one were already erased.
      if (GetCapture() == window) ReleaseCapture();
      Panes.erase(window);
      return 0;
    case WM_SETFONT: {
      LOGFONTW font = {};
      // Only the height is taken from the font. A null handle or a height of 0 changes nothing.
      if (wParam && GetObjectW(reinterpret_cast<HGDIOBJ>(wParam), sizeof font, &font) > 0 && font.lfHeight != 0) {
        pane->BaseHeight = std::abs(static_cast<int>(font.lfHeight));
        // Fonts and kept measurements go before the new layout, which would otherwise be measured
        // at the old size.
        pane->DeleteFonts();
        pane->Measurer.Forget();
        pane->Relayout(true);
      }
      return 0;
    }
    case WM_GETFONT:
      // The handle stays the pane's own and lasts until the next change of size.
      return reinterpret_cast<LRESULT>(pane->FontOf(Font{Role::Sense, Face::Latin}));
    case WM_SIZE: {
      int width = LOWORD(lParam), height = HIWORD(lParam);
      // Wrapping depends on the width alone; a new height only changes how far the text can
      // scroll.
      bool relayout = width != pane->Width;
      pane->Width = width;
      pane->Height = height;
      if (relayout) pane->Relayout(true);
      else pane->ScrollTo(pane->Scroll);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as done. Paint fills it together with the text, which avoids a
      // flash between the two.
      return 1;
    case WM_PAINT:
      pane->Paint();
      return 0;
    case WM_VSCROLL: {
      // A page is one step less than the window, so a strip of the old text stays in view: at a
      // height of 300 and a step of 32 it is 268. In a very low window it is a single step.
      int step = pane->LineStep(), page = std::max(step, pane->Height - step);
      switch (LOWORD(wParam)) {
        case SB_LINEUP: pane->ScrollTo(pane->Scroll - step); break;
        case SB_LINEDOWN: pane->ScrollTo(pane->Scroll + step); break;
        case SB_PAGEUP: pane->ScrollTo(pane->Scroll - page); break;
        case SB_PAGEDOWN: pane->ScrollTo(pane->Scroll + page); break;
        case SB_TOP: pane->ScrollTo(0); break;
        case SB_BOTTOM: pane->ScrollTo(pane->MostScroll()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO info = {};
          info.cbSize = sizeof info;
          info.fMask = SIF_TRACKPOS;
          GetScrollInfo(window, SB_VERT, &info);
          pane->ScrollTo(LOWORD(wParam) == SB_THUMBTRACK ? info.nTrackPos : static_cast<int>(HIWORD(wParam)));
          break;
        }
        default: break;
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      int notches = GET_WHEEL_DELTA_WPARAM(wParam);
      // A full notch is 120, so at base 16 it moves 120 * 3 * 32 / 120 = 96 pixels. Multiplying
      // first keeps the small deltas of fine wheels: 40 still gives 32. A positive delta goes up.
      pane->ScrollTo(pane->Scroll - notches * WheelLines * pane->LineStep() / WHEEL_DELTA);
      return 0;
    }
    case WM_MOUSEMOVE: {
      Hit hit = pane->HitAt(lParam);
      // During a drag the pointer only moves the selection's end; the word under it is not marked.
      if (pane->Dragging) {
        if (hit.At != pane->Caret) {
          pane->Caret = hit.At;
          pane->Moved = true;
          InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
      }
      // The request serves for one WM_MOUSELEAVE, so it is made again at the first move after the
      // pointer has come back.
      if (!pane->Tracking) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, window, 0};
        pane->Tracking = TrackMouseEvent(&track) != 0;
      }
      if (hit.Word != pane->Hover) {
        pane->Hover = hit.Word;
        InvalidateRect(window, nullptr, FALSE);
      }
      // WM_SETCURSOR came before this move: the shape follows the word now under the pointer.
      SetCursor(LoadCursorA(nullptr, pane->Hover >= 0 ? IDC_HAND : IDC_ARROW));
      return 0;
    }
    case WM_MOUSELEAVE:
      pane->Tracking = false;
      if (pane->Hover >= 0) {
        pane->Hover = -1;
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    case WM_SETCURSOR:
      // Only the text area gets the pane's pointer; over the scroll bar the system sets its own.
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorA(nullptr, pane->Hover >= 0 ? IDC_HAND : IDC_ARROW));
        return TRUE;
      }
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_LBUTTONDOWN: {
      SetFocus(window);
      Hit hit = pane->HitAt(lParam);
      // With Shift an existing selection keeps its anchor and just its other end moves. Otherwise
      // both ends are set to the point, which empties the selection.
      if (GetKeyState(VK_SHIFT) < 0 && pane->HasSelection()) {
        pane->Caret = hit.At;
      } else {
        pane->Anchor = pane->Caret = hit.At;
      }
      pane->DownWord = hit.Word;
      pane->Dragging = true;
      pane->Moved = false;
      // Keeps the moves and the release coming here when the drag leaves the window.
      SetCapture(window);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    case WM_LBUTTONUP: {
      // A release with no drag under way, as after a double click or a lost capture, chooses
      // nothing.
      if (!pane->Dragging) return 0;
      pane->Dragging = false;
      ReleaseCapture();
      Hit hit = pane->HitAt(lParam);
      // A click, not a drag: nothing became selected, and the button went up on the word it went
      // down on.
      if (!pane->HasSelection() && hit.Word >= 0 && hit.Word == pane->DownWord) {
        pane->Cursor = hit.Word;
        InvalidateRect(window, nullptr, FALSE);
        pane->Notify(PaneWordChosen, hit.Word);
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      pane->Dragging = false;
      return 0;
    // Comes in place of the second WM_LBUTTONDOWN, so no drag starts and the release that follows
    // leaves the word selected.
    case WM_LBUTTONDBLCLK: {
      Hit hit = pane->HitAt(lParam);
      auto span = pane->Spans.find(hit.Word);
      // A point on no word has the number -1, which IndexWords never enters, so it is not found.
      if (span != pane->Spans.end()) {
        pane->Anchor = span->second.first;
        pane->Caret = span->second.second;
        pane->Cursor = hit.Word;
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      pane->Focused = message == WM_SETFOCUS;
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_KEYDOWN: {
      bool control = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
      int step = pane->LineStep(), page = std::max(step, pane->Height - step);
      switch (wParam) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
          pane->MoveCursor(static_cast<int>(wParam), shift);
          return 0;
        case VK_RETURN:
          if (pane->Cursor >= 0) pane->Notify(PaneWordChosen, pane->Cursor);
          return 0;
        case VK_PRIOR: pane->ScrollTo(pane->Scroll - page); return 0;
        case VK_NEXT: pane->ScrollTo(pane->Scroll + page); return 0;
        case VK_HOME: pane->ScrollTo(0); return 0;
        case VK_END: pane->ScrollTo(pane->MostScroll()); return 0;
        // The value -1 fills both coordinate halves with -1, the sign of a menu opened by
        // keyboard.
        case VK_APPS: pane->ContextMenu(-1); return 0;
        case VK_F10:
          if (shift) {
            pane->ContextMenu(-1);
            return 0;
          }
          // F10 without Shift, like A and C without Control below, leaves the switch and is passed
          // to the parent.
          break;
        case 'A':
          if (control) {
            pane->SelectAll();
            return 0;
          }
          break;
        case 'C':
          if (control) {
            pane->Copy();
            return 0;
          }
          break;
        default: break;
      }
      // Keys the pane has no use for go to the main window (its accelerators and menus).
      return pane->Parent ? SendMessageA(pane->Parent, message, wParam, lParam) : 0;
    }
    case WM_CONTEXTMENU:
      pane->ContextMenu(lParam);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

Palette SystemPalette(const Settings& settings, std::vector<std::string>* problems) {
  Palette palette;
  palette.Background = GetSysColor(COLOR_WINDOW);
  palette.Text = GetSysColor(COLOR_WINDOWTEXT);
  // Needs the background set above, and is itself needed by the tone colours below.
  palette.Dark = IsDark(palette.Background);
  palette.Quiet = Mix(palette.Text, palette.Background, 40);
  palette.Tint = Mix(palette.Background, GetSysColor(COLOR_HIGHLIGHT), 15);
  palette.Selection = GetSysColor(COLOR_HIGHLIGHT);
  palette.SelectionText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  ToneColours(settings, palette.Dark, palette.Tones, problems);
  JyutpingColours(settings, palette.Dark, palette.JyutpingTones, problems);
  return palette;
}


BOOL RegisterPaneClass(HINSTANCE instance) {
  WNDCLASSA paneClass = {};
  // Without this style Windows sends no WM_LBUTTONDBLCLK, and a double click could not select a
  // word.
  paneClass.style = CS_DBLCLKS;
  paneClass.lpfnWndProc = PaneProc;
  paneClass.hInstance = instance;
  paneClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  paneClass.lpszClassName = PaneClassName;
  return RegisterClassA(&paneClass) != 0;
}

// The class must have been registered first. Returns null when the window cannot be made.
HWND CreatePagePane(HWND parent, DWORD style, int x, int y, int width, int height, HINSTANCE instance) {
  HWND pane = CreateWindowExA(0, PaneClassName, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, x, y, width, height,
                              parent, nullptr, instance, nullptr);
  if (!pane) return nullptr;
  SendMessageA(pane, WM_CREATE, 0, 0);  // makes its state, on a backend that sent no message yet
  // Set only after creation, so nothing that happens while the window is being made is reported to
  // the parent.
  if (Pane* state = PaneOf(pane)) state->Parent = parent;
  ShowWindow(pane, SW_SHOW);
  return pane;
}

// Replaces the pane's document. The words are indexed before the cursor is checked against them,
// and the layout comes last, since it takes the top character from the old lines and the text from
// the new document. The parent is not told of a changed cursor.
void ShowDocument(HWND window, Document document, bool keepTop) {
  Pane* pane = PaneOf(window);
  if (!pane) return;
  pane->Doc = std::move(document);
  pane->IndexWords();
  if (!keepTop) pane->Scroll = 0;
  pane->Hover = -1;
  // The cursor stays on its word if the new document still has that number and the view is kept;
  // otherwise it goes to the first word.
  if (!pane->Order.count(pane->Cursor)) pane->Cursor = pane->Words.empty() ? -1 : pane->Words.front();
  if (!keepTop) pane->Cursor = pane->Words.empty() ? -1 : pane->Words.front();
  // The old selection holds positions in the document just replaced, so it is dropped.
  pane->Anchor = pane->Caret = Position{};
  pane->Relayout(keepTop);
}

// Points at the pane's own copy: the next ShowDocument changes what it holds, and it ends with the
// window.
const Document* DocumentOf(HWND window) {
  Pane* pane = PaneOf(window);
  return pane ? &pane->Doc : nullptr;
}

// Repaints without a new layout, as colours change no widths. The colours stored in the document's
// runs stay as they are.
void SetPalette(HWND window, const Palette& palette) {
  if (Pane* pane = PaneOf(window)) {
    pane->Colours = palette;
    InvalidateRect(window, nullptr, FALSE);
  }
}

// Applies to what the pane itself copies, by key or menu; SelectedText leaves the readings out
// either way.
void SetCopyReadings(HWND window, bool on) {
  if (Pane* pane = PaneOf(window)) pane->CopyReadings = on;
}

std::u16string SelectedText(HWND window) {
  Pane* pane = PaneOf(window);
  return pane ? pane->Copied(false) : std::u16string();
}

// Gives -1 both for a window that is no pane and for a pane without a cursor.
int CursorWord(HWND window) {
  Pane* pane = PaneOf(window);
  return pane ? pane->Cursor : -1;
}

int PointerWord(HWND window) {
  Pane* pane = PaneOf(window);
  return pane ? pane->Hover : -1;
}

int ScrollOf(HWND window) {
  Pane* pane = PaneOf(window);
  return pane ? pane->Scroll : 0;
}

// Gives 0 only for a window that is no pane, since a height of 0 is never taken over.
int BaseFontHeight(HWND window) {
  Pane* pane = PaneOf(window);
  return pane ? pane->BaseHeight : 0;
}

// The boxes are in the layout's coordinates: add PaneMargin, and take off ScrollOf from a y, to
// get a place in the window. A change of width, font or document replaces the contents.
const Layout* LayoutOf(HWND window) {
  Pane* pane = PaneOf(window);
  return pane ? &pane->Lay : nullptr;
}

}  // namespace page
