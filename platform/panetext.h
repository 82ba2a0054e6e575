// Pane text: the EUC-CN bytes or the Unicode text an EDIT pane holds, what it shows, and the position of every
// shown place.
#ifndef GLOSSETS_PLATFORM_PANETEXT_H
#define GLOSSETS_PLATFORM_PANETEXT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Shown text is UTF-16, one unit per place, as a text widget counts them. CR LF and CR CR LF show as one
// line break; a CR before anything else shows as nothing and belongs to the place before it; bytes that do
// not decode show as U+FFFD and keep their byte count.
// A pane holds EUC-CN bytes (its text given as A text), positions counting bytes, or Unicode text (given as W
// text), positions counting UTF-16 units, as the Windows API counts them for a Unicode EDIT control.
class PaneText {
 public:
  explicit PaneText(std::string_view bytes = {});
  explicit PaneText(std::u16string_view units);
  bool Wide() const { return wide_; }
  // The EUC-CN bytes; empty for a Unicode pane.
  const std::string& Bytes() const { return bytes_; }
  // The Unicode text of a Unicode pane, line breaks as CR LF; empty for a pane of bytes.
  const std::u16string& Units() const { return units_; }
  // How many positions the text has: its bytes, or its UTF-16 units.
  size_t Size() const { return wide_ ? units_.size() : bytes_.size(); }
  // The text as a Unicode call reads it: the units, or the bytes decoded with their line ends kept.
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
  std::u16string units_;
  std::u16string shown_;
  std::vector<size_t> start_;  // bytes: the position of each shown place, plus the byte count at the end
  // Units: (place, position - place) wherever that difference changes, so that a long text of few line
  // breaks keeps few entries.
  std::vector<std::pair<uint32_t, uint32_t>> skips_;
};

// The text that a pane holding these bytes shows, in UTF-8, each line break one LF.
std::string ShownUtf8(std::string_view bytes);

#endif
