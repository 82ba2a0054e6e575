// Pane text: decodes a pane's EUC-CN bytes for showing and keeps each shown place's byte position.
#include "panetext.h"

#include "codepages/codepage.h"

PaneText::PaneText(std::string_view bytes) : bytes_(bytes) { Rebuild(); }

void PaneText::Rebuild() {
  shown_.clear();
  start_.clear();
  std::string_view text = bytes_;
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
      shown_ += u'\n';
    } else {
      char32_t ch = NextEuc(text, &pos);
      shown_ += static_cast<char16_t>(ch);  // GB 2312 lies within the basic plane
    }
    start_.push_back(begin);
  }
  start_.push_back(bytes_.size());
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
