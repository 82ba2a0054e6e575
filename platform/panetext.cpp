// SPDX-License-Identifier: MIT
// Pane text: decodes a pane's EUC-CN bytes for showing and keeps each shown place's byte position.
#include "panetext.h"

#include "codepages/codepage.h"

namespace {

// Walks the places that EUC-CN bytes show as, calling place(unit, begin) with each one's UTF-16 unit and the
// byte where it begins.
template <class Place>
void WalkShown(std::string_view text, Place place) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t begin = pos;
    if (text[pos] == '\r') {
      if (text.substr(pos, 2) == "\r\n") {
        pos += 2;
      } else if (text.substr(pos, 3) == "\r\r\n") {
        pos += 3;
      } else {
        pos++;  // a lone CR shows as nothing and stays with the place before it
        continue;
      }
      place(u'\n', begin);
    } else {
      char32_t ch = NextEuc(text, &pos);
      place(static_cast<char16_t>(ch), begin);  // GB 2312 lies within the basic plane
    }
  }
}

}  // namespace

PaneText::PaneText(std::string_view bytes) : bytes_(bytes) { Rebuild(); }

void PaneText::Rebuild() {
  shown_.clear();
  start_.clear();
  WalkShown(bytes_, [this](char16_t unit, size_t begin) {
    shown_ += unit;
    start_.push_back(begin);
  });
  start_.push_back(bytes_.size());
}

std::string ShownUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  WalkShown(bytes, [&out](char16_t unit, size_t) {
    if (unit < 0x80) out += static_cast<char>(unit);
    else AppendUtf8(out, unit);
  });
  return out;
}

size_t PaneText::ByteAt(size_t place) const { return place < start_.size() ? start_[place] : bytes_.size(); }

void PaneText::Replace(size_t place, size_t removed, std::u16string_view typed) {
  size_t from = ByteAt(place);
  size_t to = place + removed < start_.size() ? ByteAt(place + removed) : bytes_.size();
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
