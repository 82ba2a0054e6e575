// SPDX-License-Identifier: MIT
// Pane text: decodes a pane's EUC-CN bytes or takes its Unicode text for showing, and keeps each shown place's
// position.
#include "panetext.h"

#include <algorithm>

#include "codepages/codepage.h"

namespace {

// Walks the places that a text shows as, calling place(unit, begin) with each one's UTF-16 unit and the
// position where it begins; next(text, &pos) decodes one character.
template <class Char, class Next, class Place>
void WalkShown(std::basic_string_view<Char> text, Next next, Place place) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t begin = pos;
    if (text[pos] == '\r') {
      if (pos + 1 < text.size() && text[pos + 1] == '\n') {
        pos += 2;
      } else if (pos + 2 < text.size() && text[pos + 1] == '\r' && text[pos + 2] == '\n') {
        pos += 3;
      } else {
        pos++;  // a lone CR shows as nothing and stays with the place before it
        continue;
      }
      place(u'\n', begin);
    } else {
      place(next(text, &pos), begin);
    }
  }
}

// GB 2312 lies within the basic plane.
char16_t NextEucUnit(std::string_view text, size_t* pos) { return static_cast<char16_t>(NextEuc(text, pos)); }
char16_t NextUnit(std::u16string_view text, size_t* pos) { return text[(*pos)++]; }

}  // namespace

PaneText::PaneText(std::string_view bytes) : bytes_(bytes) { Rebuild(); }

PaneText::PaneText(std::u16string_view units) : wide_(true) {
  shown_.reserve(units.size());
  WalkShown(units, NextUnit, [this](char16_t unit, size_t) { shown_ += unit; });
  Rebuild();
}

void PaneText::Rebuild() {
  if (wide_) {
    breaks_.clear();
    for (size_t place = 0; place < shown_.size(); place++)
      if (shown_[place] == u'\n') breaks_.push_back(static_cast<uint32_t>(place));
    return;
  }
  shown_.clear();
  start_.clear();
  WalkShown(std::string_view(bytes_), NextEucUnit, [this](char16_t unit, size_t begin) {
    shown_ += unit;
    start_.push_back(begin);
  });
  start_.push_back(bytes_.size());
}

std::string ShownUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  WalkShown(bytes, NextEucUnit, [&out](char16_t unit, size_t) {
    if (unit < 0x80) out += static_cast<char>(unit);
    else AppendUtf8(out, unit);
  });
  return out;
}

std::u16string PaneText::WindowText() const {
  std::u16string text;
  if (wide_) {
    text.reserve(Size());
    for (char16_t unit : shown_) {
      if (unit == u'\n') text += u'\r';
      text += unit;
    }
    return text;
  }
  text.reserve(bytes_.size());
  size_t pos = 0;
  while (pos < bytes_.size()) text += NextEucUnit(bytes_, &pos);
  return text;
}

size_t PaneText::ByteAt(size_t place) const {
  if (!wide_) return place < start_.size() ? start_[place] : bytes_.size();
  if (place >= shown_.size()) return Size();
  return place + static_cast<size_t>(std::lower_bound(breaks_.begin(), breaks_.end(), place) - breaks_.begin());
}

void PaneText::Replace(size_t place, size_t removed, std::u16string_view typed) {
  if (wide_) {
    std::u16string shown;
    for (char16_t ch : typed) {
      if (ch == u'\n' || ch == 0x2029) shown += u'\n';
      else if (ch != u'\r') shown += ch;
    }
    size_t end = std::min(place + removed, shown_.size());
    place = std::min(place, end);
    shown_.replace(place, end - place, shown);
    Rebuild();
    return;
  }
  size_t from = ByteAt(place);
  size_t to = ByteAt(place + removed);
  std::string encoded;
  for (size_t i = 0; i < typed.size(); i++) {
    char32_t ch = typed[i];
    if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < typed.size()) i++;  // a surrogate pair: GB 2312 has none
    if (ch == u'\n' || ch == 0x2029) {
      encoded += "\r\n";
    } else if (ch == u'\r') {
      continue;
    } else if (ch < 0x80) {
      encoded += static_cast<char>(ch);
    } else if (unsigned code = UnicodeToGbCode(ch)) {
      encoded += static_cast<char>(code >> 8);
      encoded += static_cast<char>(code & 0xFF);
    } else {
      encoded += '?';
    }
  }
  bytes_.replace(from, to - from, encoded);
  Rebuild();
}
