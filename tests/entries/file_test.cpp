// SPDX-License-Identifier: MIT
// The whole-entries file: made and read back, checked against its cdicteuc, and damaged in every way.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <optional>

#include "entries/entries.h"
#include "support/fixture.h"

using namespace entries;

namespace {

// A cdicteuc of three lines (their text does not matter here) and the entries file made for it.
const std::string Text = "a [a1] /x/\r\nb [b1] /y/\r\ncc [c1] /z/\r\n";
const std::vector<Entry> LineA = {{"甲", "甲", "jia3", {"first", "armour"}, "itself"}};
const std::vector<Entry> LineB = {{"颱風", "台风", "tai2 feng1", {"typhoon"}, "simplified"},
                                  {"臺風", "台风", "tai2 feng1", {"stage presence, poise"}, "simplified"}};
const std::vector<Entry> LineC = {{"c\tc", "c/c", "c1", {"a\tb", "c\nd"}, "itself"}};

// The starts 0, 12 and 24 are the byte offsets of the lines in Text, the first two being 10
// characters and CR LF each. The line count is a parameter so that a test can put a wrong one in
// the header, and lineA so that it can store a record Find must refuse.
std::string MakeFile(const std::string& text, uint32_t lines, const std::vector<Entry>& lineA = LineA) {
  EntriesFileMaker maker;
  maker.AddLine(0, lineA);
  maker.AddLine(12, LineB);
  maker.AddLine(24, LineC);
  return maker.Finish(static_cast<uint32_t>(text.size()), lines);
}

void ExpectSame(const std::vector<Entry>& got, const std::vector<Entry>& want) {
  // A failed ASSERT returns from this helper alone, before the loop can index past the shorter
  // vector; the calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); i++) {
    EXPECT_EQ(got[i].Traditional, want[i].Traditional);
    EXPECT_EQ(got[i].Simplified, want[i].Simplified);
    EXPECT_EQ(got[i].Pinyin, want[i].Pinyin);
    EXPECT_EQ(got[i].Senses, want[i].Senses);
    EXPECT_EQ(got[i].Route, want[i].Route);
  }
}

}  // namespace

TEST(EntriesFile, FindsEachLinesEntriesByWhereTheLineStarts) {
  fixture::DataDir dir;
  dir.Write("cdicteuc", Text);
  dir.Write(EntriesFileName, MakeFile(Text, 3));
  EntriesFile file;
  std::string problem;
  ASSERT_TRUE(file.Open("", &problem)) << problem;
  std::vector<Entry> found;
  ASSERT_TRUE(file.Find(0, &found));
  ExpectSame(found, LineA);
  ASSERT_TRUE(file.Find(12, &found));
  ExpectSame(found, LineB);
  // Tabs, line ends and slashes inside a field would break the record: they are written as spaces.
  ASSERT_TRUE(file.Find(24, &found));
  ExpectSame(found, {{"c c", "c c", "c1", {"a b", "c d"}, "itself"}});
  // Four of these lie one byte beside a real line start. The low 32 bits of 1 << 40 are 0, so a
  // start cut to 32 bits would wrongly find the first line. At the first of them found still holds
  // the third line's entry, so the check for empty shows that Find clears it.
  for (int64_t start : {int64_t{-1}, int64_t{1}, int64_t{23}, int64_t{25}, int64_t{1} << 40}) {
    EXPECT_FALSE(file.Find(start, &found)) << start;
    EXPECT_TRUE(found.empty()) << start;
  }
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.Find(0, &found));
}

