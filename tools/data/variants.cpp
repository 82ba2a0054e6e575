// glossets-variants: writes Unihan's traditional variants (kTraditionalVariant) as a C++ table for the code pages.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "datalib.h"

namespace {

// Turns the pinned, bzip2-packed Unihan variants text into pairs of character and variant, printed
// as a C++ array with its count. main checks the arguments, unpacks the source, lets
// TraditionalPairs pick out the pairs, sorts them and writes the file. The sort is stable, so the
// variants of one character keep the order of their line. A failure while reading still gives a
// table, with no pairs and exit status 0; bad arguments give 2 and a failed write 1.
const char Usage[] =
    "usage: glossets-variants --sources SOURCES.txt --out FILE.cpp\n"
    "Reads the pinned Unihan variants (checked against SOURCES.txt) and writes, for each character, its\n"
    "traditional variants in Unihan's order, as the C++ table TraditionalVariants.\n";

// "U+53D1" as a code point; 0 when it is not one.
char32_t CodePoint(const std::string& field) {
  if (field.size() < 3 || field.compare(0, 2, "U+") != 0) return 0;
  char* end = nullptr;
  unsigned long value = std::strtoul(field.c_str() + 2, &end, 16);
  // The number must reach the end of the field: "U+53D1" gives 0x53D1, but "U+53D1x" stops at the
  // x and gives 0.
  return *end == 0 && value <= 0x10FFFF ? static_cast<char32_t>(value) : 0;
}

std::vector<std::pair<char32_t, char32_t>> TraditionalPairs(const std::string& text) {
  std::vector<std::pair<char32_t, char32_t>> pairs;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string code, field, value;
    if (!(fields >> code >> field) || field != "kTraditionalVariant") continue;
    char32_t ch = CodePoint(code);
    while (ch && fields >> value) {
      char32_t variant = CodePoint(value);
      // A character listed as its own variant is dropped and the rest of its line kept: U+53F0
      // with U+53F0 and U+6AAF gives just the pair (0x53F0, 0x6AAF).
      if (variant && variant != ch) pairs.emplace_back(ch, variant);
    }
  }
  return pairs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || std::strcmp(argv[1], "--sources") != 0 || std::strcmp(argv[3], "--out") != 0) {
    std::fputs(Usage, stderr);
    return 2;
  }
  std::vector<std::pair<char32_t, char32_t>> pairs;
  try {
    std::vector<datagen::PinnedSource> sources = datagen::ParseSourceList(datagen::ReadWholeFile(argv[2]));
    const datagen::PinnedSource& variants = datagen::FindSource(sources, "unihan-variants");
    // Assigned after the whole chain has succeeded, so an exception leaves pairs empty, not half
    // filled.
    pairs = TraditionalPairs(datagen::Bunzip2Bytes(datagen::ReadPinnedFile(variants.file, variants.sha256)));
    if (pairs.empty()) throw datagen::SourceError(variants.file + ": no kTraditionalVariant found");
  } catch (const std::exception& error) {
    // The program then reads simplified characters as Big5 lacking them, as before; the build goes on.
    std::fprintf(stderr, "glossets-variants: %s; the table of traditional variants is left empty\n", error.what());
  }
  // Unihan lists its lines in code point order; the program searches the table by its first column.
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::ostringstream out;
  out << "// Made by glossets-variants from Unihan's kTraditionalVariant (\"unihan-variants\" in data/sources.txt).\n"
         "#include \"platform/variants.h\"\n\n"
         "const char32_t TraditionalVariants[][2] = {\n";
  for (const auto& [ch, variant] : pairs)
    out << "    {0x" << std::hex << static_cast<unsigned>(ch) << ", 0x" << static_cast<unsigned>(variant) << "},\n";
  // The closing row keeps the array from having no elements when there are no pairs; the count
  // leaves it out. std::hex from the loop stays set, so without std::dec 16 pairs would be counted
  // as 10.
  out << "    {0, 0}};\n"
      << "const int TraditionalVariantCount = " << std::dec << pairs.size() << ";\n";
  std::ofstream file(argv[4], std::ios::binary);
  file << out.str();
  // A failed open also leaves the stream failed, so this one test covers opening and writing.
  if (!file.flush()) {
    std::fprintf(stderr, "glossets-variants: cannot write %s\n", argv[4]);
    return 1;
  }
  return 0;
}
