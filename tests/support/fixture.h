// SPDX-License-Identifier: MIT
// Test fixtures: a temporary data folder with a small dictionary, conversion tables and romaji table.
#ifndef GLOSSETS_TESTS_FIXTURE_H
#define GLOSSETS_TESTS_FIXTURE_H

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// UTF-8 test text as the EUC bytes (GB 2312) of the dictionary and of converted text.
std::string Euc(std::string_view utf8);

// Defined in a build with AddressSanitizer (clang's and gcc's spellings).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLOSSETS_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GLOSSETS_ADDRESS_SANITIZER 1
#endif

namespace fixture {

// A fresh folder that the process works in while the object lives; removed afterwards.
class DataDir {
 public:
  DataDir();
  ~DataDir();
  DataDir(const DataDir&) = delete;
  DataDir& operator=(const DataDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const;
  void Remove(const std::string& name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// Dictionary lines given in UTF-8, written as GB 2312 "cdicteuc" lines ending in CR LF, with their index.
void WriteDictionary(const DataDir& dir, const std::vector<std::string>& utf8Lines);
// "b2jtab.tbl" and an empty "suptab.tbl": each pair maps a traditional character (UTF-8) to the GB 2312 form
// of its simplified one; every other Big5 code maps to nothing.
void WriteTables(const DataDir& dir, const std::vector<std::pair<std::string, std::string>>& traditionalToSimplified);
// A "kanarom.cnv" with a few hiragana and katakana entries (ka, ki, kya, small tsu, to, ko, n, pi, yu, ta, -).
void WriteRomajiTable(const DataDir& dir);
// All three, with the small standard dictionary below.
void WriteStandardData(const DataDir& dir);
// The standard dictionary's lines, as written (UTF-8, without CR LF).
const std::vector<std::string>& StandardLines();
// Gives back everything the engine holds, as "Clear All" does: files, cache blocks and page tables.
void ClearEngine();

// Real running text, where the system has it: the lines of the translations in the zh_TW message catalogues
// (UTF-8). Empty without them.
std::vector<std::string> CatalogueLines();

// UTF-8 text as the bytes of UTF-16 in either byte order, with no byte-order mark.
std::string Utf16Bytes(const std::string& utf8, bool bigEndian);

// Bytes of heap in use by malloc's statistics; nullopt under AddressSanitizer, whose allocator they do not see.
std::optional<size_t> HeapInUse();

}  // namespace fixture

#endif
