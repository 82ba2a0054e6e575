// glossets-cli as a user runs it: options, output, message boxes on standard error, exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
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
  // A run that hangs ends after a minute, with the status 124 of timeout(1).
  std::string command = std::string("timeout 60 '") + GLOSSETS_CLI + "' " + arguments + " " + redirects + " 2>err.txt";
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

// Name, size and change time of every file in the folder, to see that a run writes nothing there.
std::map<std::string, std::pair<uintmax_t, int64_t>> Listing(const fixture::DataDir& dir) {
  std::map<std::string, std::pair<uintmax_t, int64_t>> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    std::string name = entry.path().filename().string();
    if (name == "input.txt" || name == "out.txt" || name == "err.txt") continue;
    struct stat status;
    lstat(entry.path().c_str(), &status);
    files[name] = {static_cast<uintmax_t>(status.st_size), static_cast<int64_t>(status.st_mtime)};
  }
  return files;
}

TEST_F(CommandLine, BadDataFilesGiveTheirBoxOrTheResultsTheirBytesGive) {
  enum class Damage { Missing, Empty, Directory, Fifo, Truncated, OneByte, Random, DanglingLink, Sparse2G };
  const char* const damageNames[] = {"missing", "empty", "a directory", "a FIFO", "truncated", "one byte",
                                     "random", "a dangling link", "a 2 GB sparse file"};
  // The box that each file shows when it cannot be opened; the file-status call fails as well where no file
  // stands under the name at all.
  const std::map<std::string, std::string> openBoxes = {
      {"cdicteuc", "[edict] Cannot open dictionary file:\n"},
      {"cdicteuc.xjdx", "[edict] Cannot open dictionary index file:\n"},
      {"b2jtab.tbl", "[edict] Cannot open b2j1 index file:\n"},
      {"suptab.tbl", "[edict] Cannot open b2j2 index file:\n"},
      {"kanarom.cnv", ""}};
  const std::string input = "中國人";
  const std::string sound = "中国人    中国人 [Zhong1 guo2 ren2] /Chinese person/\n";
  const std::string noMatch = "中          NOMATCH  国          NOMATCH  人          NOMATCH  \n";
  // What the bytes give where the file opens: for the dictionary and the index, no entry where nothing of
  // them is left; for the Big5 table, no character where its entries are zero (an empty pane).
  auto expected = [&](const std::string& file, Damage damage) -> std::optional<std::string> {
    bool nothingLeft = damage == Damage::Empty || damage == Damage::OneByte || damage == Damage::Sparse2G;
    if (file == "cdicteuc.xjdx" && nothingLeft) return noMatch;
    if (file == "cdicteuc" && (damage == Damage::Empty || damage == Damage::OneByte)) return noMatch;
    if (file == "b2jtab.tbl" && nothingLeft) return "";
    if (file == "b2jtab.tbl" && damage == Damage::Truncated) return sound;  // the three codes lie in the first half
    if (file == "suptab.tbl" || file == "kanarom.cnv") return sound;  // neither is used by these characters
    return std::nullopt;
  };
  for (const auto& [file, openBox] : openBoxes) {
    for (int d = 0; d <= static_cast<int>(Damage::Sparse2G); d++) {
      auto damage = static_cast<Damage>(d);
      SCOPED_TRACE(file + " " + damageNames[d]);
      fixture::WriteStandardData(dir_);
      std::filesystem::path path = dir_.Path() / file;
      std::string original = ReadFile(path);
      std::filesystem::remove(path);
      std::mt19937 random(d);
      std::string bytes;
      switch (damage) {
        case Damage::Missing: break;
        case Damage::Empty: dir_.Write(file, ""); break;
        case Damage::Directory: std::filesystem::create_directory(path); break;
        case Damage::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
        case Damage::Truncated: dir_.Write(file, original.substr(0, original.size() / 2)); break;
        case Damage::OneByte: dir_.Write(file, original.substr(0, 1)); break;
        case Damage::Random:
          for (size_t i = 0; i < original.size(); i++) bytes += static_cast<char>(random());
          dir_.Write(file, bytes);
          break;
        case Damage::DanglingLink: std::filesystem::create_symlink("no-such-file", path); break;
        case Damage::Sparse2G:
          dir_.Write(file, "");
          ASSERT_EQ(truncate(path.c_str(), int64_t{1} << 31), 0);
          break;
      }
      auto before = Listing(dir_);
      auto started = std::chrono::steady_clock::now();
      Outcome run = Cli(dir_, "--romaji", input);
      double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      EXPECT_LT(seconds, 20.0);
      EXPECT_EQ(Listing(dir_), before);
      bool opens = damage != Damage::Missing && damage != Damage::Directory && damage != Damage::Fifo &&
                   damage != Damage::DanglingLink;
      if (!opens && file == "kanarom.cnv") {
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "Unable to open: kanarom.cnv\n");
        EXPECT_EQ(run.Err, "");
      } else if (!opens) {
        bool noName = damage == Damage::Missing || damage == Damage::DanglingLink;
        std::string boxes = openBox + (noName && file.rfind("cdicteuc", 0) == 0 ? "[ ] Stat() error\n" : "");
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err.substr(0, boxes.size()), boxes);
      } else {
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        if (auto want = expected(file, damage)) EXPECT_EQ(run.Out, *want);
      }
      std::filesystem::remove_all(path);
    }
  }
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

