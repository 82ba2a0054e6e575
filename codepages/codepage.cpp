// SPDX-License-Identifier: MIT
// Code pages: lookups in the generated Big5 and GB 2312 tables, and the text conversions over them.
#include "codepage.h"

#include <algorithm>

#include "tables.h"

namespace {

// The list ends at an entry whose Character is 0, so it needs no count; a ch of 0 stops there too
// and gives 0.
unsigned FindBeyond(const codetables::BeyondPlane* list, char32_t ch) {
  for (; list->Character != 0; list++) {
    if (list->Character == ch) return list->Code;
  }
  return 0;
}

}  // namespace

// Each lead byte owns a row of RowWidth slots indexed directly by the trail byte. Slots with no
// character hold 0, so only a lead or trail outside the table has to be turned away here.
char32_t Big5CodeToUnicode(unsigned lead, unsigned trail) {
  if (lead < codetables::LeadFirst || lead > Big5LeadLast || trail >= codetables::RowWidth) return 0;
  return codetables::Big5ToUnicode[(lead - codetables::LeadFirst) * codetables::RowWidth + trail];
}

unsigned UnicodeToBig5Code(char32_t ch) {
  return ch < codetables::UnicodeSlots ? codetables::UnicodeToBig5[ch] : FindBeyond(codetables::UnicodeToBig5Beyond, ch);
}

unsigned IntakeBig5Code(char32_t ch) {
  if (unsigned code = UnicodeToBig5Code(ch)) return code;
  const codetables::BeyondPlane* first = codetables::TraditionalToBig5;
  const codetables::BeyondPlane* last = first + codetables::TraditionalToBig5Count;
  // The binary search relies on the list being in character order. Its count leaves out the
  // closing pair of zeros, which would break that order at the end.
  const codetables::BeyondPlane* found = std::lower_bound(
      first, last, ch, [](const codetables::BeyondPlane& entry, char32_t key) { return entry.Character < key; });
  // lower_bound stops at the first entry not below ch, which may be a different character or the
  // end of the list, so both are checked.
  return found != last && found->Character == ch ? found->Code : 0;
}

char32_t GbCodeToUnicode(unsigned code) {
  unsigned lead = code >> 8, trail = code & 0xFF;
  // A code above 0xFFFF gives a lead above 0xFF and is refused here as well.
  if (lead < codetables::LeadFirst || lead > codetables::GbLeadLast) return 0;
  return codetables::GbToUnicode[(lead - codetables::LeadFirst) * codetables::RowWidth + trail];
}

unsigned UnicodeToGbCode(char32_t ch) {
  return ch < codetables::UnicodeSlots ? codetables::UnicodeToGb[ch] : FindBeyond(codetables::UnicodeToGbBeyond, ch);
}

// The caller must keep *pos below text.size(). A lead that forms no character is consumed alone,
// so 0xB0 0x41 gives U+FFFD and then "A".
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

char32_t NextUtf8(std::string_view text, size_t* pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char first = byte(*pos);
  // The leading bits tell how many continuation bytes follow; -1 marks a byte that cannot start a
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
  // The mask keeps the payload of the first byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. E4
  // B8 AD starts as 0x4, becomes 0x138 and ends as 0x4E2D.
  char32_t ch = first & (0x3F >> extra);
  for (int i = 1; i <= extra; i++) {
    unsigned char next = byte(*pos + i);
    if ((next & 0xC0) != 0x80) {
      (*pos)++;
      return 0xFFFD;
    }
    ch = ch << 6 | (next & 0x3F);
  }
  // The smallest value each length may encode; C0 80 would decode to 0, below 0x80, and is
  // rejected as overlong.
  static const char32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (ch < least[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
    (*pos)++;
    return 0xFFFD;
  }
  *pos += extra + 1;
  return ch;
}

// Does not check ch: surrogates must be replaced beforehand, as Utf16ToUtf8 does.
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

// With origins given, its size matches out after each character, so a double-byte code gets its
// position twice: "a中" yields 0, 1, 1.
std::string FromUtf8(std::string_view utf8, unsigned (*encode)(char32_t), std::vector<size_t>* origins) {
  std::string out;
  out.reserve(utf8.size());
  if (origins) {
    origins->clear();
    origins->reserve(utf8.size());  // no character takes more bytes in Big5 or EUC than in UTF-8
  }
  size_t pos = 0;
  while (pos < utf8.size()) {
    size_t from = pos;
    char32_t ch = NextUtf8(utf8, &pos);
    // The tables hold only double-byte codes, so ASCII must bypass encode or it would come out as
    // "?".
    unsigned code = ch < 0x80 ? 0 : encode(ch);
    if (ch < 0x80) {
      out += static_cast<char>(ch);
    } else if (code) {
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    } else {
      out += '?';
    }
    if (origins) {
      while (origins->size() < out.size()) origins->push_back(from);
    }
  }
  return out;
}

}  // namespace

std::string Utf8ToBig5(std::string_view utf8, std::vector<size_t>* origins) {
  return FromUtf8(utf8, IntakeBig5Code, origins);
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
    // 0 stands both for a missing trail and for an undecodable pair. Either way only the lead is
    // skipped, as the next byte may be ASCII in its own right.
    char32_t ch = pos + 1 < big5.size() ? Big5CodeToUnicode(lead, static_cast<unsigned char>(big5[pos + 1])) : 0;
    AppendUtf8(out, ch ? ch : 0xFFFD);
    pos += ch ? 2 : 1;
  }
  return out;
}

std::string EucToUtf8(std::string_view euc) {
  std::string out;
  // Only an estimate, at three UTF-8 bytes per pair; stray high bytes take three each and make the
  // string grow.
  out.reserve(euc.size() * 3 / 2);
  size_t pos = 0;
  while (pos < euc.size()) AppendUtf8(out, NextEuc(euc, &pos));
  return out;
}

void AppendUtf16(std::u16string& out, std::string_view utf8) {
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t ch = NextUtf8(utf8, &pos);
    if (ch >= 0x10000) {
      // U+20000 leaves 0x10000, giving the pair D840 DC00.
      ch -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (ch >> 10));
      out += static_cast<char16_t>(0xDC00 + (ch & 0x3FF));
    } else {
      out += static_cast<char16_t>(ch);
    }
  }
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input: no UTF-8 sequence gives more units than it has bytes.
  out.reserve(utf8.size());
  AppendUtf16(out, utf8);
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 3);
  for (size_t i = 0; i < utf16.size(); i++) {
    char32_t ch = utf16[i];
    if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      // The increment consumes the low surrogate, so the loop does not meet it again as a lone
      // one.
      ch = 0x10000 + ((ch - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (ch >= 0xD800 && ch <= 0xDFFF) {
      ch = 0xFFFD;  // a lone surrogate
    }
    AppendUtf8(out, ch);
  }
  return out;
}
