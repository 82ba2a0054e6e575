// SPDX-License-Identifier: MIT
// Index builder: which positions are indexed, their order, the check, the tool's errors, and lookups through it.
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include "fixture.h"

namespace {

using IndexBuilder = EngineTest;

// Word 0 is skipped, and the rest of the file is returned in file order, so an index in the vector
// is one less than the entry number used in the messages.
std::vector<int32_t> ReadEntries(const std::string& name) {
  std::string bytes, error;
  EXPECT_TRUE(ReadFileForIndex(name, &bytes, &error)) << error;
  std::vector<int32_t> entries;
  // Reading starts at byte 4, after word 0. The bound leaves out a trailing partial word, so a
  // file shorter than 8 bytes gives no entries.
  for (size_t k = 4; k + 4 <= bytes.size(); k += 4) {
    uint32_t v = 0;
    // Words are stored low byte first: 2C 01 00 00 gives 300. The cast to unsigned char keeps a
    // byte of 0x80 or more from being sign-extended over the higher bits.
    for (int i = 0; i < 4; i++) v |= uint32_t{static_cast<unsigned char>(bytes[k + i])} << (8 * i);
    entries.push_back(static_cast<int32_t>(v));
  }
  return entries;
}

// Sorted because a directory iterator gives names in no set order; the tests compare the result
// with a whole list, so a leftover file of any name shows up.
std::vector<std::string> FolderNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(IndexBuilder, IndexesLineStartsAndRunsOfLettersOrDigits) {
  // Positions count bytes from 1. In the first case "cd" starts at 4, the empty line at 7 gives
  // nothing and "EF" starts at 8. An EUC character takes two bytes, so "abc" after two of them is
  // at 6. Digits continue a run of letters, while '-' and '_' end it. A line holding just "\r\n"
  // still counts as a line start.
  const struct {
    std::string Text;
    std::vector<int32_t> Positions;
  } cases[] = {
      {"ab cd\n\nEF 12\r\nx", {1, 4, 8, 11, 15}},
      {Euc("中文 abc\n是不是\n"), {1, 6, 10}},
      {"a-b_c9 [x2]", {1, 3, 5, 9}},
      {"\r\n\n", {1}},
      {"\n\n", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(IndexPositions(c.Text), c.Positions) << c.Text;
}

TEST_F(IndexBuilder, WritesEveryPositionOnceInTheSearchOrder) {
  // Pairs equal under folding over 40 bytes, and one pair whose order is not that of the text.
  const std::string tail(45, 'x');
  // The 45-byte tail makes both pairs agree, once folded, over all 40 compared bytes, which leaves
  // the position to decide. "alpha 10" sorts before "ALPHA 9" because '1' is below '9', though it
  // comes later in the text.
  const std::string lines[] = {"Beta" + tail, "beta" + tail, Euc("カナ") + tail, Euc("かな") + tail, "ALPHA 9", "alpha 10"};
  std::string text;
  std::vector<int32_t> starts;
  for (const auto& line : lines) {
    // Taken before the line is appended: the first line starts at 1 and the second, after 49 bytes
    // and a newline, at 51.
    starts.push_back(static_cast<int32_t>(text.size() + 1));
    text += line + "\n";
  }
  OpenText(text);
  std::vector<int32_t> entries = ReadEntries("cdicteuc.xjdx");

  std::vector<int32_t> sorted = entries;
  std::sort(sorted.begin(), sorted.end());
  // Comparing whole sorted vectors catches a missing position as well as one written twice.
  EXPECT_EQ(sorted, IndexPositions(text));
  // Each entry's text, as a 40-byte key, sorts at or after the entry before it by the search's own comparison.
  for (size_t k = 1; k < entries.size(); k++) {
    unsigned char key[IndexOrderBytes];
    for (int i = 0; i < IndexOrderBytes; i++) key[i] = DictByteAt(entries[k] + i);
    // Engine entries count from 1 and the vector from 0, so entry k is entries[k - 1], the one
    // just before the key taken from entries[k].
    CurrentEntry = static_cast<int32_t>(k);
    int order = CompareKeyAt(IndexOrderBytes, key);
    EXPECT_GE(order, 0) << "entry " << k + 1;
    // On equal 40-byte keys the lower position must come first, which leaves one possible order
    // for any text.
    if (order == 0) {
      EXPECT_LT(entries[k - 1], entries[k]) << "entry " << k + 1;
    }
  }
  auto rank = [&](int32_t position) { return std::find(entries.begin(), entries.end(), position) - entries.begin(); };
  // Exactly one apart: equal keys must be neighbours, the earlier line first.
  EXPECT_EQ(rank(starts[1]), rank(starts[0]) + 1);
  EXPECT_EQ(rank(starts[3]), rank(starts[2]) + 1);
  EXPECT_LT(rank(starts[5]), rank(starts[4]));

  std::string bytes, error;
  ASSERT_TRUE(ReadFileForIndex("cdicteuc.xjdx", &bytes, &error));
  // Word 0: the stamp of the entry count and the text's size.
  EXPECT_EQ(static_cast<uint32_t>(IndexWord(reinterpret_cast<const unsigned char*>(bytes.data()))),
            IndexStamp(static_cast<int64_t>(entries.size()), static_cast<int64_t>(text.size())));
  std::string report;
  EXPECT_EQ(CheckIndexFile("cdicteuc", "cdicteuc.xjdx", &report), 0) << report;
}

TEST_F(IndexBuilder, CheckNamesTheFirstEntryOutOfOrder) {
  const std::string text = "apple\nbanana\ncherry\n";
  WriteFile("cdicteuc", text);
  // The words start at 1, 7 and 14 in a text of 20 bytes, so 21 is the first position past its
  // end. In the swapped case entry 2 (cherry) rightly follows apple, so the fault is first seen at
  // entry 3. Equal neighbours, even the same position twice, pass as in order.
  const struct {
    const char* Name;
    std::vector<int32_t> Entries;
    int Result;
    std::string Says;
  } cases[] = {
      {"in order", {1, 7, 14}, 0, "3 entries, in order"},
      {"equal texts in either order", {1, 1, 7}, 0, "in order"},
      {"swapped", {1, 14, 7}, 1, "entry 3 (position 7) is out of order"},
      {"outside the text", {1, 7, 21}, 1, "entry 3 (position 21) points outside the text"},
      {"empty index, which the programs refuse", {}, 1, "no entries: empty or damaged"},
  };
  for (const auto& c : cases) {
    std::string error, report;
    ASSERT_TRUE(WriteIndexFile("cdicteuc.xjdx", c.Entries, &error)) << error;
    EXPECT_EQ(CheckIndexFile("cdicteuc", "cdicteuc.xjdx", &report), c.Result) << c.Name;
    EXPECT_NE(report.find(c.Says), std::string::npos) << c.Name << ": " << report;
  }
}

TEST_F(IndexBuilder, CheckTellsAnIndexCutShortOrMadeForAnotherText) {
  WriteFile("cdicteuc", "apple\nbanana\ncherry\n");
  std::string error, report, index;
  ASSERT_TRUE(BuildIndexFile("cdicteuc", "cdicteuc.xjdx", &error)) << error;
  ASSERT_TRUE(ReadFileForIndex("cdicteuc.xjdx", &index, &error)) << error;
  // Dropping the last 4 bytes removes one whole entry. The two left are valid and sorted, so it is
  // the stamp in word 0, made for three entries, that gives the cut away.
  WriteFile("cdicteuc.xjdx", index.substr(0, index.size() - 4));  // still in order
  EXPECT_EQ(CheckIndexFile("cdicteuc", "cdicteuc.xjdx", &report), 1);
  EXPECT_NE(report.find("cut short, or made for another text"), std::string::npos) << report;
  // The whole index is put back first, so that the next failure can come from the changed text
  // alone, which grows from 20 to 25 bytes.
  WriteFile("cdicteuc.xjdx", index);
  WriteFile("cdicteuc", "apple\nbanana\ncherry\ndate\n");
  EXPECT_EQ(CheckIndexFile("cdicteuc", "cdicteuc.xjdx", &report), 1) << report;
}

TEST_F(IndexBuilder, FailuresLeaveNothingUnderTheOutputName) {
  WriteFile("text", "abc\n");
  WriteFile("old.xjdx", "old!");
  // A sparse file just over the 32-bit positions.
  { std::ofstream("huge"); }
  // 2^31 bytes is one more than the largest int32_t, 2147483647. The 64-bit operand is needed
  // because the shift would not fit an int.
  std::filesystem::resize_file("huge", uint64_t{1} << 31);
  const struct {
    const char* Name;
    std::string Text;
    std::string Index;
    std::string Says;
  } cases[] = {
      {"missing text", "missing", "out.xjdx", "cannot open missing"},
      {"text is a folder", ".", "out.xjdx", "is not a plain file"},
      {"text over 2 GiB", "huge", "out.xjdx", "over 2 GiB"},
      {"output folder missing", "text", "nowhere/out.xjdx", "cannot create"},
      {"earlier index kept", "missing", "old.xjdx", "cannot open"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(BuildIndexFile(c.Text, c.Index, &error)) << c.Name;
    EXPECT_NE(error.find(c.Says), std::string::npos) << c.Name << ": " << error;
  }
  // An exact list of names also rules out temporary files left by the failed builds.
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"huge", "old.xjdx", "text"}));
  std::string old, error;
  ASSERT_TRUE(ReadFileForIndex("old.xjdx", &old, &error));
  EXPECT_EQ(old, "old!");
}

TEST_F(IndexBuilder, RefusesAnOutputThatIsTheTextOrNoPlainFile) {
  const std::string text = "apple\nbanana\n";
  WriteFile("text", text);
  std::filesystem::create_symlink("text", "link");
  std::filesystem::create_directory("folder");
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  // A device named through a link: the link would be replaced, never the device, were the check gone.
  std::filesystem::create_symlink("/dev/null", "device");
  // "./text" and "link" reach the text under other names, so comparing the two path strings would
  // not be enough to protect it.
  const struct {
    const char* Index;
    std::string Says;
  } cases[] = {
      {"text", "text is the text text itself; nothing written"},
      {"./text", "./text is the text text itself"},
      {"link", "link is the text text itself"},
      {"folder", "folder is a folder; nothing written"},
      {"fifo", "fifo is not a plain file (a device, a FIFO or a socket); nothing written"},
      {"device", "device is not a plain file"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(BuildIndexFile("text", c.Index, &error)) << c.Index;
    EXPECT_NE(error.find(c.Says), std::string::npos) << c.Index << ": " << error;
  }
  std::string kept, error;
  ASSERT_TRUE(ReadFileForIndex("text", &kept, &error));
  EXPECT_EQ(kept, text);
  EXPECT_TRUE(std::filesystem::is_fifo("fifo"));
  // is_symlink does not follow the link, so this shows that the link itself was not replaced by a
  // written file.
  EXPECT_TRUE(std::filesystem::is_symlink("device"));
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"device", "fifo", "folder", "link", "text"}));
}

