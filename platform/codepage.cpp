// Code pages: tables for Big5 and GB 2312 made once from glibc iconv, and the text conversions over them.
#include "codepage.h"

#include <iconv.h>

#include <array>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// Decodes one multibyte code with iconv; 0 unless it gives exactly one character outside private use.
char32_t DecodeOne(iconv_t cd, const char* bytes, size_t count) {
  // A converter that iconv_open could not supply makes every code decode to 0, so its table
  // entries stay empty and the build still finishes.
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  // Puts the descriptor back in its initial state, so that a code that failed before cannot affect
  // this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[4];
  for (size_t i = 0; i < count; i++) in[i] = bytes[i];
  char32_t out[4] = {0, 0, 0, 0};
  char* inp = in;
  size_t inleft = count;
  char* outp = reinterpret_cast<char*>(out);
  size_t outleft = sizeof out;
  if (iconv(cd, &inp, &inleft, &outp, &outleft) == static_cast<size_t>(-1) || inleft != 0) return 0;
  if (sizeof out - outleft != sizeof(char32_t)) return 0;
  char32_t ch = out[0];
  if (ch >= 0xE000 && ch <= 0xF8FF) return 0;
  return ch;
}

// In both vectors 0 means no character. The trail byte is used as it stands: 0xA440 is at (0xA4 -
// 0xA1) * 256 + 0x40 = 832.
struct Tables {
  std::vector<char32_t> Big5;  // index (lead - 0xA1) * 256 + trail
  std::vector<char32_t> Gb;    // index (lead - 0xA1) * 256 + trail
  std::unordered_map<char32_t, unsigned> FromUnicodeBig5;
  std::unordered_map<char32_t, unsigned> FromUnicodeGb;
};

// The first caller builds the tables and any other thread waits in call_once; afterwards they are
// only read, so lookups take no lock.
const Tables& Get() {
  static Tables tables;
  static std::once_flag once;
  std::call_once(once, [] {
    tables.Big5.assign(94 * 256, 0);
    tables.Gb.assign(94 * 256, 0);
    iconv_t cp950 = iconv_open("UTF-32LE", "CP950");
    iconv_t hkscs = iconv_open("UTF-32LE", "BIG5-HKSCS");
    iconv_t gb = iconv_open("UTF-32LE", "EUC-CN");
    for (unsigned lead = 0xA1; lead <= 0xFE; lead++) {
      for (unsigned trail = 0x40; trail <= 0xFE; trail++) {
        if (trail > 0x7E && trail < 0xA1) continue;
        unsigned code = lead << 8 | trail;
        char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        // The range is compared on the whole code, so row 0xC6 is split: 0xC67E comes from CP950,
        // 0xC6A1 from BIG5-HKSCS.
        bool fromHkscs = code >= 0xC6A1 && code <= 0xC8FE;
        char32_t ch = DecodeOne(fromHkscs ? hkscs : cp950, bytes, 2);
        tables.Big5[(lead - 0xA1) * 256 + trail] = ch;
        if (ch) tables.FromUnicodeBig5.emplace(ch, code);  // the lowest code of a character wins
        if (trail >= 0xA1 && lead <= 0xF7) {
          char32_t g = DecodeOne(gb, bytes, 2);
          tables.Gb[(lead - 0xA1) * 256 + trail] = g;
          if (g) tables.FromUnicodeGb.emplace(g, code);
        }
      }
    }
    for (iconv_t cd : {cp950, hkscs, gb})
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  });
  return tables;
}

}  // namespace

// The range check must come before the lookup: it keeps the index inside the 94 rows, the highest
// being 93 * 256 + 0xFE.
char32_t Big5CodeToUnicode(unsigned lead, unsigned trail) {
  if (lead < 0xA1 || lead > 0xFE || trail < 0x40 || trail > 0xFE || (trail > 0x7E && trail < 0xA1)) return 0;
  return Get().Big5[(lead - 0xA1) * 256 + trail];
}

// 0 can stand for "no code" because the lowest code in the map is 0xA140.
unsigned UnicodeToBig5Code(char32_t ch) {
  const auto& map = Get().FromUnicodeBig5;
  auto found = map.find(ch);
  return found == map.end() ? 0 : found->second;
}

char32_t GbCodeToUnicode(unsigned code) {
  unsigned lead = code >> 8, trail = code & 0xFF;
  if (lead < 0xA1 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE) return 0;
  return Get().Gb[(lead - 0xA1) * 256 + trail];
}

