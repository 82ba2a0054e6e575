// SPDX-License-Identifier: MIT
// Test fixtures: writes small data files in the layouts the program reads.
#include "fixture.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/indexbuild.h"
#include "codepages/codepage.h"
#include "convert/big5.h"

namespace fixture {

// The working folder belongs to the whole process, so relative names such as "cdicteuc" open here
// while the object lives. Objects that overlap have to end in the reverse order of their making,
// since each one goes back to the folder it found.
DataDir::DataDir() : previous_(std::filesystem::current_path()) {
  // mkdtemp overwrites the six X's in place with the name it made, hence the string of our own and
  // its data().
  std::string pattern = (std::filesystem::temp_directory_path() / "glossets-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

DataDir::~DataDir() {
  std::error_code ignored;
  // Step out first: the folder about to be removed is the current one. The error_code forms keep
  // the destructor from throwing.
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void DataDir::Write(const std::string& name, const std::string& bytes) const {
  // The stream is a temporary, so the bytes are flushed and the file closed by the end of the
  // statement, before a caller reads it back.
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

void DataDir::Remove(const std::string& name) const { std::filesystem::remove(path_ / name); }

void WriteDictionary(const DataDir& dir, const std::vector<std::string>& utf8Lines) {
  std::string text;
  for (const auto& line : utf8Lines) text += Utf8ToEuc(line) + "\r\n";
  dir.Write("cdicteuc", text);
  // The index is built from the file on disk, so the dictionary must be written before this.
  std::string error;
  if (!BuildIndexFile((dir.Path() / "cdicteuc").string(), (dir.Path() / "cdicteuc.xjdx").string(), &error))
    throw std::runtime_error(error);
}

void WriteTables(const DataDir& dir, const std::vector<std::pair<std::string, std::string>>& traditionalToSimplified) {
  // Two bytes for each Big5 character; pairs that are not listed stay zero.
  std::string table(Big5TableRead, '\0');
  for (const auto& [traditional, simplified] : traditionalToSimplified) {
    // NextUtf8 moves pos past the character it reads, so pos goes back to 0 for the second string.
    // Only the first character of each string counts.
    size_t pos = 0;
    unsigned big5 = UnicodeToBig5Code(NextUtf8(traditional, &pos));
    pos = 0;
    unsigned gb = UnicodeToGbCode(NextUtf8(simplified, &pos));
    if (!big5 || !gb) throw std::runtime_error("fixture character outside Big5 or GB 2312: " + traditional);
    // Big5Index is given the lead and trail bytes, 0xB0 and 0xEA for 國. Its numbers are taken to
    // start at 1: number 1 fills bytes 0 and 1, number 3 fills bytes 4 and 5, high byte first.
    int number = Big5Index(static_cast<unsigned char>(big5 >> 8), static_cast<unsigned char>(big5 & 0xFF));
    table[2 * (number - 1)] = static_cast<char>(gb >> 8);
    table[2 * (number - 1) + 1] = static_cast<char>(gb & 0xFF);
  }
  dir.Write("b2jtab.tbl", table);
  // Every supplement number points at one empty string right after the offsets.
  constexpr int EmptyString = 2 * SupplementCount;
  std::string supplements(SupplementTableRead, '\0');
  for (int j = 0; j < SupplementCount; j++) {
    // Offsets are stored low byte first, the other way round from the codes in b2jtab.tbl.
    supplements[2 * j] = static_cast<char>(EmptyString & 0xFF);
    supplements[2 * j + 1] = static_cast<char>(EmptyString >> 8);
  }
  dir.Write("suptab.tbl", supplements);
}

void WriteRomajiTable(const DataDir& dir) {
  const char* lines[] = {"# a small romaji table", "$hiragana", "きゃ kya", "き ki", "か ka", "っ *", "と to", "て te",
                         "$katakana", "コ ko", "ン n", "ピュ pyu", "タ ta", "ー -", "カ ka", "ッ *"};
  std::string text;
  for (const char* line : lines) {
    std::string converted;
    // Kana are the same codes in GB 2312 and JIS X 0208; the prolonged mark is 0xA1 0xBC in JIS.
    for (char c : Utf8ToEuc(line)) converted += c;
    // The search looks at the UTF-8 source, not the converted bytes, and a hit replaces the whole
    // line, its reading included.
    size_t mark = std::string(line).find("ー");
    if (mark != std::string::npos) converted = "\xA1\xBC -";
    text += converted + "\n";
  }
  // The rest of the katakana section stays empty: the table ends where the bytes end.
  dir.Write("kanarom.cnv", text);
}

const std::vector<std::string>& StandardLines() {
  static const std::vector<std::string> lines = {
      "中 [zhong1] /middle/center/",     "中国 [Zhong1 guo2] /China/", "国 [guo2] /country/",
      "学生 [xue2 sheng5] /student/",    "人 [ren2] /person/",         "学 [xue2] /to learn/",
      "生 [sheng1] /to be born/",        "中国人 [Zhong1 guo2 ren2] /Chinese person/", "きって [ki4 te5] /stamp/",
  };
  return lines;
}

void WriteStandardData(const DataDir& dir) {
  WriteDictionary(dir, StandardLines());
  // Kana map to themselves so that きって comes through the conversion and can match its dictionary
  // line. 好 converts too but has no line of its own.
  WriteTables(dir, {{"中", "中"}, {"國", "国"}, {"學", "学"}, {"生", "生"}, {"人", "人"}, {"好", "好"},
                    {"き", "き"}, {"っ", "っ"}, {"て", "て"}});
  WriteRomajiTable(dir);
}

std::vector<std::string> CatalogueLines() {
  std::vector<std::string> lines;
  const std::filesystem::path folder = "/usr/share/locale/zh_TW/LC_MESSAGES";
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return lines;
  for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
    std::ifstream in(file.path(), std::ios::binary);
    std::string mo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reads four bytes, low byte first: DE 12 04 95 gives 0x950412DE. A read past the end gives 0,
    // and the 64-bit offset keeps at + 4 from wrapping round.
    auto word = [&mo](uint64_t at) {
      uint32_t w = 0;
      if (at + 4 > mo.size()) return w;
      for (int i = 3; i >= 0; i--) w = w << 8 | static_cast<unsigned char>(mo[at + i]);
      return w;
    };
    if (word(0) != 0x950412DE) continue;  // a catalogue written low byte first, as this machine's are
    uint32_t count = word(8), translations = word(16);
    for (uint32_t i = 1; i < count; i++) {  // string 0 is the catalogue's header
      // Each entry of the table is eight bytes, a length and then an offset: entry 3 lies at
      // translations + 24 and + 28.
      uint32_t length = word(translations + uint64_t{8} * i), at = word(translations + uint64_t{8} * i + 4);
      // The sum is made in 64 bits so that large values cannot wrap; the first entry that runs
      // past the end stops this catalogue, and the lines already taken stay.
      if (uint64_t{at} + length > mo.size()) break;
      std::istringstream text(mo.substr(at, length));
      for (std::string line; std::getline(text, line);) lines.push_back(line);
    }
  }
  return lines;
}

std::optional<size_t> HeapInUse() {
#ifdef GLOSSETS_ADDRESS_SANITIZER
  return std::nullopt;
#else
  struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;  // the blocks that malloc mapped on their own count too
#endif
}

void ClearEngine() {
  CloseDictionaryFiles();
  for (int block = 0; block < CacheBlockCount; block++) ReleaseCacheBlock(block);
  ReleasePageTables();
}

// Swaps bytes only within a unit: 中 (U+4E2D) gives 4E 2D or 2D 4E, and a surrogate pair keeps its
// high unit first in both orders.
std::string Utf16Bytes(const std::string& utf8, bool bigEndian) {
  std::string bytes;
  for (char16_t unit : Utf8ToUtf16(utf8)) {
    char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

}  // namespace fixture

std::string Euc(std::string_view utf8) { return Utf8ToEuc(utf8); }
