// Input text: walking its characters, showing them as UTF-8, and cutting long lines between them.
#include "text.h"

#include <cstdio>

#include "convert/convert.h"
#include "codepages/codepage.h"

namespace cli {

// Needs at < input.size(). In Big5, a lead byte without a valid second byte counts as one
// character of one byte, so a walk moves on even through broken text.
size_t CharEnd(const std::string& input, size_t at, bool big5) {
  if (!big5) {
    NextUtf8(input, &at);
    return at;
  }
  unsigned char lead = static_cast<unsigned char>(input[at]);
  bool pair = lead >= 0xA0 && at + 1 < input.size() && Big5Index(lead, static_cast<unsigned char>(input[at + 1])) > 0;
  return at + (pair ? 2 : 1);
}

std::string TypedText(const std::string& input, size_t from, size_t to, bool big5) {
  std::string_view part = std::string_view(input).substr(from, to - from);
  if (big5) return Big5ToUtf8(part);
  std::string out;
  for (size_t pos = 0; pos < part.size();) AppendUtf8(out, NextUtf8(part, &pos));
  return out;
}

// Counts the characters that start before to, so one that straddles it is included: two Big5 pairs
// with to = 3 count as 2.
size_t CharCount(const std::string& input, size_t to, bool big5) {
  size_t count = 0;
  for (size_t at = 0; at < to; at = CharEnd(input, at, big5)) count++;
  return count;
}

size_t CutPoint(const std::string& chunk, bool big5) {
  if (big5) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
    // Big5 is walked from the start because a second byte can look like a lead byte. Only an
    // unpaired lead at the very end is held back for the next piece.
    size_t boundary = 0;
    while (boundary + 1 < chunk.size()) boundary += Big5Index(bytes[boundary], bytes[boundary + 1]) > 0 ? 2 : 1;
    bool lead = boundary < chunk.size() && bytes[boundary] >= 0xA1 && bytes[boundary] <= 0xFE;
    return lead ? boundary : chunk.size();
  }
  // Cuts before the last character even if it is complete, and never at 0: a, b, E4, B8 is cut at
  // 2.
  for (size_t i = chunk.size(); i-- > 1;) {
    if ((static_cast<unsigned char>(chunk[i]) & 0xC0) != 0x80) return i;
  }
  return chunk.size();
}

size_t ByteOrderMarkBytes(const std::string& text, bool big5) {
  return !big5 && text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
}

// Takes bytes as 0 to 255, then EOF once to hand over an unfinished last line. What lies past a
// cut stays in line_ and opens the next piece.
void LineCutter::Put(int c) {
  if (c != EOF) line_ += static_cast<char>(c);
  if (line_.size() >= LineChunk && c != '\n') {
    size_t cut = CutPoint(line_, big5_);
    take_(line_.substr(0, cut));
    line_.erase(0, cut);
  }
  if ((c == '\n' || c == EOF) && !line_.empty()) {
    take_(line_);
    line_.clear();
  }
}

}  // namespace cli
