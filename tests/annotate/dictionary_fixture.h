// SPDX-License-Identifier: MIT
// Test fixture for the annotation: a small dictionary and its index, opened from a scratch folder.
#ifndef GLOSSETS_TESTS_ANNOTATE_DICTIONARY_FIXTURE_H
#define GLOSSETS_TESTS_ANNOTATE_DICTIONARY_FIXTURE_H

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/engine.h"
#include "engine/indexbuild.h"
#include "support/fixture.h"
#include "codepages/codepage.h"

// Writes "cdicteuc" from lines (UTF-8) and its index into a fresh current folder, removed afterwards.
class DictionaryFolder {
 public:
  DictionaryFolder() = default;
  DictionaryFolder(const DictionaryFolder&) = delete;
  DictionaryFolder& operator=(const DictionaryFolder&) = delete;

  // The index holds the builder's positions, plus one at each of the extra words (UTF-8) inside lines.
  void Write(const std::vector<std::string>& lines, const std::vector<std::string>& extraWords = {}) {
    std::string text;
    for (const auto& line : lines) text += Euc(line) + "\n";
    std::ofstream("cdicteuc", std::ios::binary) << text;
    std::vector<int32_t> positions = IndexPositions(text);
    for (const auto& word : extraWords) positions.push_back(static_cast<int32_t>(text.find(Euc(word)) + 1));
    SortIndexPositions(text, positions);
    std::string error;
    if (!WriteIndexFile("cdicteuc.xjdx", positions, &error)) throw std::runtime_error(error);
  }

 private:
  fixture::DataDir folder_;
};

#endif
