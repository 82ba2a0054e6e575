// SPDX-License-Identifier: MIT
// Romanization test helpers: a scratch folder to run in, kana written in UTF-8, the table's records as text.
#ifndef GLOSSETS_TESTS_ROMAJI_SUPPORT_H
#define GLOSSETS_TESTS_ROMAJI_SUPPORT_H

#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/headless/headless.h"
#include "romaji/inside.h"
#include "support/fixture.h"

namespace romajitest {

// The table's kana are JIS X 0208 codes in EUC form, so the tests write them as EUC-JP.
inline std::string EucJp(std::string_view utf8) {
  iconv_t converter = iconv_open("EUC-JP", "UTF-8");
  std::string out(utf8.size() * 2 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* outPointer = out.data();
  size_t outLeft = out.size();
  size_t result = iconv(converter, &in, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  EXPECT_NE(result, static_cast<size_t>(-1)) << "not EUC-JP: " << utf8;
  out.resize(out.size() - outLeft);
  return out;
}

inline std::string Field(const unsigned char* field) {
  const char* text = reinterpret_cast<const char*>(field);
  return std::string(text, strnlen(text, RomajiFieldSize));
}
inline std::string KanaOf(int record) { return Field(RomajiTable[record].Kana); }
inline std::string RomajiOf(int record) { return Field(RomajiTable[record].Romaji); }
inline bool IsBlank(int record) { return KanaOf(record) == " " && RomajiOf(record) == " "; }

inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// Runs each test in a fresh folder of its own, with the romaji blocks released before and after.
class RomajiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Release();
    folder_.emplace();
  }
  void TearDown() override {
    Release();
    folder_.reset();
  }
  void Release() {
    ReleaseRomajiFileBuffer();
    ReleaseRomajiText();
    ReleaseRomajiTable();
    RomajiPane = nullptr;
    main_ = nullptr;
    headless::Reset();
  }
  // Writes "kanarom.cnv" and loads it.
  void LoadTable(const std::string& bytes) {
    WriteFile("kanarom.cnv", bytes);
    LoadRomajiTable(MainWindow());
  }
  // RomanizeResults under a window of its own; gives RomajiText.
  std::string Romanize(const std::string& results) {
    RomanizeResults(MainWindow(), reinterpret_cast<const unsigned char*>(results.c_str()));
    return RomajiText != nullptr ? reinterpret_cast<const char*>(RomajiText) : "";
  }
  // RomanizeUnicodeText under a window of its own; gives the RomajiPane's text in UTF-8.
  std::string RomanizeUnicode(const std::u16string& text) {
    RomanizeUnicodeText(MainWindow(), reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()));
    return headless::PaneUtf8(RomajiPane);
  }
  // The window the panes go in, made on first use.
  HWND MainWindow() {
    if (main_ != nullptr) return main_;
    static const RESOURCETABLE resources{};
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = RegisterModule(&resources);
    windowClass.lpszClassName = "romajitest";
    RegisterClassA(&windowClass);
    main_ = CreateWindowExA(0, "romajitest", "main", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                            nullptr, nullptr, windowClass.hInstance, nullptr);
    return main_;
  }

 private:
  HWND main_ = nullptr;
  std::optional<fixture::DataDir> folder_;
};

}  // namespace romajitest

#endif