unsigned UnicodeToGbCode(char32_t ch) {
  const auto& map = Get().FromUnicodeGb;
  auto found = map.find(ch);
  return found == map.end() ? 0 : found->second;
}

// Needs *pos inside the text. A bad pair uses up only its first byte, so 0xB0 followed by 'A'
// gives U+FFFD and then 'A'.
char32_t NextEuc(std::string_view text, size_t* pos) {
  unsigned char lead = static_cast<unsigned char>(text[*pos]);
  if (lead < 0x80) {
    (*pos)++;
    return lead;
  }
  if (*pos + 1 < text.size()) {
    unsigned char trail = static_cast<unsigned char>(text[*pos + 1]);
    char32_t ch = GbCodeToUnicode(lead << 8 | trail);
    if (ch) {
      *pos += 2;
      return ch;
    }
  }
  (*pos)++;
  return 0xFFFD;
}

// Needs *pos inside the text, and moves it by at least one byte even on malformed input, so a
// caller's loop ends.
char32_t NextUtf8(std::string_view text, size_t* pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char first = byte(*pos);
  // Counts the continuation bytes the first byte announces; -1 marks a byte that cannot start a
  // character.
  int extra = first < 0x80 ? 0 : (first & 0xE0) == 0xC0 ? 1 : (first & 0xF0) == 0xE0 ? 2 : (first & 0xF8) == 0xF0 ? 3 : -1;
  if (extra == 0) {
    (*pos)++;
    return first;
  }
  if (extra < 0 || *pos + extra >= text.size()) {
    (*pos)++;
    return 0xFFFD;
  }
  // The mask keeps the first byte's payload bits. E4 B8 AD starts as 4, becomes 0x138, then
  // 0x4E2D.
  char32_t ch = first & (0x3F >> extra);
  for (int i = 1; i <= extra; i++) {
    unsigned char next = byte(*pos + i);
    if ((next & 0xC0) != 0x80) {
      (*pos)++;
      return 0xFFFD;
    }
    ch = ch << 6 | (next & 0x3F);
  }
  // The least value each length may encode: C0 80 decodes to 0, below 0x80, and is refused as
  // overlong.
  static const char32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (ch < least[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
    (*pos)++;
    return 0xFFFD;
  }
  *pos += extra + 1;
  return ch;
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | ch >> 6);
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | ch >> 12);
    out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | ch >> 18);
    out += static_cast<char>(0x80 | (ch >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

namespace {

// When given, origins gets one entry per output byte: the offset in utf8 where its character
// starts. 'A' followed by a three-byte character with a code gives 0, 1, 1.
std::string FromUtf8(std::string_view utf8, unsigned (*encode)(char32_t), std::vector<size_t>* origins) {
  std::string out;
  out.reserve(utf8.size());
  if (origins) origins->clear();
  size_t pos = 0;
  while (pos < utf8.size()) {
    size_t from = pos;
    char32_t ch = NextUtf8(utf8, &pos);
    unsigned code = ch < 0x80 ? 0 : encode(ch);
    if (ch < 0x80) {
      out += static_cast<char>(ch);
    } else if (code) {
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    } else {
      out += '?';
    }
    // resize fills only the entries added for this character, whether it gave one byte or two.
    if (origins) origins->resize(out.size(), from);
  }
  return out;
}

}  // namespace

std::string Utf8ToBig5(std::string_view utf8, std::vector<size_t>* origins) {
  return FromUtf8(utf8, UnicodeToBig5Code, origins);
}

std::string Utf8ToEuc(std::string_view utf8) { return FromUtf8(utf8, UnicodeToGbCode, nullptr); }

std::string Big5ToUtf8(std::string_view big5) {
  std::string out;
  size_t pos = 0;
  while (pos < big5.size()) {
    unsigned char lead = static_cast<unsigned char>(big5[pos]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      pos++;
      continue;
    }
    // A lead byte at the very end has no trail to read, and counts as no character.
    char32_t ch = pos + 1 < big5.size() ? Big5CodeToUnicode(lead, static_cast<unsigned char>(big5[pos + 1])) : 0;
    AppendUtf8(out, ch ? ch : 0xFFFD);
    pos += ch ? 2 : 1;
  }
  return out;
}

std::string EucToUtf8(std::string_view euc) {
  std::string out;
  // A two-byte code often becomes three bytes of UTF-8. This is only a starting capacity; the
  // string still grows if needed.
  out.reserve(euc.size() * 3 / 2);
  size_t pos = 0;
  while (pos < euc.size()) AppendUtf8(out, NextEuc(euc, &pos));
  return out;
}
