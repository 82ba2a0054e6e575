// glossets-cli as a user runs it: options, output, message boxes on standard error, exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/codepage.h"
#include "support/fixture.h"

namespace {

struct Outcome {
  int Status;
  std::string Out;
  std::string Err;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program in the fixture folder with input on standard input; `redirects` may send its standard
// input or output elsewhere (out.txt is then left empty).
Outcome Cli(const fixture::DataDir& dir, const std::string& arguments, const std::string& input,
            const std::string& redirects = "<input.txt >out.txt") {
  dir.Write("input.txt", input);
  dir.Write("out.txt", "");
  std::string command = std::string("'") + GLOSSETS_CLI + "' " + arguments + " " + redirects + " 2>err.txt";
  int raw = system(command.c_str());
  return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir.Path() / "out.txt"),
                 ReadFile(dir.Path() / "err.txt")};
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { fixture::WriteStandardData(dir_); }
  fixture::DataDir dir_;
};

TEST_F(CommandLine, PrintsTheGlossesAsTheWindowShowsThem) {
  Outcome run = Cli(dir_, "", "中國人好學生");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out,
            "中国人    中国人 [Zhong1 guo2 ren2] /Chinese person/\n"
            "好          NOMATCH  学生    学生 [xue2 sheng5] /student/\n");
  EXPECT_EQ(run.Err, "");
}

TEST_F(CommandLine, EachOptionOnce) {
  struct Case {
    const char* arguments;
    std::string input;
    std::string out;
  };
  const Case cases[] = {
      {"--select 0:6", "中國人", "中国人 [Zhong1 guo2 ren2] /Chinese person/\n"},
      {"--single 学生", "中國人好學生", "学生 [xue2 sheng5] /student/\n"},
      {"--single 學生", "中國人好學生", "学生 [xue2 sheng5] /student/\n"},  // traditional, as converted
      {"--romaji", "きって", "kitte    kitte [ki4 te5] /stamp/\n"},
      {"--big5", std::string("\xA4\xA4\xB0\xEA"), "中国    中国 [Zhong1 guo2] /China/\n"},
      {"--raw", "學生", "\xD1\xA7\xC9\xFA    \xD1\xA7\xC9\xFA [xue2 sheng5] /student/\r\r\n"},
      {"--single 国 --romaji", "中國", "国 [guo2] /country/\n\n中国    中国 [Zhong1 guo2] /China/\n"},
      // Every line in full, not only the first 20 bytes.
      {"--all", "中國人中國人中國人中國人學生\n人\n",
       "中国人    中国人 [Zhong1 guo2 ren2] /Chinese person/\n中国人    中国人 [Zhong1 guo2 ren2] /Chinese person/\n"
       "中国人    中国人 [Zhong1 guo2 ren2] /Chinese person/\n中国人    中国人 [Zhong1 guo2 ren2] /Chinese person/\n"
       "学生    学生 [xue2 sheng5] /student/\n\n人    人 [ren2] /person/\n\n"},
  };
  for (const auto& c : cases) {
    Outcome run = Cli(dir_, c.arguments, c.input);
    EXPECT_EQ(run.Status, 0) << c.arguments << "\n" << run.Err;
    EXPECT_EQ(run.Out, c.out) << c.arguments;
  }
}

TEST_F(CommandLine, AllGlossesALineOfAnyLengthInPieces) {
  std::string line;
  for (int i = 0; i < 3000; i++) line += "中國人";
  Outcome run = Cli(dir_, "--all", line);
  EXPECT_EQ(run.Status, 0);
  size_t glosses = 0;
  for (size_t at = 0; (at = run.Out.find("中国人    中国人 [Zhong1 guo2 ren2]", at)) != std::string::npos; at++) glosses++;
  EXPECT_EQ(glosses, 3000u);
}

TEST_F(CommandLine, UsageErrorsExitWithTwoAndOneLine) {
  for (const char* arguments : {"--bogus", "--select", "--select 9:2", "--select x", "--data /nonexistent/folder",
                                "--all --romaji", "--single"}) {
    Outcome run = Cli(dir_, arguments, "中");
    EXPECT_EQ(run.Status, 2) << arguments;
    EXPECT_EQ(run.Out, "") << arguments;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << arguments << ": " << run.Err;
  }
  Outcome missing = Cli(dir_, "--single 猫", "中國");
  EXPECT_EQ(missing.Status, 2);
  EXPECT_NE(missing.Err.find("not in the results"), std::string::npos);
  EXPECT_EQ(Cli(dir_, "--help", "").Status, 0);
  EXPECT_EQ(Cli(dir_, "--version", "").Out.rfind("glossets-cli ", 0), 0u);
}