TEST(RealData, ShowsTheCommonReadingFirstAndEveryReadingOnItsLine) {
  std::filesystem::path data = GLOSSETS_DATA_DIR;
  if (!std::filesystem::exists(data / "cdicteuc.xjdx")) GTEST_SKIP() << "no generated data in " << data;
  fixture::DataDir dir;
  struct Case {
    const char* text;
    const char* gloss;  // the start of the results line
    const char* later;  // a rarer reading on the same line
  } cases[] = {
      {"說", "说    说 [shuo1] /to speak", "[shui4] /to persuade/"},
      {"萬", "万    万 [wan4] /ten thousand/", "[mo4] /used in 万俟"},
      {"得", "得    得 [de5] /structural particle", "[dei3] /to have to/"},
  };
  for (const Case& c : cases) {
    Outcome run = Cli(dir, "--data '" + data.string() + "'", c.text);
    EXPECT_EQ(run.Out.rfind(c.gloss, 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find(c.later), std::string::npos) << run.Out;
    Outcome single = Cli(dir, "--data '" + data.string() + "' --single " + c.text, c.text);
    EXPECT_EQ(single.Out.find('\n'), single.Out.size() - 1) << "one line: " << single.Out;
  }
}

TEST(RealData, EachWordIsGlossedWithALineOfAWordThatBeginsWithIt) {
  std::filesystem::path data = GLOSSETS_DATA_DIR;
  if (!std::filesystem::exists(data / "cdicteuc.xjdx")) GTEST_SKIP() << "no generated data in " << data;
  fixture::DataDir dir;
  // A space after a word, and words whose longest indexed prefix is a piece of a longer headword.
  const std::pair<std::string, std::string> texts[] = {
      {"今天天氣很好 我們去爬山吧", "今天天气很好 我们去爬山吧"}, {"我的書", "我的书"}, {"先下載", "先下载"},
      {"十日", "十日"}, {"面不", "面不"}};
  for (const auto& [traditional, simplified] : texts) {
    Outcome run = Cli(dir, "--all --data '" + data.string() + "'", traditional + "\n");
    EXPECT_EQ(run.Status, 0) << run.Err;
    std::istringstream lines(run.Out);
    std::string words;
    for (std::string line; std::getline(lines, line);) {
      if (line.empty()) continue;
      size_t separator = line.find("    ");
      ASSERT_NE(separator, std::string::npos) << line;
      std::string word = line.substr(0, separator);
      words += word;
      word.erase(0, word.find_first_not_of(" "));
      std::string gloss = line.substr(line.find_first_not_of(' ', separator));
      EXPECT_EQ(gloss.rfind(word, 0), 0u) << traditional << ": " << line;
    }
    EXPECT_EQ(words, simplified) << run.Out;
  }
}

TEST(RealData, SingleDefinitionShowsEachLongLineOnALineOfItsOwn) {
  std::filesystem::path data = GLOSSETS_DATA_DIR;
  if (!std::filesystem::exists(data / "cdicteuc.xjdx")) GTEST_SKIP() << "no generated data in " << data;
  fixture::DataDir dir;
  // The lines that begin with 一点, some of them nearly as long as MatchLine.
  Outcome run = Cli(dir, "--data '" + data.string() + "' --select 0:8", "一點");
  EXPECT_EQ(run.Status, 0) << run.Err;
  std::istringstream lines(run.Out);
  int count = 0;
  for (std::string line; std::getline(lines, line); count++) EXPECT_EQ(line.rfind("一点", 0), 0u) << line;
  EXPECT_GE(count, 3) << run.Out;
}

}  // namespace