TEST_F(IndexBuilder, ToolExitsNonZeroOnErrorsAndOnDisorder) {
  WriteFile("text", "apple\nbanana\n");
  std::string error;
  ASSERT_TRUE(WriteIndexFile("swapped.xjdx", {7, 1}, &error));
  ASSERT_TRUE(WriteIndexFile("empty.xjdx", {}, &error));
  WriteFile("word0.xjdx", std::string(4, '\0'));
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  // Opening a FIFO can wait forever for its other end. When the time runs out, timeout exits with
  // 124, which matches no expected code, so a hang becomes a failed case.
  const std::string tool = "timeout 20 " + std::string(GLOSSETS_INDEX_TOOL);
  // The order matters: the first case writes the text.xjdx that the second one checks. The tool
  // gives 1 for a failed build or an index that does not pass, and 2 for bad usage or a check
  // whose files cannot be read.
  const struct {
    std::string Arguments;
    int Exit;
  } cases[] = {
      {"text text.xjdx", 0},
      {"--check text text.xjdx", 0},
      {"--check text swapped.xjdx", 1},
      {"--check text empty.xjdx", 1},  // no entries: the programs refuse it
      {"--check text word0.xjdx", 1},
      {"missing out.xjdx", 1},
      {"--check missing text.xjdx", 2},
      {"fifo out.xjdx", 1},  // refused, not waited on
      {"--check text fifo", 2},
      {"text", 2},
      {"", 2},
      {"text text", 1},
      {"--help", 0},
  };
  for (const auto& c : cases) {
    int status = std::system((tool + " " + c.Arguments + " >/dev/null 2>&1").c_str());
    // system() returns a wait status, and its exit code means something only if the process ended
    // normally.
    ASSERT_TRUE(WIFEXITED(status)) << c.Arguments;
    EXPECT_EQ(WEXITSTATUS(status), c.Exit) << c.Arguments;
  }
  EXPECT_FALSE(std::filesystem::exists("out.xjdx"));
}