TEST_F(CommandLine, MessageBoxesGoToStandardErrorAndEndWithOne) {
  dir_.Remove("b2jtab.tbl");
  dir_.Remove("cdicteuc.xjdx");
  Outcome run = Cli(dir_, "", "ab");
  EXPECT_EQ(run.Status, 1);
  std::string folder = std::filesystem::canonical(dir_.Path()).string();
  EXPECT_EQ(run.Err, "[edict] Cannot open b2j1 index file:\n[edict] Cannot open dictionary index file:\n[ ] Stat() error\n"
                     "glossets-cli: the data files could not be read in " + folder +
                     "; name their folder with --data DIR\n");
  EXPECT_EQ(run.Out, "ab\n");
  Outcome all = Cli(dir_, "--all", "ab\n");
  EXPECT_EQ(all.Status, 1);
  EXPECT_EQ(all.Out, "ab\n");
}

TEST_F(CommandLine, OutputAndInputFaultsAreNotSuccess) {
  struct Case {
    const char* arguments;
    const char* redirects;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"", "<input.txt >/dev/full", 1, "glossets-cli: cannot write the results: No space left on device\n"},
      {"--all", "<input.txt >/dev/full", 1, "glossets-cli: cannot write the results: No space left on device\n"},
      {"", "<input.txt >&-", 1, "glossets-cli: standard output is closed\n"},
      {"", "<. >out.txt", 2, "glossets-cli: standard input is a folder (see --help)\n"},
      {"--data ''", "<input.txt >out.txt", 2, "glossets-cli: --data needs a folder (see --help)\n"},
  };
  for (const auto& c : cases) {
    Outcome run = Cli(dir_, c.arguments, "中國\n", c.redirects);
    EXPECT_EQ(run.Status, c.status) << c.arguments << " " << c.redirects;
    EXPECT_EQ(run.Err, c.message) << c.arguments << " " << c.redirects;
    EXPECT_EQ(run.Out, "") << c.arguments << " " << c.redirects;
  }
}

TEST_F(CommandLine, SingleMatchesWholeCharactersOfTheResults) {
  // 泄 is the two bytes in the middle of 中国.
  ASSERT_NE(Utf8ToEuc("中国").find(Utf8ToEuc("泄")), std::string::npos);
  Outcome run = Cli(dir_, "--single 泄", "中國");
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err, "glossets-cli: \"泄\" is not in the results\n");
  EXPECT_EQ(run.Out, "");
}

TEST_F(CommandLine, AllCutsLongBig5LinesBetweenCharacters) {
  // After the one ASCII letter every byte is 0x40 or above, and characters start at odd offsets.
  std::string line = "a";
  for (int i = 0; i < 1200; i++) line += "\xA4\xA4\xB0\xEA\xA4\x48";  // 中國人
  Outcome run = Cli(dir_, "--all --big5", line + "\n");
  EXPECT_EQ(run.Status, 0) << run.Err;
  const std::set<std::string> glosses = {
      "a中国人    中国人 [Zhong1 guo2 ren2] /Chinese person/", "中国人    中国人 [Zhong1 guo2 ren2] /Chinese person/",
      "中国    中国 [Zhong1 guo2] /China/", "国    国 [guo2] /country/", "人    人 [ren2] /person/",
      "中    中 [zhong1] /middle/center/", ""};
  std::istringstream lines(run.Out);
  int whole = 0;
  for (std::string gloss; std::getline(lines, gloss);) {
    EXPECT_TRUE(glosses.count(gloss)) << gloss;
    whole += gloss.rfind("中国人", 0) == 0;
  }
  EXPECT_GE(whole, 1195);
}

TEST_F(CommandLine, MissingRomajiTableEndsWithOne) {
  dir_.Remove("kanarom.cnv");
  Outcome run = Cli(dir_, "--romaji", "中");
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "Unable to open: kanarom.cnv\n");
}

TEST_F(CommandLine, DataFolderIsEnteredFirst) {
  fixture::DataDir elsewhere;  // now the working folder holds no data
  Outcome run = Cli(elsewhere, "--data '" + dir_.Path().string() + "'", "學生");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "学生    学生 [xue2 sheng5] /student/\n");
}

TEST(RealData, GlossesCommonWordsWithTheirLines) {
  std::filesystem::path data = GLOSSETS_DATA_DIR;
  if (!std::filesystem::exists(data / "cdicteuc.xjdx")) GTEST_SKIP() << "no generated data in " << data;
  fixture::DataDir dir;
  Outcome run = Cli(dir, "--data '" + data.string() + "'", "中華民國學生電腦");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
  for (const char* line : {"中华民国    中华民国 [Zhong1 hua2 Min2 guo2] /Republic of China/\n",
                           "学生    学生 [xue2 sheng5] /student/", "电脑    电脑 [dian4 nao3] /computer/"})
    EXPECT_NE(run.Out.find(line), std::string::npos) << line << " in\n" << run.Out;
  Outcome single = Cli(dir, "--data '" + data.string() + "' --single 電腦", "中華民國學生電腦");
  EXPECT_EQ(single.Out.rfind("电脑 [dian4 nao3] /computer/", 0), 0u) << single.Out;
}

}  // namespace
