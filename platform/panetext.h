// SPDX-License-Identifier: MIT
// Pane text: the EUC-CN bytes an EDIT pane holds, what it shows, and the byte position of every shown place.
#ifndef GLOSSETS_PLATFORM_PANETEXT_H
#define GLOSSETS_PLATFORM_PANETEXT_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Shown text is UTF-16, one unit per place, as a text widget counts them. CR LF and CR CR LF show as one
// line break; a CR before anything else shows as nothing and belongs to the place before it; bytes that do
// not decode show as U+FFFD and keep their byte count.
class PaneText {
 public:
  explicit PaneText(std::string_view bytes = {});
  const std::string& Bytes() const { return bytes_; }
  const std::u16string& Shown() const { return shown_; }
  // Byte position of shown place `place` (0 .. Shown().size()); places past the end give the byte count.
  size_t ByteAt(size_t place) const;
  // The reader replaced `removed` shown places from `place` on with `typed` (UTF-16, '\n' or U+2029 a line
  // break). The bytes change to match: typed text is encoded in EUC-CN, a line break as CR LF, a character
  // that GB 2312 lacks as '?'.
  void Replace(size_t place, size_t removed, std::u16string_view typed);

 private:
  void Rebuild();
  std::string bytes_;
  std::u16string shown_;
  std::vector<size_t> start_;  // byte position of each shown place, plus the byte count at the end
};

// The text that a pane holding these bytes shows, in UTF-8, each line break one LF.
std::string ShownUtf8(std::string_view bytes);

#endif