TEST_F(IndexBuilder, ToolFailsWhenItsReportCannotBeWritten) {
  WriteFile("text", "apple\nbanana\n");
  const std::string tool = GLOSSETS_INDEX_TOOL;
  ASSERT_EQ(std::system((tool + " text text.xjdx").c_str()), 0);
  // Writes to /dev/full fail with "no space left". The index itself is in order, so the exit code
  // of 1 comes from the lost report.
  int status = std::system((tool + " --check text text.xjdx >/dev/full 2>/dev/null").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST_F(IndexBuilder, LookupsFindEveryHeadwordThroughTheIndex) {
  // Several headwords begin others, such as 中, 中国 and 中国人, so a lookup that stops too early or
  // runs too far gives the wrong line.
  const std::vector<std::string> lines = {
      "是 [shi4] /is/are/",          "是不是 [shi4 bu5 shi4] /is or isn't?/", "不是 [bu2 shi4] /no/is not/",
      "不 [bu4] /not/",              "中国 [Zhong1 guo2] /China/",           "中 [zhong1] /middle/",
      "国 [guo2] /country/",         "中国人 [Zhong1 guo2 ren2] /Chinese/",  "人 [ren2] /person/",
      "カナ [ka1 na4] /katakana/",   "あい [ai4] /hiragana/",                "T恤 [T xu4] /T-shirt/",
  };
  std::string text;
  for (const auto& line : lines) text += Euc(line) + "\r\n";
  OpenText(text);
  for (const auto& line : lines) {
    std::string headword = Euc(line.substr(0, line.find(' ')));
    SetKey(headword);
    LookupLongest();
    // The key is the whole headword, so the longest match has to be its own line: 中国人 must not
    // settle for 中国.
    EXPECT_EQ(Line(), Euc(line) + "\r\n") << line;
    // CollectAll sets the key again and gives LookupAll an empty buffer. One line is expected,
    // without those of shorter or longer headwords.
    EXPECT_EQ(CollectAll(headword), Euc(line) + "\r\n") << line;
  }
}

}  // namespace
