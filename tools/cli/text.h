// SPDX-License-Identifier: MIT
// Input text, UTF-8 or Big5: its characters as the intake and the conversion take them, and where long lines are cut.
#ifndef GLOSSETS_TOOLS_CLI_TEXT_H
#define GLOSSETS_TOOLS_CLI_TEXT_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace cli {

// Where the input character at byte `at` ends: the same steps as the intake's (UTF-8) or the conversion's (Big5).
size_t CharEnd(const std::string& input, size_t at, bool big5);
// Input bytes from..to as UTF-8 text, malformed bytes shown as U+FFFD.
std::string TypedText(const std::string& input, size_t from, size_t to, bool big5);
// The characters before byte `to`, counted the way CharEnd walks them.
size_t CharCount(const std::string& input, size_t to, bool big5);
// Where a piece of a line may end without splitting a character. UTF-8: before the last byte that is not a
// continuation byte. Big5: after the last character as the conversion takes them, walking from the start,
// since a trail byte may look like ASCII; a possible lead byte at the very end waits for the next piece.
size_t CutPoint(const std::string& chunk, bool big5);

// The bytes of a UTF-8 byte-order mark at the start of a text (3), which the program drops; 0 when there is
// none, and always for Big5 text.
size_t ByteOrderMarkBytes(const std::string& text, bool big5);

// How a text is written, as its first bytes show: UTF-16 by a byte-order mark at its start or by a zero at every
// other byte of its first Utf16ProbeBytes (the order the zeros show), else the bytes as they are (UTF-8 or Big5).
struct TextEncoding {
  enum Kind { Undecided, Bytes, Utf16 } What = Undecided;
  bool BigEndian = false;
  bool Marked = false;  // a byte-order mark opens the text
};
constexpr size_t Utf16ProbeBytes = 256;
// The encoding that a text's first bytes show; Undecided while they could still be UTF-16 without a mark and
// fewer than Utf16ProbeBytes have come (`ended`: no more will). A text of fewer than 4 bytes is never taken for
// unmarked UTF-16.
TextEncoding DetectEncoding(std::string_view start, bool ended);

// Turns UTF-16 in one byte order, arriving in blocks, into UTF-8; a unit or a surrogate pair cut between two
// blocks waits for the next, a lone surrogate or a last odd byte becomes U+FFFD.
class Utf16Decoder {
 public:
  explicit Utf16Decoder(bool bigEndian) : big_(bigEndian) {}
  void Put(const char* bytes, size_t count, std::string* out);
  void Finish(std::string* out);

 private:
  bool big_;
  std::u16string units_;
  std::string odd_;  // the first byte of a unit cut in two
};

// A line longer than this is glossed in pieces, so that memory stays bounded whatever the input.
constexpr size_t LineChunk = 4096;

// Takes the input a block at a time and hands on every line, with its LF, and every piece of a long one, as it
// is complete. A piece is at most LineChunk bytes and ends between characters; its taker says how many of its
// bytes it took, and the rest begins the next piece, so that a word is never cut in two. A taker that takes
// none must make progress of its own (within the piece's first character), or it is handed the piece forever.
class LineCutter {
 public:
  // Takes `text`, a whole line (or the input's last bytes) when `whole`, else the start of a long line; gives
  // how many bytes of it were taken, all of them for a whole line.
  using Taker = std::function<size_t(const std::string& text, bool whole)>;
  LineCutter(bool big5, Taker take) : big5_(big5), take_(std::move(take)) {}
  void Put(const char* bytes, size_t count);
  // The end of the input: what is left is the last line.
  void Finish();

 private:
  bool big5_;
  Taker take_;
  std::string line_;
  bool inLine_ = false;  // pieces of the line have been handed on
};

// Counts the characters of a text that arrives in blocks, as CharCount walks them: all of them, and those up to
// the last one that is not white space; it keeps no more than a character's bytes.
class CharTally {
 public:
  explicit CharTally(bool big5) : big5_(big5) {}
  void Put(const char* bytes, size_t count);
  void Finish();
  size_t ThroughText() const { return throughText_; }

 private:
  void Walk(size_t to);
  bool big5_;
  std::string carry_;
  size_t count_ = 0;
  size_t throughText_ = 0;
};

}  // namespace cli

#endif
