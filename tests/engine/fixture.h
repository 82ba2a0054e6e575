// SPDX-License-Identifier: MIT
// Engine test fixture: a temporary folder holding a small dictionary, opened as dictionary 0.
#ifndef GLOSSETS_TESTS_ENGINE_FIXTURE_H
#define GLOSSETS_TESTS_ENGINE_FIXTURE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

#include "engine/inside.h"
#include "engine/indexbuild.h"
#include "codepages/codepage.h"
#include "platform/headless/headless.h"
#include "support/fixture.h"

using fixture::ClearEngine;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    folder_.emplace();
  }

  void TearDown() override {
    ClearEngine();
    SingleText = nullptr;
    headless::Reset();
    folder_.reset();
  }

  static void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }

  // The text and the index that glossets-index makes of it, opened.
  static void OpenText(const std::string& text) {
    WriteFile("cdicteuc", text);
    std::string error;
    ASSERT_TRUE(BuildIndexFile("cdicteuc", "cdicteuc.xjdx", &error)) << error;
    OpenDictionaries(nullptr);
  }

  // The text with an index of exactly these entries, in this order.
  static void OpenWithEntries(const std::string& text, const std::vector<int32_t>& entries) {
    WriteFile("cdicteuc", text);
    std::string error;
    ASSERT_TRUE(WriteIndexFile("cdicteuc.xjdx", entries, &error)) << error;
    OpenDictionaries(nullptr);
  }

  // The text with an index of these positions, put in the index order.
  static void OpenWithPositions(const std::string& text, std::vector<int32_t> positions) {
    SortIndexPositions(text, positions);
    OpenWithEntries(text, positions);
  }

  static void SetKey(const std::string& key) {
    memset(SearchKey, 0, SearchKeySize);
    memcpy(SearchKey, key.data(), key.size() < SearchKeySize ? key.size() : SearchKeySize);
  }

  static std::string Key() { return reinterpret_cast<const char*>(SearchKey); }
  static std::string Line() { return std::string(reinterpret_cast<const char*>(MatchLine), strnlen(reinterpret_cast<const char*>(MatchLine), MatchLineSize)); }

  // Runs LookupAll into a fresh zeroed SingleText and gives what it holds.
  std::string CollectAll(const std::string& key) {
    single_.assign(SingleTextSize, 0);
    SingleText = single_.data();
    SetKey(key);
    LookupAll();
    return std::string(reinterpret_cast<const char*>(single_.data()), strnlen(reinterpret_cast<const char*>(single_.data()), SingleTextSize));
  }

  std::vector<unsigned char> single_;

 private:
  std::optional<fixture::DataDir> folder_;
};

#endif
