// SPDX-License-Identifier: MIT
// glossets-codetables: writes the code tables as C++ arrays, decoding every code with glibc's converters.
//
// usage: glossets-codetables OUTPUT.cpp SOURCES.txt. Each table is one entry of Tables below, so another table is one more
// function and one more line there (and its declaration in codepages/tables.h).
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "codepages/big5codes.h"
#include "codepages/tables.h"
#include "pinned/pinned.h"

namespace {

using codetables::LeadFirst;
using codetables::RowWidth;

struct Converter {
  iconv_t Handle;
  explicit Converter(const char* from) : Handle(iconv_open("UTF-32LE", from)) {
    if (Handle == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("iconv cannot decode ") + from);
  }
  ~Converter() { iconv_close(Handle); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // One double-byte code as its character; 0 unless it gives exactly one character outside private use.
  char32_t Decode(unsigned lead, unsigned trail) const {
    iconv(Handle, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char32_t out[4] = {0, 0, 0, 0};
    char* inp = in;
    size_t inleft = sizeof in;
    char* outp = reinterpret_cast<char*>(out);
    size_t outleft = sizeof out;
    if (iconv(Handle, &inp, &inleft, &outp, &outleft) == static_cast<size_t>(-1) || inleft != 0) return 0;
    if (sizeof out - outleft != sizeof(char32_t)) return 0;
    char32_t ch = out[0];
    if (ch >= 0xE000 && ch <= 0xF8FF) return 0;
    return ch;
  }
};

std::vector<unsigned> Big5Forward() {
  Converter cp950("CP950");
  Converter hkscs("BIG5-HKSCS");
  std::vector<unsigned> table(codetables::Big5Rows * RowWidth, 0);
  for (unsigned lead = LeadFirst; lead <= Big5LeadLast; lead++) {
    for (unsigned trail = 0; trail < RowWidth; trail++) {
      if (!IsBig5Trail(trail)) continue;
      unsigned code = lead << 8 | trail;
      const Converter& from = code >= 0xC6A1 && code <= 0xC8FE ? hkscs : cp950;
      table[(lead - LeadFirst) * RowWidth + trail] = from.Decode(lead, trail);
    }
  }
  return table;
}

std::vector<unsigned> GbForward() {
  Converter gb("EUC-CN");
  std::vector<unsigned> table(codetables::GbRows * RowWidth, 0);
  for (unsigned lead = LeadFirst; lead <= codetables::GbLeadLast; lead++) {
    for (unsigned trail = 0xA1; trail <= 0xFE; trail++) table[(lead - LeadFirst) * RowWidth + trail] = gb.Decode(lead, trail);
  }
  return table;
}

unsigned CodeAt(size_t i) { return static_cast<unsigned>((LeadFirst + i / RowWidth) << 8 | i % RowWidth); }

// The reverse of a forward table over the Basic Multilingual Plane; walking the codes upward lets the lowest
// code of a character win.
std::vector<unsigned> Reverse(const std::vector<unsigned>& forward) {
  std::vector<unsigned> table(codetables::UnicodeSlots, 0);
  for (size_t i = 0; i < forward.size(); i++) {
    unsigned ch = forward[i];
    if (ch != 0 && ch < codetables::UnicodeSlots && table[ch] == 0) table[ch] = CodeAt(i);
  }
  return table;
}

// The characters beyond that plane, as pairs of character and lowest code, ended by a pair of zeros.
std::vector<unsigned> ReverseBeyond(const std::vector<unsigned>& forward) {
  std::vector<unsigned> pairs;
  for (size_t i = 0; i < forward.size(); i++) {
    unsigned ch = forward[i];
    bool seen = false;
    for (size_t j = 0; j < pairs.size(); j += 2) seen = seen || pairs[j] == ch;
    if (ch >= codetables::UnicodeSlots && !seen) pairs.insert(pairs.end(), {ch, CodeAt(i)});
  }
  pairs.insert(pairs.end(), {0, 0});
  return pairs;
}

// "U+53D1" as a code point; 0 when it is not one.
unsigned CodePoint(const std::string& field) {
  if (field.size() < 3 || field.compare(0, 2, "U+") != 0) return 0;
  char* end = nullptr;
  unsigned long value = std::strtoul(field.c_str() + 2, &end, 16);
  return *end == 0 && value <= 0x10FFFF ? static_cast<unsigned>(value) : 0;
}

// For each character that Big5 lacks, the lowest Big5 code of the first of its traditional variants
// (kTraditionalVariant, in Unihan's order) that Big5 has: simplified text then reads as traditional. Pairs in
// character order, ended by a pair of zeros. The pinned Unihan is named in SOURCES.txt; without it the list is
// empty and the build goes on.
std::vector<unsigned> TraditionalToBig5(const std::string& sourcesPath, const std::vector<unsigned>& big5) {
  std::vector<unsigned> reverse = Reverse(big5), beyond = ReverseBeyond(big5);
  auto codeOf = [&](unsigned ch) {
    if (ch < codetables::UnicodeSlots) return reverse[ch];
    for (size_t j = 0; j + 1 < beyond.size(); j += 2)
      if (beyond[j] == ch) return beyond[j + 1];
    return 0u;
  };
  std::vector<unsigned> pairs;
  try {
    std::vector<pinned::PinnedSource> sources = pinned::ParseSourceList(pinned::ReadWholeFile(sourcesPath));
    const pinned::PinnedSource& variants = pinned::FindSource(sources, "unihan-variants");
    std::istringstream lines(pinned::Bunzip2Bytes(pinned::ReadPinnedFile(variants.file, variants.sha256)));
    // Unihan lists its lines in code point order.
    for (std::string line; std::getline(lines, line);) {
      std::istringstream fields(line);
      std::string code, field, value;
      if (!(fields >> code >> field) || field != "kTraditionalVariant") continue;
      unsigned ch = CodePoint(code);
      if (ch == 0 || codeOf(ch) != 0) continue;
      while (fields >> value) {
        unsigned found = codeOf(CodePoint(value));
        if (found != 0) {
          pairs.insert(pairs.end(), {ch, found});
          break;
        }
      }
    }
    if (pairs.empty()) throw pinned::SourceError(variants.file + ": no kTraditionalVariant found");
  } catch (const std::exception& error) {
    fprintf(stderr, "glossets-codetables: %s; simplified characters will not be read as traditional\n",
            error.what());
  }
  pairs.insert(pairs.end(), {0, 0});
  return pairs;
}

// One array definition; with `pairs` the values are written two to a brace, for an array of structures.
void WriteArray(std::ostream& out, const char* type, const char* name, const std::vector<unsigned>& values,
                bool pairs) {
  out << "const " << type << " " << name << "[" << values.size() / (pairs ? 2 : 1) << "] = {";
  for (size_t i = 0; i < values.size(); i++) {
    if (i % 16 == 0) out << "\n ";
    if (pairs) out << (i % 2 == 0 ? " {" : " ") << values[i] << (i % 2 == 0 ? "," : "},");
    else out << " " << values[i] << ",";
  }
  out << "\n};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: glossets-codetables OUTPUT.cpp SOURCES.txt\n", stderr);
    return 2;
  }
  try {
    std::vector<unsigned> big5 = Big5Forward();
    std::vector<unsigned> gb = GbForward();
    struct Table {
      const char* Type;
      const char* Name;
      std::vector<unsigned> Values;
      bool Pairs;
    };
    const Table tables[] = {
        {"char32_t", "Big5ToUnicode", big5, false},
        {"char32_t", "GbToUnicode", gb, false},
        {"uint16_t", "UnicodeToBig5", Reverse(big5), false},
        {"uint16_t", "UnicodeToGb", Reverse(gb), false},
        {"BeyondPlane", "UnicodeToBig5Beyond", ReverseBeyond(big5), true},
        {"BeyondPlane", "UnicodeToGbBeyond", ReverseBeyond(gb), true},
        {"BeyondPlane", "TraditionalToBig5", TraditionalToBig5(argv[2], big5), true},
    };
    std::ostringstream text;
    text << "// Code tables generated by glossets-codetables from glibc's converters; do not edit.\n"
            "#include \"codepages/tables.h\"\n\nnamespace codetables {\n\n";
    for (const Table& table : tables) WriteArray(text, table.Type, table.Name, table.Values, table.Pairs);
    text << "const unsigned TraditionalToBig5Count = " << tables[6].Values.size() / 2 - 1 << ";\n\n";
    text << "}  // namespace codetables\n";
    std::ofstream file(argv[1], std::ios::binary);
    file << text.str();
    if (!file.flush()) throw std::runtime_error(std::string("cannot write ") + argv[1]);
  } catch (const std::exception& error) {
    fprintf(stderr, "glossets-codetables: %s\n", error.what());
    return 1;
  }
  return 0;
}
