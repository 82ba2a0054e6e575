// SPDX-License-Identifier: MIT
// Input text: walking its characters, showing them as UTF-8, and cutting long lines between them.
#include "text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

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

namespace {

// The bytes of a character's UTF-8 form.
size_t Utf8Length(char32_t ch) { return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4; }

// Whether every character of the text comes back from decoding and encoding again as its own bytes.
bool IsWellFormedUtf8(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    size_t at = pos;
    char32_t ch = NextUtf8(text, &pos);
    if (pos - at != Utf8Length(ch) || (ch == 0xFFFD && text.substr(at, 3) != "\xEF\xBF\xBD")) return false;
  }
  return true;
}

}  // namespace

std::string TypedText(const std::string& input, size_t from, size_t to, bool big5) {
  std::string_view part = std::string_view(input).substr(from, to - from);
  if (big5) return Big5ToUtf8(part);
  if (IsWellFormedUtf8(part)) return std::string(part);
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

TextEncoding DetectEncoding(std::string_view start, bool ended) {
  TextEncoding found;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(start[i]); };
  if (start.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
    found.What = TextEncoding::Utf16;
    found.BigEndian = byte(0) == 0xFE;
    found.Marked = true;
    return found;
  }
  // Which of the even and the odd bytes hold anything but zeros.
  size_t probed = std::min(start.size(), Utf16ProbeBytes);
  bool evenSet = false, oddSet = false;
  for (size_t i = 0; i < probed; i++) (i % 2 == 0 ? evenSet : oddSet) |= byte(i) != 0;
  if (evenSet && oddSet) {
    found.What = TextEncoding::Bytes;
  } else if (probed < Utf16ProbeBytes && !ended) {
    return found;  // more bytes may still show a mark or break the zeros
  } else if (probed >= 4 && evenSet != oddSet) {
    found.What = TextEncoding::Utf16;
    found.BigEndian = oddSet;  // the zeros lead each unit
  } else {
    found.What = TextEncoding::Bytes;
  }
  return found;
}

void Utf16Decoder::Put(const char* bytes, size_t count, std::string* out) {
  std::string pending = std::move(odd_);
  pending.append(bytes, count);
  odd_.clear();
  size_t whole = pending.size() & ~size_t{1};
  for (size_t i = 0; i < whole; i += 2) {
    auto first = static_cast<unsigned char>(pending[i]), second = static_cast<unsigned char>(pending[i + 1]);
    units_ += static_cast<char16_t>(big_ ? first << 8 | second : second << 8 | first);
  }
  if (whole < pending.size()) odd_ = pending.substr(whole);
  // A high surrogate at the end waits for its low one.
  char16_t last = units_.empty() ? 0 : units_.back();
  bool waits = last >= 0xD800 && last <= 0xDBFF;
  *out += Utf16ToUtf8(std::u16string_view(units_).substr(0, units_.size() - (waits ? 1 : 0)));
  units_.erase(0, units_.size() - (waits ? 1 : 0));
}

void Utf16Decoder::Finish(std::string* out) {
  *out += Utf16ToUtf8(units_);
  units_.clear();
  if (!odd_.empty()) AppendUtf8(*out, 0xFFFD);
  odd_.clear();
}

void LineCutter::Put(const char* bytes, size_t count) {
  while (count > 0) {
    size_t n = std::min(count, LineChunk - line_.size());
    const void* lineFeed = memchr(bytes, '\n', n);
    if (lineFeed != nullptr) n = static_cast<size_t>(static_cast<const char*>(lineFeed) - bytes) + 1;
    line_.append(bytes, n);
    bytes += n;
    count -= n;
    if (lineFeed != nullptr) {
      take_(line_, true);
      line_.clear();
      inLine_ = false;
    } else if (line_.size() >= LineChunk) {
      inLine_ = true;
      size_t cut = CutPoint(line_, big5_);
      // Nothing taken: the taker went on inside the piece's first character, and takes the piece up again.
      line_.erase(0, std::min(take_(line_.substr(0, cut), false), cut));
    }
  }
}

void LineCutter::Finish() {
  // A line whose pieces were all taken still ends, with nothing more.
  if (!line_.empty() || inLine_) take_(line_, true);
  line_.clear();
  inLine_ = false;
}

void CharTally::Walk(size_t to) {
  size_t at = 0;
  while (at < to) {
    count_++;
    char byte = carry_[at];
    if (byte != ' ' && byte != '\t' && byte != '\r' && byte != '\n') throughText_ = count_;
    at = CharEnd(carry_, at, big5_);
  }
  carry_.erase(0, at);
}

void CharTally::Put(const char* bytes, size_t count) {
  carry_.append(bytes, count);
  // A character split by the block's end is counted once its last bytes have come.
  Walk(CutPoint(carry_, big5_));
}

void CharTally::Finish() { Walk(carry_.size()); }

}  // namespace cli