TEST(EntriesFile, RefusesAFileThatIsMissingDamagedOrMadeForAnotherText) {
  const std::string good = MakeFile(Text, 3);
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string badTable = good;
  badTable[20] ^= 1;  // the table's offset, one off
  const struct {
    const char* name;
    // nullopt writes no entries file, while an empty string writes one of no bytes; the two report
    // different problems.
    std::optional<std::string> file;
    // Empty writes no cdicteuc, and "fifo" makes a named pipe in its place. The case with other
    // lines puts a newline over byte 3 of Text: the size stays 37 bytes but there are four line
    // ends instead of three, which comparing sizes alone would miss.
    std::string text;
    const char* problem;
  } cases[] = {
      {"missing", std::nullopt, Text, "cdictentries is missing or cannot be read"},
      {"empty", "", Text, "cdictentries is damaged or truncated"},
      {"a header only", good.substr(0, EntriesHeaderSize), Text, "cdictentries is damaged or truncated"},
      {"truncated", good.substr(0, good.size() / 2), Text, "cdictentries is damaged or truncated"},
      {"one byte short", good.substr(0, good.size() - 1), Text, "cdictentries is damaged or truncated"},
      {"another magic", badMagic, Text, "cdictentries is damaged or truncated"},
      {"a table elsewhere", badTable, Text, "cdictentries is damaged or truncated"},
      {"a cdicteuc of another size", good, Text + "d [d1] /w/\r\n", "cdictentries was made for another cdicteuc"},
      {"a cdicteuc of as many bytes in other lines", good, std::string(Text).replace(3, 1, "\n"),
       "cdictentries was made for another cdicteuc"},
      {"a header counting another number of lines than its records", MakeFile(Text, 4), Text,
       "cdictentries was made for another cdicteuc"},
      {"no cdicteuc", good, "", "cdictentries was made for another cdicteuc"},
      {"a FIFO as cdicteuc", good, "fifo", "cdictentries was made for another cdicteuc"},
  };
  for (const auto& c : cases) {
    fixture::DataDir dir;
    if (c.text == "fifo") {
      ASSERT_EQ(mkfifo((dir.Path() / "cdicteuc").c_str(), 0600), 0);  // never written: opening it must not wait
    } else if (!c.text.empty()) {
      dir.Write("cdicteuc", c.text);
    }
    if (c.file) dir.Write(EntriesFileName, *c.file);
    EntriesFile file;
    std::string problem;
    EXPECT_FALSE(file.Open(dir.Path().string(), &problem)) << c.name;
    EXPECT_EQ(problem, c.problem) << c.name;
    EXPECT_FALSE(file.IsOpen()) << c.name;
  }
}

// A table or record damaged inside a file of the right size: the line has no entries, and nothing is read
// outside the file.
TEST(EntriesFile, ADamagedRecordGivesNoEntries) {
  const std::string good = MakeFile(Text, 3);
  uint32_t table = 0;
  // Bytes 20 to 23 of the header hold the table's offset. The table is made of pairs of 32-bit
  // words, a line's start and then its record's start. So table + 4 places the first line's
  // record, and table + 20 the third's, which is also where the second's ends.
  std::memcpy(&table, good.data() + 20, 4);
  auto withWord = [&](size_t at, uint32_t value) {
    std::string bytes = good;
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  // A record line begins with the route, so byte 6 after the header is the tab behind "itself",
  // and the tab before 颱風 is the one behind "simplified". A space over either leaves one field too
  // few. Adding 6 to the place of "armour/" reaches its closing slash.
  const struct {
    const char* name;
    std::string file;
    int64_t start;
  } cases[] = {
      {"a record starting past the table", withWord(table + 4, table + 100), 0},
      {"a record starting in the header", withWord(table + 4, 3), 0},
      {"a record ending before it starts", withWord(table + 20, EntriesHeaderSize), 12},
      {"a record line without its fields", std::string(good).replace(EntriesHeaderSize + 6, 1, " "), 0},
      {"one of two record lines without its fields", std::string(good).replace(good.find("\t颱風"), 1, " "), 12},
      {"a record line with no traditional form", MakeFile(Text, 3, {{"", "甲", "jia3", {"first"}, "itself"}}), 0},
      {"a record line with no senses", MakeFile(Text, 3, {{"甲", "甲", "jia3", {}, "itself"}}), 0},
      {"a record line whose senses are not closed", std::string(good).replace(good.find("armour/") + 6, 1, " "), 0},
  };
  for (const auto& c : cases) {
    fixture::DataDir dir;
    dir.Write("cdicteuc", Text);
    dir.Write(EntriesFileName, c.file);
    EntriesFile file;
    std::string problem;
    // Open must still succeed, since the header and size are right; it is Find that has to notice
    // the damage. In the start 12 cases one bad line of two is enough to lose both entries.
    ASSERT_TRUE(file.Open("", &problem)) << c.name << ": " << problem;
    std::vector<Entry> found;
    EXPECT_FALSE(file.Find(c.start, &found)) << c.name;
    EXPECT_TRUE(found.empty()) << c.name;
  }
}

// The smallest file that is whole: the header alone, made for an empty cdicteuc.
TEST(EntriesFile, AFileForAnEmptyTextOpensAndFindsNothing) {
  fixture::DataDir dir;
  dir.Write("cdicteuc", "");
  // No lines means a table without rows, so Find has to manage an empty search range.
  dir.Write(EntriesFileName, EntriesFileMaker().Finish(0, 0));
  EntriesFile file;
  std::string problem;
  ASSERT_TRUE(file.Open("", &problem)) << problem;
  std::vector<Entry> found;
  EXPECT_FALSE(file.Find(0, &found));
  EXPECT_TRUE(found.empty());
}
