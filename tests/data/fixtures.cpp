// SPDX-License-Identifier: MIT
// Fixture sources for the data builder's tests.
#include "fixtures.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

#include "codepages/codepage.h"

// Supplies the data builder's tests with input in two forms: WriteSources puts compressed sources
// on disk, each pinned by a checksum of the bytes just written, while FixtureBuild parses plain
// texts in memory. The table readers chain together: TableEntry's pair goes to
// SupplementReference, whose number, if not -1, goes to SupplementOffset. They check no bounds, so
// callers pass numbers that the tables hold. CedictScript escapes nothing, which lets a test put a
// backslash or "${" into the script as it is.
std::string CedictScript(const std::string& body) { return "module.exports = `" + body + "`;\n"; }

std::pair<unsigned char, unsigned char> TableEntry(const std::string& big5Table, int number) {
  // Numbers start at 1, so number 1 is bytes 0 and 1. The casts keep bytes from 0x80 up positive
  // for later range checks.
  return {static_cast<unsigned char>(big5Table[2 * (number - 1)]),
          static_cast<unsigned char>(big5Table[2 * (number - 1) + 1])};
}

int SupplementReference(std::pair<unsigned char, unsigned char> entry) {
  // For example, {0x80, 0x02} gives 2 and {0x81, 0x00} gives 256.
  if (entry.first < 0x80 || entry.first > 0x9F) return -1;
  return (entry.first - 0x80) * 256 + entry.second;
}

size_t SupplementOffset(const std::string& sup, int j) {
  // The shift binds tighter than the OR: bytes 0xDA 0x08 give 0x08DA, which is 2266.
  return static_cast<unsigned char>(sup[2 * j]) | static_cast<unsigned char>(sup[2 * j + 1]) << 8;
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned. It creates no folders: for "out/x", "out" must exist.
  std::ofstream(Path(name), std::ios::binary) << bytes;
  return Path(name).string();
}

datagen::BuildInputs WriteSources(const ScratchFolder& folder, const std::string& cedictBody,
                                  const std::string& variants, const std::string& readings, const std::string& symbols,
                                  const std::string& frequencies, const std::string& standIns) {
  std::string tarball =
      fixture::Gzip(fixture::MakeTar({{"package/package.json", "{}"}, {datagen::CedictMember, CedictScript(cedictBody)}}));
  std::string variantsBz = fixture::Bzip2(variants);
  std::string readingsBz = fixture::Bzip2(readings);
  std::string frequenciesBz = fixture::Bzip2(frequencies);
  datagen::BuildInputs inputs;
  // The checksum covers the compressed bytes, as they lie on disk.
  inputs.tarball = {"hanzi", folder.Write("hanzi.tgz", tarball), pinned::Sha256Hex(tarball)};
  inputs.variants = {"unihan-variants", folder.Write("variants.bz2", variantsBz), pinned::Sha256Hex(variantsBz)};
  inputs.readings = {"unihan-readings", folder.Write("readings.bz2", readingsBz), pinned::Sha256Hex(readingsBz)};
  inputs.dictionaryLike = {"unihan-dictionarylike", folder.Write("dictionarylike.bz2", frequenciesBz),
                           pinned::Sha256Hex(frequenciesBz)};
  const std::string counts = "学生 2000 n\n中国 9000 ns\n人 40000 n\n";
  const std::string essay = "學生\t300\n颱風\t50\n";
  inputs.wordCounts = {"jieba-dict", folder.Write("dict.txt", counts), pinned::Sha256Hex(counts)};
  inputs.essay = {"rime-essay", folder.Write("essay.txt", essay), pinned::Sha256Hex(essay)};
  // The Jyutping figures in run_test.cpp depend on these lists: 學生 is a whole word here, while 電
  // stands only in the character list.
  const std::string jyutpingWords = "---\nname: words\n...\n\n學生\thok6 saang1\n銀行\tngan4 hong4\n";
  const std::string jyutpingChars = "---\nname: chars\n...\n\n學\thok6\n生\tsaang1\n電\tdin6\n";
  inputs.jyutpingWords = {"rime-jyutping-words", folder.Write("words.dict.yaml", jyutpingWords),
                          pinned::Sha256Hex(jyutpingWords)};
  inputs.jyutpingChars = {"rime-jyutping-chars", folder.Write("chars.dict.yaml", jyutpingChars),
                          pinned::Sha256Hex(jyutpingChars)};
  inputs.symbols = folder.Write("symbols.txt", symbols);
  inputs.standIns = folder.Write("variants.txt", standIns);
  inputs.notice = folder.Write("notice.txt", "CC BY-SA 4.0\n");
  return inputs;
}

FixtureBuild::FixtureBuild(const std::string& cedictText, const std::string& variants, const std::string& readings,
                           const std::string& symbols, const std::string& frequencies, const std::string& standInText)
    : cedict(datagen::ParseCedict(cedictText)),
      expansions(datagen::ParseExpansions(symbols)),
      standIns(datagen::ParseStandIns(standInText)),
      mapper(cedict.entries, unihan, expansions, standIns),
      tables(),
      converter(tables, mapper) {
  // Fill unihan before BuildTables, which works out every code's text through the mapper.
  datagen::ReadUnihanVariants(variants, &unihan);
  datagen::ReadUnihanReadings(readings, &unihan);
  datagen::ReadUnihanFrequencies(frequencies, &unihan);
  tables = datagen::BuildTables(mapper);
}
