// SPDX-License-Identifier: MIT
// Pane text: the EUC-CN bytes or the Unicode text an EDIT pane holds, what it shows, and the position of every
// shown place.
#ifndef GLOSSETS_PLATFORM_PANETEXT_H
#define GLOSSETS_PLATFORM_PANETEXT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Shown text is UTF-16, one unit per place, as a text widget counts them. CR LF and CR CR LF show as one
// line break; a CR before anything else shows as nothing and belongs to the place before it; bytes that do
// not decode show as U+FFFD and keep their byte count.
// A pane holds EUC-CN bytes (its text given as A text), positions counting bytes, or Unicode text (given as W
// text), positions counting UTF-16 units, as the Windows API counts them for a Unicode EDIT control. A Unicode
// pane keeps every line break as CR LF (a lone CR goes, CR CR LF and a lone LF become CR LF): it holds its shown
// text and where the breaks are, so that a long text is held once.
class PaneText {
 public:
  explicit PaneText(std::string_view bytes = {});
  explicit PaneText(std::u16string_view units);
  bool Wide() const { return wide_; }
  // The EUC-CN bytes; empty for a Unicode pane.
  const std::string& Bytes() const { return bytes_; }
  // How many positions the text has: its bytes, or its UTF-16 units.
  size_t Size() const { return wide_ ? shown_.size() + breaks_.size() : bytes_.size(); }
  // The text as a Unicode call reads it: a Unicode pane's units, or the bytes decoded with their line ends kept.
  std::u16string WindowText() const;
  const std::u16string& Shown() const { return shown_; }
  // Position of shown place `place` (0 .. Shown().size()); places past the end give Size().
  size_t ByteAt(size_t place) const;
  // The reader replaced `removed` shown places from `place` on with `typed` (UTF-16, '\n' or U+2029 a line
  // break). The text changes to match, a line break as CR LF; in bytes, typed text is encoded in EUC-CN, a
  // character that GB 2312 lacks as '?'.
  void Replace(size_t place, size_t removed, std::u16string_view typed);

 private:
  void Rebuild();
  bool wide_ = false;
  std::string bytes_;
  std::u16string shown_;
  std::vector<size_t> start_;  // bytes: the position of each shown place, plus the byte count at the end
  std::vector<uint32_t> breaks_;  // units: the places that are line breaks, each two units (CR LF)
};

// The text that a pane holding these bytes shows, in UTF-8, each line break one LF.
std::string ShownUtf8(std::string_view bytes);

#endif
