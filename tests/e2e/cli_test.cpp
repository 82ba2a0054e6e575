// SPDX-License-Identifier: MIT
// glossets-cli as a user runs it: options, output, message boxes on standard error, exit codes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <cstdio>
#include <map>
#include <random>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "codepages/codepage.h"
#include "entries/entries.h"
#include "lexicon/lexicon.h"
#include "support/fixture.h"
#include "support/reader_fixture.h"

namespace {

// Runs the built glossets-cli as a child process through the shell and compares its exit status,
// output and standard error with the texts a user would see. Cli writes the input into a DataDir,
// runs the command with relative file names and reads out.txt and err.txt back into an Outcome, so
// that folder has to be the working folder. The fixtures fill a small dictionary for each test,
// while the CommandLineRealData tests read generated data and skip where there is none. A few
// tests need a terminal, a FIFO or a memory limit and build their own command or fork instead of
// calling Cli.
struct Outcome {
  int Status;
  std::string Out;
  std::string Err;
};

// Binary mode keeps \r and NUL bytes, which several expected texts contain. A file that cannot be
// opened gives an empty string, the same as an empty file.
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
  // Both files are written before the run. Emptying out.txt matters when `redirects` sends the
  // output elsewhere, since the text of an earlier run in the same folder would otherwise be read
  // back as this run's output.
  dir.Write("input.txt", input);
  dir.Write("out.txt", "");
  // A run that hangs ends after a minute, with the status 124 of timeout(1).
  std::string command = std::string("timeout 60 '") + GLOSSETS_CLI + "' " + arguments + " " + redirects + " 2>err.txt";
  // The arguments and redirects go to the shell unquoted, so a caller quotes what needs it. When
  // `redirects` holds several commands, the timeout covers the first one and the appended
  // 2>err.txt the last one. A shell ended by a signal gives -1, which is none of the statuses the
  // tests expect.
  int raw = system(command.c_str());
  return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir.Path() / "out.txt"),
                 ReadFile(dir.Path() / "err.txt")};
}

// gtest makes a new fixture object for each test, so a test may remove or damage files in dir_
// without touching the next one. The standard data has neither cdictwords nor cdictentries, which
// is why runs with --all or --json on it warn that dictionary lines are shown instead of whole
// entries.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { fixture::WriteStandardData(dir_); }
  fixture::DataDir dir_;
};

TEST_F(CommandLine, PlainPrintsTheGlossesAsTheWindowShowsThem) {
  // 中國人 is looked up in its simplified form and shown that way. 好 has no line in this dictionary:
  // NOMATCH is followed by two blanks and no line end, so the gloss of 学生 continues on the same
  // line.
  Outcome run = Cli(dir_, "--plain", "中國人好學生");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out,
            "中国人    中国人 [Zhong1 guo2 ren2] /Chinese person/\n"
            "好          NOMATCH  学生    学生 [xue2 sheng5] /student/\n");
  EXPECT_EQ(run.Err, "");
}

// The word list: the window's reader view of the whole text after "Get All Glossets", over the reader's data.
class CommandLineWordList : public ::testing::Test {
 protected:
  // The reader's data takes the place of the standard set. It brings the files of whole entries,
  // so the runs below expect nothing at all on standard error.
  void SetUp() override { fixture::WriteReaderData(dir_); }
  fixture::DataDir dir_;
};

TEST_F(CommandLineWordList, IsTheDefaultAndGlossesTheWholeText) {
  const std::string student = "學生  [xué sheng] student; see 學生會|学生会[xué shēng huì]\n";
  // Twelve times 學生 is 24 characters, or 48 bytes at two bytes each, well past the 20 bytes that
  // --plain glosses. The word list has to give twelve lines for it.
  std::string many, manyOut;
  for (int i = 0; i < 12; i++) {
    many += "學生";
    manyOut += student;
  }
  // This data has no entry for 中國人, so it splits into 中國 and 人, while abc passes through as typed.
  // The Big5 bytes \xBE\xC7\xA5\xCD are 學生 and must give the same line as the UTF-8 text. A word
  // typed in simplified form keeps that form and has the traditional one added after it.
  const struct {
    const char* Name;
    std::string Arguments;
    std::string Input;
    std::string Out;
  } cases[] = {
      {"each word as typed, paragraphs kept", "", "中國人\n\n颱風 abc",
       "中國  [Zhōng guó] China\n人  [rén] person\n\n颱風  [tái fēng] typhoon  臺風 [tái fēng] stage presence, poise\n"
       "abc\n"},
      {"past the start that --plain glosses", "", many, manyOut},
      {"tone numbers", "--pinyin numbers", "學生",
       "學生  [xue2 sheng5] student; see 學生會|学生会[xue2 sheng1 hui4]\n"},
      {"zhuyin", "-p zhuyin", "人", "人  [ㄖㄣˊ] person\n"},
      {"Big5", "--big5", "\xBE\xC7\xA5\xCD", student},
      {"simplified, as copied", "", "学生", "学生  學生 [xué sheng] student; see 學生會|学生会[xué shēng huì]\n"},
      {"nothing", "", "", ""},
  };
  for (const auto& c : cases) {
    Outcome run = Cli(dir_, c.Arguments, c.Input);
    EXPECT_EQ(run.Status, 0) << c.Name << ": " << run.Err;
    EXPECT_EQ(run.Out, c.Out) << c.Name;
    EXPECT_EQ(run.Err, "") << c.Name;
  }
  // Files in turn under their names, as with --plain.
  dir_.Write("a.txt", "人");
  // The "-" stands for standard input and takes its place in the order of the names. A blank line
  // parts the two texts, and none follows the last.
  Outcome named = Cli(dir_, "a.txt -", "中國");
  EXPECT_EQ(named.Out, "==> a.txt <==\n人  [rén] person\n\n==> standard input <==\n中國  [Zhōng guó] China\n");
}

TEST_F(CommandLineWordList, SaysWhenItGlossedOnlyThePartTheWindowGlosses) {
  // A million characters and a few more: the window's "Get All Glossets" glosses the first million.
  std::string text(1000000, 'a');
  // The Chinese characters stand at places 1,000,000 to 1,000,002, just past the part that is
  // glossed. A single 人 in the output would therefore show that the limit was crossed, and the
  // count of 1000003 shows that the rest was still counted.
  text += "人人人";
  Outcome run = Cli(dir_, "", text);
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "glossets-cli: glossed the first 1000000 of 1000003 characters, as the window does; --all "
                     "glosses the whole text\n");
  EXPECT_EQ(run.Out.find("人"), std::string::npos);
}

TEST_F(CommandLine, EachOptionOnce) {
  // With --single and --romaji together, the single definition comes first, then a blank line,
  // then the whole results. --raw gives the GB 2312 bytes \xD1\xA7\xC9\xFA for 学生 and keeps the
  // line end \r\r\n, where the other cases have \n.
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
      {"--plain --big5", std::string("\xA4\xA4\xB0\xEA"), "中国    中国 [Zhong1 guo2] /China/\n"},
      {"--raw", "學生", "\xD1\xA7\xC9\xFA    \xD1\xA7\xC9\xFA [xue2 sheng5] /student/\r\r\n"},
      {"--single 国 --romaji", "中國", "国 [guo2] /country/\n\n中国    中国 [Zhong1 guo2] /China/\n"},
      // Every line in full, not only the first 20 bytes; each word as typed, the readings with tone marks.
      {"--all", "中國人中國人中國人中國人學生\n人\n",
       "中國人    中国人 [Zhōng guó rén] /Chinese person/\n中國人    中国人 [Zhōng guó rén] /Chinese person/\n"
       "中國人    中国人 [Zhōng guó rén] /Chinese person/\n中國人    中国人 [Zhōng guó rén] /Chinese person/\n"
       "學生    学生 [xué sheng] /student/\n\n人    人 [rén] /person/\n\n"},
  };
  for (const auto& c : cases) {
    Outcome run = Cli(dir_, c.arguments, c.input);
    EXPECT_EQ(run.Status, 0) << c.arguments << "\n" << run.Err;
    EXPECT_EQ(run.Out, c.out) << c.arguments;
  }
}

// The line has 9,000 characters, which is 27,000 bytes of UTF-8, so it cannot be handled as one
// short piece. A word broken at a cut would be glossed as smaller words and bring the count below
// 3000.
TEST_F(CommandLine, AllGlossesALineOfAnyLengthInPieces) {
  std::string line;
  for (int i = 0; i < 3000; i++) line += "中國人";
  Outcome run = Cli(dir_, "--all", line);
  EXPECT_EQ(run.Status, 0);
  size_t glosses = 0;
  // Stepping one byte past a hit is enough: the searched text holds 中國人 once, followed by blanks,
  // so two hits cannot overlap and no gloss is counted twice.
  for (size_t at = 0; (at = run.Out.find("中國人    中国人 [Zhōng guó rén]", at)) != std::string::npos; at++) glosses++;
  EXPECT_EQ(glosses, 3000u);
}

TEST_F(CommandLine, AllShowsEachWordAsTyped) {
  // The typed form stands before the gap and the dictionary's form after it, so 學生 and 学生 appear
  // on one line. 😀 gets no line of its own: it is put in front of the word that follows, as in "😀人
  // 人".
  struct Case {
    const char* arguments;
    std::string input;
    std::string out;
  };
  const Case cases[] = {
      {"--all --pinyin numbers", "好學生\n", "好          NOMATCH  學生    学生 [xue2 sheng5] /student/\n\n"},
      {"--all --big5", "\xBE\xC7\xA5\xCD\n", "學生    学生 [xué sheng] /student/\n\n"},
      // A character that Big5 lacks reaches the program as '?' and still shows as typed.
      {"--all", "😀人\n", "😀人    人 [rén] /person/\n\n"},
      // --raw keeps the program's own bytes.
      {"--all --raw", "學生\n", "\xD1\xA7\xC9\xFA    \xD1\xA7\xC9\xFA [xue2 sheng5] /student/\r\n\n"},
  };
  for (const auto& c : cases) {
    Outcome run = Cli(dir_, c.arguments, c.input);
    EXPECT_EQ(run.Status, 0) << c.arguments << "\n" << run.Err;
    EXPECT_EQ(run.Out, c.out) << c.arguments;
  }
}

// The output is one JSON object to a line. parse throws on a line that is not valid JSON, an empty
// one included, and gtest reports the exception as a failure of the calling test.
std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> words;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) words.push_back(nlohmann::json::parse(line));
  return words;
}

// "start" and "end" count characters from the beginning of the line, with the end exclusive: in
// the second line 中國人 is 0 to 3, 好 is 3 to 4 and 學生 is 4 to 6. The count begins again at 0 on a
// new line, and "line" counts from 1.
TEST_F(CommandLine, JsonGivesEachWordWithItsPlaceAndReadings) {
  dir_.Write("a.txt", "人\n中國人好學生\n");
  Outcome run = Cli(dir_, "--json a.txt", "");
  EXPECT_EQ(run.Status, 0) << run.Err;
  // The expected objects are compared as parsed values, so the order of the keys and the blanks
  // between them do not matter. A word without an entry has a null "match" and carries neither
  // "headword" nor "readings".
  std::vector<nlohmann::json> expected = {
      R"({"text":"人","start":0,"end":1,"line":1,"file":"a.txt","match":"人","headword":"人",
          "readings":[{"pinyin":"rén","glosses":["person"]}]})"_json,
      R"({"text":"中國人","start":0,"end":3,"line":2,"file":"a.txt","match":"中国人","headword":"中国人",
          "readings":[{"pinyin":"Zhōng guó rén","glosses":["Chinese person"]}]})"_json,
      R"({"text":"好","start":3,"end":4,"line":2,"file":"a.txt","match":null})"_json,
      R"({"text":"學生","start":4,"end":6,"line":2,"file":"a.txt","match":"学生","headword":"学生",
          "readings":[{"pinyin":"xué sheng","glosses":["student"]}]})"_json,
  };
  EXPECT_EQ(JsonLines(run.Out), expected);
  // From standard input the objects name no file; numbered pinyin on request.
  Outcome numbered = Cli(dir_, "-j -p numbers", "學生");
  EXPECT_EQ(JsonLines(numbered.Out),
            std::vector<nlohmann::json>{R"({"text":"學生","start":0,"end":2,"line":1,"match":"学生","headword":"学生",
                                            "readings":[{"pinyin":"xue2 sheng5","glosses":["student"]}]})"_json});
  // No Mandarin readings; the dictionary's own lines have no Jyutping.
  Outcome cantonese = Cli(dir_, "-j -p none --jyutping", "學生");
  EXPECT_EQ(JsonLines(cantonese.Out),
            std::vector<nlohmann::json>{R"({"text":"學生","start":0,"end":2,"line":1,"match":"学生","headword":"学生",
                                            "readings":[{"glosses":["student"]}],"jyutping":null})"_json});
}

TEST_F(CommandLine, GlossesEachFileInTurnUnderItsName) {
  dir_.Write("a.txt", "學生");
  dir_.Write("b.txt", "人");
  // With more than one text a heading stands before each, "standard input" for the "-". The
  // headings are parted by a blank line, and the output does not end with one.
  Outcome run = Cli(dir_, "--plain a.txt - b.txt", "中國");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out,
            "==> a.txt <==\n学生    学生 [xue2 sheng5] /student/\n\n"
            "==> standard input <==\n中国    中国 [Zhong1 guo2] /China/\n\n"
            "==> b.txt <==\n人    人 [ren2] /person/\n");
  EXPECT_EQ(Cli(dir_, "--plain a.txt", "中國").Out, "学生    学生 [xue2 sheng5] /student/\n");  // one file: no name
  // A file that cannot be read is named on standard error; the others are glossed; the status says it.
  Outcome missing = Cli(dir_, "--romaji nofile b.txt", "");
  // The heading depends on how many texts were named, not on how many could be read: b.txt is the
  // one text glossed here and still appears under its name.
  EXPECT_EQ(missing.Status, 1);
  EXPECT_EQ(missing.Out, "==> b.txt <==\n人    人 [ren2] /person/\n");
  EXPECT_EQ(missing.Err, "glossets-cli: cannot read nofile: No such file or directory\n");
  // With --all the lines of every file in order, and the files are found from where the program starts.
  fixture::DataDir elsewhere;
  elsewhere.Write("c.txt", "人\n");
  Outcome all = Cli(elsewhere, "--data '" + dir_.Path().string() + "' --all c.txt c.txt", "");
  EXPECT_EQ(all.Out, "人    人 [rén] /person/\n\n人    人 [rén] /person/\n\n") << all.Err;
}

// A byte-order mark, as editors write at the start of a UTF-8 file, is no character of the text.
TEST_F(CommandLine, DropsAByteOrderMarkAtTheStart) {
  const std::string mark = "\xEF\xBB\xBF";
  // The mark must not move the places in the line, so 人 after it starts at 0 in the JSON. A text
  // of nothing but the mark counts as empty and gives no output, not even a blank line.
  const struct {
    const char* arguments;
    std::string input;
    std::string out;
  } cases[] = {
      {"--plain", mark + "學生", "学生    学生 [xue2 sheng5] /student/\n"},
      {"--all", mark + "學生\n", "學生    学生 [xué sheng] /student/\n\n"},
      {"--json", mark + "人",
       R"({"text":"人","start":0,"end":1,"line":1,"match":"人","headword":"人","readings":[{"pinyin":"rén","glosses":["person"]}]})"
       "\n"},
      {"--all", mark, ""},
  };
  for (const auto& c : cases) {
    Outcome run = Cli(dir_, c.arguments, c.input);
    EXPECT_EQ(run.Status, 0) << c.arguments;
    EXPECT_EQ(run.Out, c.out) << c.arguments;
    // Standard error is not compared whole, because --all and --json also warn here that the files
    // of entries are missing. What matters is that the mark is not reported as a character without
    // a Big5 form.
    EXPECT_EQ(run.Err.find("could not be glossed"), std::string::npos) << c.arguments << ": " << run.Err;
  }
}

TEST_F(CommandLine, SaysOnStandardErrorHowMuchWasGlossed) {
  // 20 bytes hold three words and the start of a fourth; the fourth is glossed whole, 學生 is not reached.
  Outcome run = Cli(dir_, "--plain", "中國人中國人中國人中國人學生\n");
  // Stopping early is a notice and not a failure, so the status stays 0. The counts leave the line
  // end out: four times 中國人 is 12, and 學生 makes 14.
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "glossets-cli: glossed the first 12 of 14 characters, as the window does; --all glosses the "
                     "whole text\n");
  // Line ends after the last glossed word do not count as text left over, so two of them bring no
  // notice.
  EXPECT_EQ(Cli(dir_, "--plain", "中國人中國人中國人中國人\n\n").Err, "");  // all of it was glossed
}

TEST_F(CommandLine, ReadsSimplifiedTextAsTraditional) {
  // 中国学生 splits into the same words as 中國學生 would. --plain shows the simplified form either way;
  // --all repeats what was typed, so here both columns read 学生.
  Outcome run = Cli(dir_, "--plain", "中国学生");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "中国    中国 [Zhong1 guo2] /China/\n学生    学生 [xue2 sheng5] /student/\n");
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(Cli(dir_, "--all", "学生\n").Out, "学生    学生 [xué sheng] /student/\n\n");  // as typed
}

TEST_F(CommandLine, CountsTheCharactersThatBig5Lacks) {
  // Occurrences are counted but a character is listed once, in the order of first appearance: 😀
  // twice and 🙂 once make "3 characters" and the list "😀 🙂". With a count of 1 the message changes
  // to the singular.
  Outcome run = Cli(dir_, "", "😀學生😀🙂");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "glossets-cli: 3 characters could not be glossed, having no Big5 form: 😀 🙂\n");
  // A question mark typed is Big5's own, not the mark of a character it lacks.
  EXPECT_EQ(Cli(dir_, "", "?學生?").Err, "");
  EXPECT_EQ(Cli(dir_, "", "?😀").Err, "glossets-cli: 1 character could not be glossed, having no Big5 form: 😀\n");
  // Lines of any length, cut into pieces or not: each character and byte counted once.
  auto times = [](const std::string& unit, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; i++) text += unit;
    return text;
  };
  // The standard data lacks both files, so runs with --all and --json open with this line. Putting
  // it before the expected counts lets standard error be compared whole.
  const std::string noEntries =
      "glossets-cli: cdictwords is missing or cannot be read, and cdictentries is missing or cannot be read; the dictionary lines are shown instead of whole "
      "entries\n";
  // The lengths lie at, just below and just above 4096 and 8192 bytes, with 6000 in between, so
  // that a character or an invalid byte at a block boundary would show up as counted twice or left
  // out.
  for (size_t bytes : {4095, 4096, 4097, 6000, 8191, 8192, 8193}) {
    // Two-byte characters after one ASCII letter when the length is odd.
    std::string lead = bytes % 2 ? "a" : "";
    // For 4095 bytes the line is "a" and 2047 times é: 1 + 2 * 2047 = 4095. Its character count is
    // pairs + lead.size(), here 2048.
    size_t pairs = bytes / 2;
    // é has no Big5 form and takes one byte as '?', so the first 20 bytes are 20 characters, with
    // or without the leading letter.
    std::string glossedFirst = "glossets-cli: glossed the first 20 of " + std::to_string(pairs + lead.size()) +
                               " characters, as the window does; --all glosses the whole text\n";
    std::string lacked = "glossets-cli: " + std::to_string(pairs) +
                         " characters could not be glossed, having no Big5 form: é\n";
    std::string unread = "glossets-cli: the text is not valid UTF-8 (" + std::to_string(bytes) +
                         " bytes could not be read); if it is Big5, use --big5\n";
    // The mixed line has pairs / 3 times 學 and é for the rest. For 2048 pairs that is 682 times 學
    // and 2 + 1364 = 1366 times é, the same as pairs - pairs / 3. With --big5 a character takes
    // two bytes: 20 bytes hold ten of them, or "a" with nine and a half, and the tenth is then
    // finished, which gives 10 + lead.size(). Invalid UTF-8 is counted by the byte.
    const struct {
      const char* Arguments;
      std::string Line;
      std::string Err;
    } cases[] = {
        {"--plain", lead + times("é", pairs), glossedFirst + lacked},
        {"--all", lead + times("é", pairs), noEntries + lacked},
        {"--json", lead + times("é", pairs), noEntries + lacked},
        {"--all", std::string(bytes, '\xFF'), noEntries + unread},
        {"--json", std::string(bytes, '\xFF'), noEntries + unread},
        {"--all", lead + times("學", pairs / 3) + times("é", pairs - pairs / 3 * 3) + times("é", pairs / 3 * 2),
         noEntries + "glossets-cli: " + std::to_string(pairs - pairs / 3) +
             " characters could not be glossed, having no Big5 form: é\n"},
        {"--plain --big5", lead + times("\xA4\xA4", pairs), "glossets-cli: glossed the first " +
                                                         std::to_string(10 + lead.size()) + " of " +
                                                         std::to_string(pairs + lead.size()) +
                                                         " characters, as the window does; --all glosses the whole text\n"},
    };
    for (const auto& c : cases) {
      Outcome counted = Cli(dir_, c.Arguments, c.Line + "\n");
      EXPECT_EQ(counted.Status, 0) << c.Arguments << " " << bytes;
      EXPECT_EQ(counted.Err, c.Err) << c.Arguments << " " << bytes;
    }
  }
}

TEST_F(CommandLine, HintsWhenReadingFromATerminal) {
  // A pseudo-terminal makes the program's standard input a real terminal, which a pipe or a file
  // cannot do. The test holds the master side and types into it.
  int master, slave;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  pid_t child = fork();
  if (child == 0) {
    // The child changes its three standard descriptors and then becomes the program. If execl
    // fails, _exit(127) ends the child at once; otherwise a second copy of the test program would
    // go on running the tests after this one.
    dup2(slave, STDIN_FILENO);
    dup2(open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
    dup2(open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    execl(GLOSSETS_CLI, "glossets-cli", "--plain", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The child has its own copy of the slave side, and the test has no more use for this one.
  close(slave);
  // \x04 at the start of a line makes the terminal report the end of the input, which is how the
  // program learns that the text is complete. `sizeof typed - 1` leaves out the literal's closing
  // NUL, which would otherwise be typed as well.
  const char typed[] = "學生\n\x04";  // a line, then Ctrl+D at the start of the next
  ASSERT_EQ(write(master, typed, sizeof typed - 1), static_cast<ssize_t>(sizeof typed - 1));
  int raw = 0;
  // The master stays open until the child has ended: closing it earlier would hang up the terminal
  // while the program may still be reading.
  waitpid(child, &raw, 0);
  close(master);
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0);
  std::string err = ReadFile(dir_.Path() / "err.txt");
  // The hint takes one line and names the key that ends the input. No other notice may come with
  // it, since the typed line is glossed whole.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("Ctrl+D"), std::string::npos) << err;
  // The typed line end is part of the text and is kept after the gloss, hence the second \n
  // compared with the same word piped in without one.
  EXPECT_EQ(ReadFile(dir_.Path() / "out.txt"), "学生    学生 [xue2 sheng5] /student/\n\n");
}

TEST_F(CommandLine, UsageErrorsExitWithTwoAndOneLine) {
  // The list covers an unknown option, an option without its value, a range that runs backwards, a
  // range that is no range, a folder that does not exist and two options that exclude one another.
  // Status 2 is kept for such mistakes; a run that fails while reading or writing ends with 1.
  for (const char* arguments : {"--bogus", "--select", "--select 9:2", "--select x", "--data /nonexistent/folder",
                                "--all --romaji", "--single"}) {
    Outcome run = Cli(dir_, arguments, "中");
    EXPECT_EQ(run.Status, 2) << arguments;
    EXPECT_EQ(run.Out, "") << arguments;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << arguments << ": " << run.Err;
  }
  // Whether the word occurs is known after glossing and not from the arguments alone, yet the run
  // ends with the same status as a mistaken option.
  Outcome missing = Cli(dir_, "--single 猫", "中國");
  EXPECT_EQ(missing.Status, 2);
  EXPECT_NE(missing.Err.find("not in the results"), std::string::npos);
  EXPECT_EQ(Cli(dir_, "--help", "").Status, 0);
  EXPECT_EQ(Cli(dir_, "-h", "").Out, Cli(dir_, "--help", "").Out);
  EXPECT_EQ(Cli(dir_, "--version", "").Out, "glossets-cli " GLOSSETS_VERSION "\n");
}

TEST_F(CommandLine, MessageBoxesGoToStandardErrorAndEndWithOne) {
  // Two files are taken away so that several boxes appear in one run: one for the Big5 table, and
  // two for the dictionary index, which fails both to open and to give its status. A box goes to
  // standard error as its title in brackets and then its text.
  dir_.Remove("b2jtab.tbl");
  dir_.Remove("cdicteuc.xjdx");
  Outcome run = Cli(dir_, "--plain --data .", "ab");
  EXPECT_EQ(run.Status, 1);
  // The program reports "--data ." as a full path with links resolved, so the expected path is
  // made canonical too. Without that the test would fail wherever the temporary folder is reached
  // through a link.
  std::string folder = std::filesystem::canonical(dir_.Path()).string();
  EXPECT_EQ(run.Err, "[edict] Cannot open b2j1 index file:\n[edict] Cannot open dictionary index file:\n[ ] Stat() error\n"
                     "glossets-cli: the data files could not be read in " + folder +
                     "; name their folder with --data DIR\n");
  // ASCII text needs neither the table nor the dictionary to be shown, so it is still printed
  // although the run ends with 1.
  EXPECT_EQ(run.Out, "ab\n");
  Outcome all = Cli(dir_, "--data . --all", "ab\n");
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
  // A write to /dev/full fails with "No space left on device", and ">&-" starts the program with
  // no standard output at all. Opening a folder with "<." works for the shell but the folder
  // cannot be read as text; as standard input it is a usage mistake with status 2, while a folder
  // named as a file is a read error with status 1. With /dev/zero as input, a program that went on
  // reading would be stopped by the timeout and give 124.
  const Case cases[] = {
      {"", "<input.txt >/dev/full", 1, "glossets-cli: cannot write the output: No space left on device\n"},
      {"--all", "<input.txt >/dev/full", 1,
       "glossets-cli: cdictwords is missing or cannot be read, and cdictentries is missing or cannot be read; the "
       "dictionary lines are shown instead of whole entries\nglossets-cli: cannot write the output: No space left on "
       "device\n"},
      {"--help", "<input.txt >/dev/full", 1, "glossets-cli: cannot write the output: No space left on device\n"},
      {"--version", "<input.txt >/dev/full", 1, "glossets-cli: cannot write the output: No space left on device\n"},
      {"", "<input.txt >&-", 1, "glossets-cli: standard output is closed\n"},
      {"", "<. >out.txt", 2, "glossets-cli: standard input is a folder (see --help)\n"},
      {".", "<input.txt >out.txt", 1, "glossets-cli: cannot read .: Is a directory\n"},
      // Endless input stops being read once the output cannot be written.
      {"--all", "</dev/zero >/dev/full", 1,
       "glossets-cli: cdictwords is missing or cannot be read, and cdictentries is missing or cannot be read; the "
       "dictionary lines are shown instead of whole entries\nglossets-cli: cannot write the output: No space left on "
       "device\n"},
      {"--data ''", "<input.txt >out.txt", 2, "glossets-cli: --data needs a folder (see --help)\n"},
  };
  for (const auto& c : cases) {
    Outcome run = Cli(dir_, c.arguments, "中國\n", c.redirects);
    EXPECT_EQ(run.Status, c.status) << c.arguments << " " << c.redirects;
    EXPECT_EQ(run.Err, c.message) << c.arguments << " " << c.redirects;
    EXPECT_EQ(run.Out, "") << c.arguments << " " << c.redirects;
  }
}

// In GB 2312 中国 is \xD6\xD0\xB9\xFA and 泄 is \xD0\xB9. A search by bytes would find 泄 across the
// border of the two characters, so the search has to step by characters. The assertion first makes
// sure that the bytes really do overlap in this way.
TEST_F(CommandLine, SingleMatchesWholeCharactersOfTheResults) {
  // 泄 is the two bytes in the middle of 中国.
  ASSERT_NE(Utf8ToEuc("中国").find(Utf8ToEuc("泄")), std::string::npos);
  Outcome run = Cli(dir_, "--single 泄", "中國");
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err, "glossets-cli: \"泄\" is not in the results\n");
  EXPECT_EQ(run.Out, "");
}

TEST_F(CommandLine, SingleTextNotFoundIsShownByItsStart) {
  // 30,000 characters are 90,000 bytes. That is long for a message but still below the 128 KiB
  // that Linux allows for one argument, a limit that holds both for the shell's command string and
  // for the program's own argument.
  std::string word;
  for (int i = 0; i < 30000; i++) word += "學";
  Outcome run = Cli(dir_, "--single " + word, "中國");
  EXPECT_EQ(run.Status, 2);
  // The message quotes the first 40 characters and adds "...". The cut falls between characters,
  // so the quoted part stays valid UTF-8.
  std::string start;
  for (int i = 0; i < 40; i++) start += "學";
  EXPECT_EQ(run.Err, "glossets-cli: \"" + start + "...\" is not in the results\n");
}

TEST_F(CommandLine, NulBytesAreCharactersAndOtherEncodingsAreTold) {
  const std::string noEntries =
      "glossets-cli: cdictwords is missing or cannot be read, and cdictentries is missing or cannot be read; the dictionary lines are shown instead of whole "
      "entries\n";
  // The NUL is made by count because a string built from a plain literal would end at it.
  // Appending this string keeps the byte in the text.
  const std::string nul(1, '\0');
  const std::string withNuls = "中" + nul + "國人\n" + nul + nul + "學生\n";
  // A NUL parts words: 中 and 國 on its two sides are glossed singly, not as 中國. It is also printed
  // in front of the word that follows. UTF-16 input given as Big5 is refused with status 1 and no
  // output, while Big5 given as UTF-8 is still glossed with status 0: each of its four bytes turns
  // into one U+FFFD and is counted in the message.
  const struct {
    const char* Name;
    const char* Arguments;
    std::string Input;
    int Status;
    std::string Out;
    std::string Err;
  } cases[] = {
      {"a NUL inside a line and at its start", "--all", withNuls, 0,
       "中    中 [zhōng] /middle/center/\n" + nul + "國    国 [guó] /country/\n人    人 [rén] /person/\n\n" + nul + nul +
           "學生    学生 [xué sheng] /student/\n\n",
       noEntries},
      {"UTF-16 read as Big5", "--big5", "\xFE\xFF\x4E\x2D", 1, "",
       "glossets-cli: standard input is UTF-16 text (big-endian), not Big5: leave out --big5\n"},
      {"Big5 read as UTF-8", "--all", "\xA4\xA4\xB0\xEA\n", 0, "\uFFFD\uFFFD\uFFFD\uFFFD\n",
       noEntries + "glossets-cli: the text is not valid UTF-8 (4 bytes could not be read); if it is Big5, use --big5\n"},
  };
  for (const auto& c : cases) {
    Outcome run = Cli(dir_, c.Arguments, c.Input);
    EXPECT_EQ(run.Status, c.Status) << c.Name;
    EXPECT_EQ(run.Out, c.Out) << c.Name;
    EXPECT_EQ(run.Err, c.Err) << c.Name;
  }
  // --json: the words on both sides of each NUL, counted with the NUL as a character.
  Outcome json = Cli(dir_, "--json", withNuls);
  EXPECT_EQ(json.Status, 0);
  std::vector<std::string> words;
  std::istringstream lines(json.Out);
  for (std::string line; std::getline(lines, line);) {
    auto word = nlohmann::json::parse(line);
    words.push_back(word["text"].get<std::string>() + " " + std::to_string(word["start"].get<int>()));
  }
  // In the first line 中 is at 0, the NUL at 1, 國 at 2 and 人 at 3. In the second line two NULs take
  // places 0 and 1, so 學生 starts at 2.
  EXPECT_EQ(words, (std::vector<std::string>{"中 0", "國 2", "人 3", "學生 2"}));
}

TEST_F(CommandLine, LongLinesAreGlossedWordByWordAcrossTheirCuts) {
  // 9,000 bytes in one line: two cuts, each inside a word in the pieces of old.
  for (const std::string first : {"", "a", "ab"}) {
    std::string line = first;
    for (int i = 0; i < 1000; i++) line += "中國人";
    Outcome run = Cli(dir_, "--json", line + "\n");
    EXPECT_EQ(run.Status, 0);
    std::map<std::string, int> words;
    std::istringstream lines(run.Out);
    for (std::string text; std::getline(lines, text);) words[nlohmann::json::parse(text)["text"]]++;
    // The whole map is compared, so a word split at a cut fails the test twice over: the count
    // drops below 1000 and its pieces appear as further keys.
    EXPECT_EQ(words, (std::map<std::string, int>{{"中國人", 1000}})) << first;  // ASCII is no word in --json
  }
}

TEST_F(CommandLine, ClosedStandardInputIsNotReadAsADataFile) {
  // "<&-" starts the program without descriptor 0. The system gives the lowest free number to the
  // next file opened, so a data file could take the place of standard input and be glossed as if
  // it were the text. The message shows that the closed input was noticed.
  const struct {
    const char* Arguments;
    std::string Err;
  } cases[] = {
      {"", "glossets-cli: cannot read standard input: it is closed\n"},
      {"--all",
       "glossets-cli: cdictwords is missing or cannot be read, and cdictentries is missing or cannot be read; the dictionary lines are shown instead of whole "
       "entries\nglossets-cli: cannot read standard input: it is closed\n"},
  };
  for (const auto& c : cases) {
    Outcome run = Cli(dir_, c.Arguments, "", "<&- >out.txt");
    EXPECT_EQ(run.Status, 1) << c.Arguments;
    EXPECT_EQ(run.Out, "") << c.Arguments;
    EXPECT_EQ(run.Err, c.Err) << c.Arguments;
  }
  // A text named on the command line needs no standard input.
  dir_.Write("named.txt", "學生");
  Outcome named = Cli(dir_, "--plain named.txt", "", "<&- >out.txt");
  EXPECT_EQ(named.Status, 0) << named.Err;
  EXPECT_EQ(named.Out, "学生    学生 [xue2 sheng5] /student/\n");
}

TEST_F(CommandLine, CountsTheWholeTextPastWhatItKeeps) {
  // 1.5 MiB of three-byte characters: one is split by the 1 MiB that the program keeps.
  std::string text;
  while (text.size() < 3 * (1 << 19)) text += "中國人學生";
  // The text is built from 15-byte units up to 1,572,870 bytes, or 524,290 characters. 1 MiB is 3
  // * 349,525 + 1 bytes, so the part that is kept ends after the first byte of a character, and
  // the count must still include that character once. The 20 bytes that are glossed hold ten
  // characters.
  Outcome run = Cli(dir_, "--plain", text);
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "glossets-cli: glossed the first 10 of " + std::to_string(text.size() / 3) +
                         " characters, as the window does; --all glosses the whole text\n");
  // Endless input ends, counted up to a cap.
  Outcome endless = Cli(dir_, "", "", "< /dev/null >out.txt; yes 中國人 | timeout 60 '" + std::string(GLOSSETS_CLI) + "' --plain >out.txt");
  // The redirects end a first run on /dev/null with ";" and then start the run that counts, fed by
  // `yes` without end. The appended 2>err.txt belongs to that second run. Once the cap is reached
  // the total is given as "more than" a number.
  EXPECT_NE(endless.Err.find(" of more than "), std::string::npos) << endless.Err;
}

TEST_F(CommandLine, TooLittleMemoryEndsWithOneNotACrash) {
#ifdef GLOSSETS_ADDRESS_SANITIZER
  // The skip leaves the test at once, so nothing of the sweep runs in such a build.
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any of these limits";
#endif
  // Below some limit the loader or the C++ runtime itself fails before the program runs: the sweep starts
  // where --version, which obtains nothing, ends well.
  auto runs = [&](int limit, const std::string& arguments) {
    // The subshell keeps the limit from reaching the test program or a later run. `ulimit -v`
    // counts in KiB of address space.
    std::string command = "(ulimit -v " + std::to_string(limit) + "; '" + GLOSSETS_CLI + "' " + arguments +
                          " <input.txt >out.txt 2>err.txt)";
    int raw = system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  dir_.Write("input.txt", "中國人學生\n");
  int lowest = 6000;
  while (lowest < 64000 && runs(lowest, "--version") != 0) lowest += 250;
  // From the lowest limit that works the sweep goes up 8,000 KB in steps of 250, which is 33 runs
  // for each mode. This is the range in which an allocation may fail at many different points of
  // the run.
  for (const char* arguments : {"", "--all"}) {
    for (int limit = lowest; limit <= lowest + 8000; limit += 250) {
      int status = runs(limit, arguments);
      std::string err = ReadFile(dir_.Path() / "err.txt");
      // A crash would show as 128 plus the signal's number or as -1, so a status of 0 or 1 means
      // that the program ended by its own decision.
      EXPECT_TRUE(status == 0 || status == 1) << arguments << " " << limit << ": " << status << err;
      // A failed run has to leave some message. Its wording is not checked here, because the limit
      // may strike before or after the data files are opened.
      if (status == 1) {
        EXPECT_FALSE(err.empty()) << arguments << " " << limit;
      }
    }
  }
}

TEST(CommandLineRealData, EveryMemoryLimitEndsInTheWholeOutputOrOutOfMemory) {
#ifdef GLOSSETS_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any of these limits";
#endif
  std::filesystem::path data = GLOSSETS_DATA_DIR;
  // The generated data is not there in each build tree. The test is then skipped, not failed, and
  // the other tests on real data do the same.
  if (!std::filesystem::exists(data / "cdictentries")) GTEST_SKIP() << "no generated data in " << data;
  std::string text;
  // Real message texts are gathered until they pass 300,000 bytes. With less than 100,000 the run
  // would need too little memory for the sweep to be worth its time, and the test is skipped.
  for (const std::string& line : fixture::CatalogueLines()) {
    if (text.size() > 300000) break;
    text += line + "\n";
  }
  if (text.size() < 100000) GTEST_SKIP() << "no zh_TW message catalogues to read";
  fixture::DataDir dir;
  dir.Write("input.txt", text);
  // A limit of 0 leaves `ulimit` out and gives the reference run. Any other value is set inside
  // the subshell, so the runs do not affect one another.
  auto run = [&](int limit, const std::string& arguments) {
    std::string command = std::string("(") + (limit > 0 ? "ulimit -v " + std::to_string(limit) + "; " : "") + "'" +
                          GLOSSETS_CLI + "' --data '" + data.string() + "' " + arguments +
                          " input.txt >out.txt 2>err.txt)";
    int raw = system(command.c_str());
    return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir.Path() / "out.txt"),
                   ReadFile(dir.Path() / "err.txt")};
  };
  // From where --version, which obtains nothing, runs, up to well past the last limit at which the run fails.
  int lowest = 4000;
  while (lowest < 64000 && run(lowest, "--version").Status != 0) lowest += 500;
  // A run may succeed at one limit and fail again at a slightly higher one. The sweep therefore
  // ends after 12 whole runs in a row, 1,000 KB apart, and not at the first success; Highest
  // bounds it if that does not happen.
  constexpr int Step = 1000, WholeRunsToEnd = 12, Highest = 256000;
  for (const char* arguments : {"", "--all", "--json"}) {
    Outcome whole = run(0, arguments);
    ASSERT_EQ(whole.Status, 0) << arguments << whole.Err;
    int wholeRuns = 0, limit = lowest;
    for (; limit <= Highest && wholeRuns < WholeRunsToEnd; limit += Step) {
      Outcome limited = run(limit, arguments);
      if (limited.Status == 0) {
        // Status 0 promises the complete result, so the output and the messages must equal those
        // of the unlimited run byte for byte. Output cut short with status 0 is the failure this
        // looks for.
        EXPECT_EQ(limited.Out, whole.Out) << arguments << " " << limit;
        EXPECT_EQ(limited.Err, whole.Err) << arguments << " " << limit;
        wholeRuns++;
      } else {
        EXPECT_EQ(limited.Status, 1) << arguments << " " << limit << ": " << limited.Err;
        // Other warnings may come first, so the last line is the one searched. The final line end
        // is taken off for rfind to find the one before it. Where there is none, rfind gives npos,
        // npos + 1 is 0 and the whole text is searched.
        std::string err = limited.Err;
        if (!err.empty() && err.back() == '\n') err.pop_back();
        EXPECT_NE(err.substr(err.rfind('\n') + 1).find("out of memory"), std::string::npos)
            << arguments << " " << limit << ": " << limited.Err;
        // A failure after some successes starts the count again, since the twelve runs must follow
        // one another.
        wholeRuns = 0;
      }
    }
    EXPECT_LE(limit, Highest) << arguments << ": no limit up to " << Highest << " KB gave the whole run";
  }
}

TEST_F(CommandLine, AllCutsLongBig5LinesBetweenCharacters) {
  // After the one ASCII letter every byte is 0x40 or above, and characters start at odd offsets.
  std::string line = "a";
  // The last byte of 人 is 0x48, which is also the ASCII letter H, so a byte's value alone does not
  // tell whether a character ends there. A cut has to be found by stepping from the start of the
  // line; one placed a byte off would turn the rest into other characters.
  for (int i = 0; i < 1200; i++) line += "\xA4\xA4\xB0\xEA\xA4\x48";  // 中國人
  Outcome run = Cli(dir_, "--all --big5", line + "\n");
  EXPECT_EQ(run.Status, 0) << run.Err;
  // A cut may fall inside a word, so the pieces 中國, 國, 人 and 中 are allowed as glosses of their
  // own. Any other line, such as one for a character made from two halves, fails the test.
  const std::set<std::string> glosses = {
      "a中國人    中国人 [Zhōng guó rén] /Chinese person/", "中國人    中国人 [Zhōng guó rén] /Chinese person/",
      "中國    中国 [Zhōng guó] /China/", "國    国 [guó] /country/", "人    人 [rén] /person/",
      "中    中 [zhōng] /middle/center/", ""};
  std::istringstream lines(run.Out);
  int whole = 0;
  for (std::string gloss; std::getline(lines, gloss);) {
    EXPECT_TRUE(glosses.count(gloss)) << gloss;
    whole += gloss.rfind("中國人", 0) == 0;
  }
  // The first line begins with "a" and is not counted, so at most 1,199 lines can begin with 中國人.
  // The bound leaves room for four words broken by cuts.
  EXPECT_GE(whole, 1195);
}

TEST_F(CommandLine, MissingRomajiTableEndsWithOne) {
  dir_.Remove("kanarom.cnv");
  Outcome run = Cli(dir_, "--data . --romaji", "中");
  EXPECT_EQ(run.Status, 1);
  // The same text goes to two places: to the output as the results of the run, and to standard
  // error as the message box.
  EXPECT_EQ(run.Out, "Unable to open: kanarom.cnv\n");
  EXPECT_EQ(run.Err, "[edict] Unable to open: kanarom.cnv\n");  // the box the window shows first
}

TEST_F(CommandLine, DataFolderIsEnteredFirst) {
  fixture::DataDir elsewhere;  // now the working folder holds no data
  Outcome run = Cli(elsewhere, "--plain --data '" + dir_.Path().string() + "'", "學生");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "学生    学生 [xue2 sheng5] /student/\n");
}

TEST_F(CommandLine, ReadsUtf16AsUtf8AndSaysSoOnce) {
  // 130 ASCII letters become 130 pairs with a zero byte. That is the pattern by which UTF-16
  // without a mark is recognised, since 人 alone, U+4EBA, has no zero byte to tell it by.
  const std::string latin(130, 'a');
  // The three inputs differ in byte order and in whether they carry a mark, and the notice names
  // both facts. Neither the mark nor the \r of the line ends reaches the output, and the places in
  // the JSON count characters: 人 after 130 letters starts at 130.
  const struct {
    const char* Name;
    const char* Arguments;
    std::string Input;
    std::string Out;
    std::string Err;
  } cases[] = {
      {"marked, low byte first", "--plain", "\xFF\xFE" + fixture::Utf16Bytes("中國", false), "中国    中国 [Zhong1 guo2] /China/\n",
       "glossets-cli: standard input is UTF-16 text (little-endian, with a byte-order mark): read as such\n"},
      {"marked, high byte first, Windows line ends", "--all", "\xFE\xFF" + fixture::Utf16Bytes("學生\r\n人\r\n", true),
       "學生    学生 [xué sheng] /student/\n\n人    人 [rén] /person/\n\n",
       "glossets-cli: cdictwords is missing or cannot be read, and cdictentries is missing or cannot be read; the "
       "dictionary lines are shown instead of whole "
       "entries\nglossets-cli: standard input is UTF-16 text (big-endian, with a byte-order mark): read as such\n"},
      {"unmarked, zeros after each byte", "--json", fixture::Utf16Bytes(latin + "人", false),
       R"({"text":"人","start":130,"end":131,"line":1,"match":"人","headword":"人","readings":[{"pinyin":"rén","glosses":["person"]}]})"
       "\n",
       "glossets-cli: cdictwords is missing or cannot be read, and cdictentries is missing or cannot be read; the "
       "dictionary lines are shown instead of whole "
       "entries\nglossets-cli: standard input looks like UTF-16 text without a byte-order mark (little-endian: every "
       "other byte is zero): read as such\n"},
  };
  for (const auto& c : cases) {
    Outcome run = Cli(dir_, c.Arguments, c.Input);
    EXPECT_EQ(run.Status, 0) << c.Name;
    EXPECT_EQ(run.Out, c.Out) << c.Name;
    EXPECT_EQ(run.Err, c.Err) << c.Name;
  }
  // A long text, read in many blocks, is told of once and glossed as its UTF-8 is.
  std::string text;
  for (int i = 0; i < 40000; i++) text += "中國人學生\n";
  // The UTF-8 run of the same text serves as the expected result for the 480,000 bytes of UTF-16
  // and their mark.
  Outcome utf8 = Cli(dir_, "--all", text);
  Outcome utf16 = Cli(dir_, "--all", "\xFF\xFE" + fixture::Utf16Bytes(text, false));
  EXPECT_EQ(utf16.Status, 0);
  // EXPECT_TRUE with the two sizes is used so that a failure does not print both outputs, which
  // run to 80,000 glosses each.
  EXPECT_TRUE(utf16.Out == utf8.Out) << utf16.Out.size() << " bytes, not " << utf8.Out.size();
  // One line is the warning about the missing files of entries, the other the notice about UTF-16.
  // A notice given again for a later block would raise the count.
  EXPECT_EQ(std::count(utf16.Err.begin(), utf16.Err.end(), '\n'), 2) << utf16.Err;
}

// The program finds its data where the window does: the folder it starts in, GLOSSETS_DATA, then the data
// folder of its installation or of its build tree, from its own path.
TEST_F(CommandLine, FindsTheDataWhereTheWindowLooks) {
  const std::string standard = "中国人    中国人 [Zhong1 guo2 ren2] /Chinese person/\n";
  fixture::DataDir other;  // another dictionary, without 中国人
  fixture::WriteReaderData(other);
  // The first case relies on the two dictionaries giving different results for 中國人. The assertion
  // below stops the test if they do not, since the case would then prove nothing.
  Outcome theirs = Cli(other, "--plain", "中國人");
  ASSERT_NE(theirs.Out, standard);
  // A copy of the program in a tree of its own, with a data folder where an installation or a build has one.
  fixture::DataDir tree, bare;
  // The program is copied, not linked, because it works out the installed folder from its own
  // path. In libexec/glossets as in tools/cli it lies two folders below the root, and from there
  // share/glossets and data are looked for.
  auto place = [&](const fixture::DataDir& root, const std::string& folder) {
    std::filesystem::path program = root.Path() / folder / "glossets-cli";
    std::filesystem::create_directories(program.parent_path());
    std::filesystem::copy_file(GLOSSETS_CLI, program, std::filesystem::copy_options::overwrite_existing);
    return program.string();
  };
  // Copies the files of the standard data, without subfolders, into a folder of the tree that
  // holds the two placed programs.
  auto copyData = [&](const std::string& folder) {
    std::filesystem::create_directories(tree.Path() / folder);
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
      std::filesystem::copy_file(entry.path(), tree.Path() / folder / entry.path().filename());
  };
  // Both programs belong to one tree, which gets its data under share/glossets and under data. The
  // third stands in a tree without data, so a run of it that succeeds must have found its files
  // through the start folder or GLOSSETS_DATA.
  std::string installed = place(tree, "libexec/glossets"), built = place(tree, "tools/cli");
  std::string alone = place(bare, "a/b");  // its tree holds no data
  copyData("share/glossets");
  copyData("data");
  fixture::DataDir empty;
  const std::string plain = " --plain <input.txt >out.txt";
  // Start is a reference, so the table points at the folders made above and copies none of them.
  // `env -u` takes GLOSSETS_DATA out of the environment, since a value set where the tests run
  // would be tried before the installed folder.
  const struct {
    const char* Name;
    const fixture::DataDir& Start;
    std::string Run;
    std::string Out;
  } cases[] = {
      {"the start folder first", dir_, "GLOSSETS_DATA='" + other.Path().string() + "' '" + GLOSSETS_CLI + "'" + plain,
       standard},
      {"then GLOSSETS_DATA", empty, "GLOSSETS_DATA='" + dir_.Path().string() + "' '" + alone + "'" + plain, standard},
      {"then the installation's", empty, "env -u GLOSSETS_DATA '" + installed + "'" + plain, standard},
      {"or the build tree's", empty, "env -u GLOSSETS_DATA '" + built + "'" + plain, standard},
  };
  for (const auto& c : cases) {
    // Cli's own command is made to do nothing of interest, and the real run follows after the ";".
    // The explicit cd is needed because several folders have been made by now and the working
    // folder need not be c.Start. The last command is the one whose status and standard error are
    // read.
    Outcome run = Cli(c.Start, "", "中國人", "</dev/null >/dev/null 2>&1; cd '" + c.Start.Path().string() + "' && " + c.Run);
    EXPECT_EQ(run.Status, 0) << c.Name << ": " << run.Err;
    EXPECT_EQ(run.Out, c.Out) << c.Name;
    EXPECT_EQ(run.Err, "") << c.Name;
  }
  // Found nowhere: the first line names each folder tried and the fix, then come the boxes.
  Outcome nowhere = Cli(empty, "", "學生", "</dev/null >/dev/null 2>&1; cd '" + empty.Path().string() +
                                            "' && env GLOSSETS_DATA=/nonexistent '" + alone + "'" + plain);
  EXPECT_EQ(nowhere.Status, 1);
  // The note gives resolved paths for the start folder and the installed ones, so these are made
  // canonical. /nonexistent is expected as it was given.
  std::string start = std::filesystem::canonical(empty.Path()).string();
  std::string root = std::filesystem::canonical(bare.Path()).string();
  EXPECT_EQ(nowhere.Err.substr(0, nowhere.Err.find('\n') + 1),
            "glossets-cli: the data files were found in none of: " + start + ", /nonexistent, " + root +
                "/share/glossets, " + root + "/data; name their folder with --data DIR\n");
  EXPECT_NE(nowhere.Err.find("\n[edict] Cannot open b2j1 index file:\n"), std::string::npos) << nowhere.Err;
  // The first line already names the folders and --data, so the closing line that other failed
  // runs print is left out. The exact count of lines would show it.
  EXPECT_EQ(std::count(nowhere.Err.begin(), nowhere.Err.end(), '\n'), 7) << nowhere.Err;  // no last line again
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

// A whole-entries file for the standard dictionary: each line's readings as entries of its traditional form,
// with one sense more than the line has.
std::string StandardEntries() {
  entries::EntriesFileMaker maker;
  // `start` is the place of the line in the dictionary file, counted in its GB bytes and with two
  // more for the line end. After the last line it equals the size of the file, which Finish takes
  // together with the number of lines.
  uint32_t start = 0;
  for (const std::string& line : fixture::StandardLines()) {
    entries::DictionaryEntry parsed;
    entries::ParseDictionaryLine(line, &parsed);
    std::string traditional = parsed.Headword;
    // The two simplified characters of this data that differ are put back by hand. The inner loop
    // ends because neither replacement contains the character searched for.
    for (auto [from, to] : {std::pair<std::string, std::string>{"国", "國"}, {"学", "學"}}) {
      for (size_t at; (at = traditional.find(from)) != std::string::npos;) traditional.replace(at, from.size(), to);
    }
    std::vector<entries::Entry> whole;
    for (const entries::Reading& reading : parsed.Readings) {
      whole.push_back({traditional, parsed.Headword, reading.Pinyin, reading.Glosses, "simplified"});
      // The additional sense is a marker: "whole" in the output proves that a gloss came from this
      // file and not from the dictionary line.
      whole.back().Senses.push_back("whole");
    }
    maker.AddLine(start, whole);
    start += static_cast<uint32_t>(Euc(line).size() + 2);
  }
  return maker.Finish(start, static_cast<uint32_t>(fixture::StandardLines().size()));
}

TEST_F(CommandLine, BadDataFilesGiveTheirBoxOrTheResultsTheirBytesGive) {
  // The order is tied to damageNames, which is indexed by the same number, and AllOnes has to stay
  // last because the loop below ends at it. A new kind of damage needs its name at the same place.
  enum class Damage { Missing, Empty, Directory, Fifo, Truncated, OneByte, Random, DanglingLink, Sparse2G, AllOnes };
  const char* const damageNames[] = {"missing", "empty", "a directory", "a FIFO", "truncated", "one byte",
                                     "random", "a dangling link", "a 2 GB sparse file", "0xFF bytes of its size"};
  // The box that each file shows when it cannot be opened; the file-status call fails as well where no file
  // stands under the name at all.
  const std::map<std::string, std::string> openBoxes = {
      {"cdicteuc", "[edict] Cannot open dictionary file:\n"},
      {"cdicteuc.xjdx", "[edict] Cannot open dictionary index file:\n"},
      {"b2jtab.tbl", "[edict] Cannot open b2j1 index file:\n"},
      {"suptab.tbl", "[edict] Cannot open b2j2 index file:\n"},
      {"kanarom.cnv", "[edict] Unable to open: kanarom.cnv\n"},
      {"cdictentries", ""}};
  const std::string input = "中國人";
  const std::string sound = "中国人    中国人 [Zhong1 guo2 ren2] /Chinese person/\n";
  // The sound entries file: whole entries.
  dir_.Write("cdictentries", StandardEntries());
  // This first shows that an undamaged file is used, by its additional sense "whole". Without it
  // the later cases could pass although the file is never read.
  EXPECT_EQ(Cli(dir_, "--all", input).Out, "中國人    中国人 [Zhōng guó rén] /Chinese person/whole/\n");
  dir_.Remove("cdictentries");
  const std::string noMatch = "中          NOMATCH  国          NOMATCH  人          NOMATCH  \n";
  // What the bytes give where the file opens: for the dictionary and the index, no entry where nothing of
  // them is left; for the Big5 table, no character where its entries are zero (an empty pane).
  auto expected = [&](const std::string& file, Damage damage) -> std::optional<std::string> {
    // Zeros count as nothing left, and so does a single byte. A truncated file is treated apart,
    // since its first half may still serve.
    bool nothingLeft = damage == Damage::Empty || damage == Damage::OneByte || damage == Damage::Sparse2G;
    if (file == "cdicteuc.xjdx" && nothingLeft) return noMatch;
    if (file == "cdicteuc" && (damage == Damage::Empty || damage == Damage::OneByte)) return noMatch;
    if (file == "b2jtab.tbl" && nothingLeft) return "";
    if (file == "b2jtab.tbl" && damage == Damage::Truncated) return sound;  // the three codes lie in the first half
    if (file == "suptab.tbl" || file == "kanarom.cnv") return sound;  // neither is used by these characters
    // No value means that the output is not fixed for this case, as for random bytes in the Big5
    // table. The status and the messages are checked all the same.
    return std::nullopt;
  };
  // Where a file opens but cannot be what the data builder wrote, a box names the file found wrong: a text cut
  // leaves the index pointing past it or recording another size; a text whose first line is no text (noise, a
  // lone byte, zeros, 0xFF bytes), a Big5 table without one GB 2312 character and a romaji table without one
  // record are named themselves.
  auto damagedBox = [&](const std::string& file, Damage damage) -> std::string {
    // The two conditions overlap but answer different questions: whether the file is smaller than
    // it was, and whether its beginning can still be what the builder wrote. Files that are
    // checked by size use the first, files checked by content the second.
    bool shortened = damage == Damage::Empty || damage == Damage::Truncated || damage == Damage::OneByte;
    bool noText = damage == Damage::Empty || damage == Damage::OneByte || damage == Damage::Random ||
                  damage == Damage::Sparse2G || damage == Damage::AllOnes;
    std::string damaged;
    if (file == "kanarom.cnv" && noText) return "[edict] kanarom.cnv holds no romaji records\n";
    if (file == "cdicteuc" && noText) damaged = file;
    // The dictionary cut in half still begins with good text. The fault is noticed through the
    // index, whose places now lie past the end, so the index is the file named.
    if (file == "cdicteuc" && damage == Damage::Truncated) damaged = "cdicteuc.xjdx";
    if (file == "cdicteuc.xjdx" && (noText || shortened)) damaged = file;
    if ((file == "b2jtab.tbl" || file == "suptab.tbl") && shortened) damaged = file;
    if (file == "b2jtab.tbl" && (damage == Damage::Sparse2G || damage == Damage::AllOnes)) damaged = file;
    // An empty result means that no box is expected and the run succeeds, as for suptab.tbl filled
    // with random bytes.
    return damaged.empty() ? "" : "[edict] " + damaged + ": empty or damaged; build the data again\n";
  };
  for (const auto& [file, openBox] : openBoxes) {
    // Six files with ten kinds of damage make sixty runs. The data is written afresh for each, so
    // a run meets one damaged file and no more.
    for (int d = 0; d <= static_cast<int>(Damage::AllOnes); d++) {
      auto damage = static_cast<Damage>(d);
      SCOPED_TRACE(file + " " + damageNames[d]);
      fixture::WriteStandardData(dir_);
      if (file == "cdictentries") dir_.Write(file, StandardEntries());
      std::filesystem::path path = dir_.Path() / file;
      // The sound bytes are kept before the file is removed, since truncated, one-byte, random and
      // 0xFF files are made from their content or their size.
      std::string original = ReadFile(path);
      std::filesystem::remove(path);
      // The seed is the number of the damage, and the generator's sequence is fixed by the C++
      // standard, so the noise is the same in each run and a failure can be repeated.
      std::mt19937 random(d);
      std::string bytes;
      switch (damage) {
        case Damage::Missing: break;
        case Damage::Empty: dir_.Write(file, ""); break;
        case Damage::Directory: std::filesystem::create_directory(path); break;
        // Opening a FIFO that nobody writes to can block without end. The program has to treat it
        // as a file that cannot be opened; one that waited would run into the time check below.
        case Damage::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
        case Damage::Truncated: dir_.Write(file, original.substr(0, original.size() / 2)); break;
        case Damage::OneByte: dir_.Write(file, original.substr(0, 1)); break;
        case Damage::Random:
          for (size_t i = 0; i < original.size(); i++) bytes += static_cast<char>(random());
          dir_.Write(file, bytes);
          break;
        case Damage::DanglingLink: std::filesystem::create_symlink("no-such-file", path); break;
        // truncate gives the file 2,147,483,648 bytes of zeros with hardly any disk space used.
        // That is one more than a signed 32-bit size can hold.
        case Damage::Sparse2G:
          dir_.Write(file, "");
          ASSERT_EQ(truncate(path.c_str(), int64_t{1} << 31), 0);
          break;
        case Damage::AllOnes: dir_.Write(file, std::string(original.size(), '\xFF')); break;
      }
      auto before = Listing(dir_);
      auto started = std::chrono::steady_clock::now();
      // The entries file is read by --all alone.
      Outcome run = Cli(dir_, file == "cdictentries" ? "--data . --all" : "--data . --romaji", input);
      double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      // This is well below the minute after which Cli stops a run, so a program that waits or
      // reads two gigabytes slowly fails here with the name of its case.
      EXPECT_LT(seconds, 20.0);
      // Neither a repair nor a new file is wanted in the data folder, whatever is wrong there.
      EXPECT_EQ(Listing(dir_), before);
      // A folder and a FIFO exist under the name but count as files that cannot be opened, like a
      // name with nothing behind it.
      bool opens = damage != Damage::Missing && damage != Damage::Directory && damage != Damage::Fifo &&
                   damage != Damage::DanglingLink;
      if (file == "cdictentries") {
        // Whatever its damage: one warning, and the dictionary's lines as they are.
        const char* problem = opens ? "is damaged or truncated" : "is missing or cannot be read";
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Err, std::string("glossets-cli: cdictwords is missing or cannot be read, and cdictentries ") + problem +
                               "; the dictionary lines are shown instead of whole entries\n");
        EXPECT_EQ(run.Out, "中國人    中国人 [Zhōng guó rén] /Chinese person/\n");
      } else if (!opens && file == "kanarom.cnv") {
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "Unable to open: kanarom.cnv\n");
        EXPECT_EQ(run.Err, openBox);
      } else if (!opens) {
        // Asking for the status follows a link, so a dangling one fails like a missing file, while
        // a folder or a FIFO does have a status. The prefix test covers both cdicteuc and
        // cdicteuc.xjdx.
        bool noName = damage == Damage::Missing || damage == Damage::DanglingLink;
        std::string boxes = openBox + (noName && file.rfind("cdicteuc", 0) == 0 ? "[ ] Stat() error\n" : "");
        EXPECT_EQ(run.Status, 1);
        // Further lines follow the boxes, such as the one that names the folder, so the beginning
        // alone is compared.
        EXPECT_EQ(run.Err.substr(0, boxes.size()), boxes);
      } else {
        std::string damaged = damagedBox(file, damage);
        if (damaged.empty()) {
          EXPECT_EQ(run.Status, 0) << run.Err;
          EXPECT_EQ(run.Err, "");
        } else {
          EXPECT_EQ(run.Status, 1);
          EXPECT_EQ(run.Err, damaged);
        }
        if (auto want = expected(file, damage)) {
          EXPECT_EQ(run.Out, *want);
        }
      }
      // The removal matters for what comes next: a folder, link or FIFO left under this name would
      // stand in the way when the standard data is written again, and opening a FIFO to write
      // could block the test.
      std::filesystem::remove_all(path);
    }
  }
}

TEST_F(CommandLine, ADataFileChangedWhileReadIsNamedAndFailsTheRun) {
  // The file is cut or grown once the program holds the data files open, between the two lines of its input;
  // with the reader's dictionary, and without it (the entries file read instead).
  const struct {
    const char* File;
    const char* Change;
    bool Words;
  } cases[] = {
      {"cdictwords", "truncate -s 100", true},
      {"cdictwords", "truncate -s +100", true},
      {"cdicteuc", "truncate -s 30", true},
      {"cdicteuc.xjdx", "truncate -s 8", true},
      {"cdictentries", "truncate -s 40", false},
      {"cdictentries", "truncate -s +100", false},
  };
  for (const auto& c : cases) {
    // The case before has cut or grown a file, so the data is made anew. The reader's dictionary
    // is then removed and written again where the case wants it, for the last two cases have to
    // run without it.
    fixture::WriteStandardData(dir_);
    dir_.Write("cdictentries", StandardEntries());
    dir_.Remove(lexicon::LexiconFileName);
    if (c.Words)
      dir_.Write(lexicon::LexiconFileName,
                 lexicon::MakeLexicon({{"學生", "学生", "xue2 sheng5", {"student"}, ""},
                                       {"中國人", "中国人", "Zhong1 guo2 ren2", {"Chinese person"}, ""}}));
    // This is the file by which the shell script sees that the program has its data open. It is
    // the reader's dictionary where there is one, and the entries file otherwise.
    const char* held = c.Words ? "cdictwords" : "cdictentries";
    std::filesystem::remove(dir_.Path() / "input.fifo");
    ASSERT_EQ(mkfifo((dir_.Path() / "input.fifo").c_str(), 0600), 0);
    // The script starts the program in the background on a FIFO and holds the writing end open as
    // descriptor 3; without that the input would end after the first printf. For up to 600 * 0.05
    // = 30 seconds it waits until /proc lists the held file among the program's open ones. Then it
    // sends one line, changes the file, sends the second line and closes the FIFO. `wait` passes
    // on the program's status.
    std::string command =
        std::string("'") + GLOSSETS_CLI + "' --all <input.fifo >out.txt 2>err.txt & program=$!; exec 3>input.fifo; " +
        "for i in $(seq 600); do ls -l /proc/$program/fd 2>/dev/null | grep -q " + held + " && break; sleep 0.05; "
        "done; printf '學生\\n' >&3; sleep 0.2; " + c.Change + " " + c.File + "; printf '中國人\\n' >&3; exec 3>&-; " +
        "wait $program";
    int raw = system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << c.File;
    // The status is 1 although both lines were glossed, because what came after the change cannot
    // be relied on.
    EXPECT_EQ(WEXITSTATUS(raw), 1) << c.File;
    std::string without = c.Words ? "" : "glossets-cli: cdictwords is missing or cannot be read; the dictionary lines "
                                         "are shown with the entries of cdictentries\n";
    EXPECT_EQ(ReadFile(dir_.Path() / "err.txt"),
              without + "glossets-cli: " + c.File +
                  " changed while it was read; what was glossed after the change may be wrong\n")
        << c.File;
  }
}

TEST(CommandLineRealData, GlossesCommonWordsWithTheirLines) {
  std::filesystem::path data = GLOSSETS_DATA_DIR;
  if (!std::filesystem::exists(data / "cdicteuc.xjdx")) GTEST_SKIP() << "no generated data in " << data;
  fixture::DataDir dir;
  // Eight characters take 16 bytes, within the 20 that --plain glosses, so no notice about the
  // rest is expected. The folder made above holds no data, which leaves --data as the source.
  Outcome run = Cli(dir, "--plain --data '" + data.string() + "'", "中華民國學生電腦");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
  for (const char* line : {"中华民国    中华民国 [Zhong1 hua2 Min2 guo2] /Republic of China/\n",
                           "学生    学生 [xue2 sheng5] /student/", "电脑    电脑 [dian4 nao3] /computer/"})
    EXPECT_NE(run.Out.find(line), std::string::npos) << line << " in\n" << run.Out;
  Outcome single = Cli(dir, "--data '" + data.string() + "' --single 電腦", "中華民國學生電腦");
  EXPECT_EQ(single.Out.rfind("电脑 [dian4 nao3] /computer/", 0), 0u) << single.Out;
}

// The whole entries of the real data: the typed form's senses first.
TEST(CommandLineRealData, TypedFormsShowTheirOwnSensesFirst) {
  std::filesystem::path data = GLOSSETS_DATA_DIR;
  if (!std::filesystem::exists(data / "cdictentries")) GTEST_SKIP() << "no generated data in " << data;
  fixture::DataDir dir;
  // 颱風 and 臺風 share the simplified form 台风, so one dictionary line holds the senses of both. The
  // typed form decides which come first: typhoon for 颱風, with the senses of 臺風 after it under
  // their own heading.
  const struct {
    const char* arguments;
    const char* input;
    const char* start;  // the start of a line of the output
  } cases[] = {
      {"--all", "颱風\n", "颱風    台风 [tái fēng] /typhoon/ 臺風 [tái fēng] /stage presence, poise/"},
      {"--all", "三隻貓\n", "隻    只 [zhī] /classifier for birds and certain animals"},
      {"--all", "鬆了\n", "鬆    松 [sōng] /loose/"},
      {"--all -p zhuyin", "頭髮\n", "頭髮    头发 [ㄊㄡˊ ˙ㄈㄚ] /hair (on the head)/"},
      {"--json", "隻\n", R"({"text":"隻","start":0,"end":1,"line":1,"match":"隻","known":false,"headword":"只","readings":[{"traditional":"隻",)"},
  };
  for (const auto& c : cases) {
    Outcome run = Cli(dir, "--data '" + data.string() + "' " + c.arguments, c.input);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    // The text has to stand at the start of the output or right after a line end. A hit in the
    // middle of another line would not show that the senses come first.
    bool found = run.Out.rfind(c.start, 0) == 0 || run.Out.find(std::string("\n") + c.start) != std::string::npos;
    EXPECT_TRUE(found) << c.start << " in\n" << run.Out;
  }
}

TEST(CommandLineRealData, JsonOfASentenceParsesAndGivesBackTheText) {
  std::filesystem::path data = GLOSSETS_DATA_DIR;
  if (!std::filesystem::exists(data / "cdicteuc.xjdx")) GTEST_SKIP() << "no generated data in " << data;
  fixture::DataDir dir;
  const std::string sentence = "臺灣的學生用電腦，他們都是好學生。";
  Outcome run = Cli(dir, "--data '" + data.string() + "' --json", sentence + "\n");
  EXPECT_EQ(run.Status, 0) << run.Err;
  std::vector<nlohmann::json> words = JsonLines(run.Out);
  // The assertion stops the test before words[0] is read below, which would not be valid for an
  // empty list.
  ASSERT_GE(words.size(), 8u) << run.Out;
  // The words as typed, end to end, are the sentence; each names its place in it.
  std::string joined;
  int next = 0;
  // A word must start where the one before it ended, which rules out gaps and overlaps. The commas
  // and the full stop have to appear as objects too, or the joined text would not equal the
  // sentence.
  for (const auto& word : words) {
    joined += word.at("text").get<std::string>();
    EXPECT_EQ(word.at("start").get<int>(), next) << word;
    next = word.at("end").get<int>();
    EXPECT_EQ(word.at("line").get<int>(), 1);
  }
  EXPECT_EQ(joined, sentence);
  EXPECT_EQ(words[0].at("text"), "臺灣");
  EXPECT_EQ(words[0].at("match"), "臺灣");
  EXPECT_EQ(words[0].at("readings").at(0).at("pinyin"), "Tái wān");
  // The flag makes sure that the two checks in the loop were reached: if 學生 had been split into
  // single characters, they would be passed over in silence.
  bool student = false;
  for (const auto& word : words)
    if (word.at("text") == "學生") {
      student = true;
      EXPECT_EQ(word.at("readings").at(0).at("pinyin"), "xué sheng");
      EXPECT_EQ(word.at("readings").at(0).at("glosses").at(0), "student");
    }
  EXPECT_TRUE(student) << run.Out;
}

TEST(CommandLineRealData, ShowsTheCommonReadingFirstAndEveryReadingOnItsLine) {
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
    Outcome run = Cli(dir, "--plain --data '" + data.string() + "'", c.text);
    // The start of the output fixes which reading comes first, and the search for the rarer one
    // shows that it was kept on the line and not dropped.
    EXPECT_EQ(run.Out.rfind(c.gloss, 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find(c.later), std::string::npos) << run.Out;
    Outcome single = Cli(dir, "--data '" + data.string() + "' --single " + c.text, c.text);
    // The first line end is also the last byte of the output, so a single definition with several
    // readings takes exactly one line.
    EXPECT_EQ(single.Out.find('\n'), single.Out.size() - 1) << "one line: " << single.Out;
  }
}

TEST(CommandLineRealData, EachWordIsGlossedWithALineOfAWordThatBeginsWithIt) {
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
    // Each word shows as typed, on a line of its own (the blank between words on none); its line goes on with
    // its simplified form, which stands at the same place in the simplified text (every character here is three
    // bytes in both).
    std::istringstream lines(run.Out);
    std::string words;
    // Blanks print no line of their own, so they are taken out of both texts. That keeps the byte
    // places of the two in step while the words are collected.
    std::string unspaced = traditional, simplifiedWords = simplified;
    std::erase(unspaced, ' ');
    std::erase(simplifiedWords, ' ');
    for (std::string line; std::getline(lines, line);) {
      if (line.empty()) continue;
      size_t separator = line.find("    ");
      ASSERT_NE(separator, std::string::npos) << line;
      std::string word = line.substr(0, separator);
      // `words` holds what has been read so far, so its size is the place of this word in bytes.
      // After 今天, which is 6 bytes, a word 天氣 is matched with the 6 bytes from place 6 of the
      // simplified text, 天气.
      std::string converted = simplifiedWords.substr(words.size(), word.size());
      words += word;
      std::string gloss = line.substr(line.find_first_not_of(' ', separator));
      EXPECT_EQ(gloss.rfind(converted, 0), 0u) << traditional << ": " << line;
    }
    // The words put together give back the typed text without its blanks, so none was lost,
    // repeated or moved.
    EXPECT_EQ(words, unspaced) << run.Out;
  }
}

TEST(CommandLineRealData, WordListOutOfMemoryEndsWithOneNotACrash) {
#ifdef GLOSSETS_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any of these limits";
#endif
  std::filesystem::path data = GLOSSETS_DATA_DIR;
  if (!std::filesystem::exists(data / "cdictentries")) GTEST_SKIP() << "no generated data in " << data;
  fixture::DataDir dir;
  // A few hundred KB: the word list runs out of memory both before and after it maps the entries file.
  std::string text;
  while (text.size() < 300000) text += "中華民國的學生用電腦，他們都是好學生。\n";
  dir.Write("input.txt", text);
  // The sweep stops at the first limit that suffices, since higher ones would repeat a successful
  // run. Each limit below it has to end with 1 and the words "out of memory".
  for (int limit = 20000; limit <= 400000; limit += 8000) {
    std::string command = "(ulimit -v " + std::to_string(limit) + "; '" + GLOSSETS_CLI + "' --data '" +
                          data.string() + "' <input.txt >out.txt 2>err.txt)";
    int raw = system(command.c_str());
    int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::string err = ReadFile(dir.Path() / "err.txt");
    ASSERT_TRUE(status == 0 || status == 1) << limit << " KB: status " << status << ", " << err;
    if (status == 0) break;
    EXPECT_NE(err.find("out of memory"), std::string::npos) << limit << " KB: " << err;
  }
}

TEST(CommandLineRealData, SingleDefinitionShowsEachLongLineOnALineOfItsOwn) {
  std::filesystem::path data = GLOSSETS_DATA_DIR;
  if (!std::filesystem::exists(data / "cdicteuc.xjdx")) GTEST_SKIP() << "no generated data in " << data;
  fixture::DataDir dir;
  // The lines that begin with 一点, some of them nearly as long as MatchLine.
  Outcome run = Cli(dir, "--data '" + data.string() + "' --select 0:8", "一點");
  EXPECT_EQ(run.Status, 0) << run.Err;
  std::istringstream lines(run.Out);
  int count = 0;
  // A long dictionary line broken into two would leave a second part that does not begin with 一点.
  // The count afterwards guards against an output too short to show anything.
  for (std::string line; std::getline(lines, line); count++) EXPECT_EQ(line.rfind("一点", 0), 0u) << line;
  EXPECT_GE(count, 3) << run.Out;
}

}  // namespace

namespace {

// A reader's dictionary with Jyutping: 處理 with two readings, 銀行家 built, 人 without any.
class CommandLineJyutping : public ::testing::Test {
 protected:
  // The lexicon is written after the reader's data so that it is the one the runs read. The flag
  // beside the readings tells whether they were built from parts, which is true for 銀行家 alone; 人
  // has no record at all.
  void SetUp() override {
    fixture::WriteReaderData(dir_);
    dir_.Write(lexicon::LexiconFileName,
               lexicon::MakeLexicon({entries::Entry{"學生", "学生", "xue2 sheng5", {"student"}, ""},
                                     entries::Entry{"處理", "处理", "chu3 li3", {"to handle", "see 處置|处置[chu3 zhi4]"}, ""},
                                     entries::Entry{"銀行家", "银行家", "yin2 hang2 jia1", {"banker"}, ""},
                                     entries::Entry{"人", "人", "ren2", {"person"}, ""}},
                                    {},
                                    {{"學生", {{"hok6 saang1"}, false}},
                                     {"處理", {{"cyu2 lei5", "cyu5 lei5"}, false}},
                                     {"銀行家", {{"ngan4 hong4 gaa1"}, true}}}));
  }
  fixture::DataDir dir_;
};

}  // namespace

TEST_F(CommandLineJyutping, FollowsTheMandarinReadingOrStandsForItWithNone) {
  // The word list shows the first Jyutping reading, while --all gives both, parted by a comma. A
  // star marks a built reading, as in {*ngan4 hong4 gaa1}, and a word without Jyutping gets no
  // braces. With -p none the pinyin also goes from the references inside the senses: 處置|处置[chǔ
  // zhì] becomes 處置|处置.
  const struct {
    const char* arguments;
    const char* input;
    const char* out;
  } cases[] = {
      {"", "學生處理", "學生  [xué sheng] student\n處理  [chǔ lǐ] to handle; see 處置|处置[chǔ zhì]\n"},
      {"--jyutping", "學生處理人",
       "學生  [xué sheng] {hok6 saang1} student\n處理  [chǔ lǐ] {cyu2 lei5} to handle; see 處置|处置[chǔ zhì]\n"
       "人  [rén] person\n"},
      {"--jyutping -p numbers", "处理", "处理  處理 [chu3 li3] {cyu2 lei5} to handle; see 處置|处置[chu3 zhi4]\n"},
      {"--pinyin none --jyutping", "學生處理", "學生  {hok6 saang1} student\n處理  {cyu2 lei5} to handle; see 處置|处置\n"},
      {"--pinyin=none", "學生人", "學生  student\n人  person\n"},
      {"--all --jyutping", "銀行家處理人\n",
       "銀行家    银行家 [yín háng jiā] {*ngan4 hong4 gaa1} /banker/\n"
       "處理    处理 [chǔ lǐ] {cyu2 lei5, cyu5 lei5} /to handle/see 處置|处置[chǔ zhì]/\n人    人 [rén] /person/\n"},
      {"--all -p none --jyutping", "學生\n", "學生    学生 {hok6 saang1} /student/\n"},
      {"--all -p none", "處理\n", "處理    处理 /to handle/see 處置|处置/\n"},
  };
  for (const auto& c : cases) {
    Outcome run = Cli(dir_, c.arguments, c.input);
    EXPECT_EQ(run.Status, 0) << c.arguments << ": " << run.Err;
    EXPECT_EQ(run.Out, c.out) << c.arguments;
    EXPECT_EQ(run.Err, "") << c.arguments;
  }
}

TEST_F(CommandLineJyutping, JsonGivesEachWordsReadingsAndWhetherBuilt) {
  Outcome run = Cli(dir_, "--json --jyutping", "處理銀行家人");
  EXPECT_EQ(run.Status, 0) << run.Err;
  std::vector<nlohmann::json> words = JsonLines(run.Out);
  ASSERT_EQ(words.size(), 3u) << run.Out;
  // The JSON lists both readings and has a field of its own for built ones, so no star appears in
  // the text. A word without Jyutping has the key with a null value, which tells it apart from a
  // run that did not ask for any.
  EXPECT_EQ(words[0].at("jyutping"), R"({"readings":["cyu2 lei5","cyu5 lei5"],"built":false})"_json);
  EXPECT_EQ(words[1].at("jyutping"), R"({"readings":["ngan4 hong4 gaa1"],"built":true})"_json);
  EXPECT_TRUE(words[2].at("jyutping").is_null());
  EXPECT_EQ(words[0].at("readings").at(0).at("pinyin"), "chǔ lǐ");
  // No Mandarin: the readings keep their forms and senses, without "pinyin"; no "jyutping" unless asked for.
  Outcome none = Cli(dir_, "--json -p none", "處理");
  EXPECT_EQ(JsonLines(none.Out),
            std::vector<nlohmann::json>{R"({"text":"處理","start":0,"end":2,"line":1,"match":"處理","known":false,"headword":"处理",
                "readings":[{"traditional":"處理","simplified":"处理","glosses":["to handle","see 處置|处置"]}]})"_json});
}

TEST(CommandLineRealData, JyutpingOfCommonWordsComesFromTheWordList) {
  std::filesystem::path data = GLOSSETS_DATA_DIR;
  if (!std::filesystem::exists(data / "cdictwords")) GTEST_SKIP() << "no generated data in " << data;
  fixture::DataDir dir;
  // The words are parted by blanks so that they cannot join with their neighbours into longer
  // ones.
  Outcome run = Cli(dir, "--data '" + data.string() + "' --json --jyutping", "學生 香港 廣東話 颱風 銀行 佢 行路");
  EXPECT_EQ(run.Status, 0) << run.Err;
  // Words with a null value are left out, and the map is compared whole. If 廣東話 were split into 廣東
  // and 話, the key would be missing and others might appear.
  std::map<std::string, std::string> first;
  for (const auto& word : JsonLines(run.Out))
    if (word.contains("jyutping") && !word.at("jyutping").is_null())
      first[word.at("text")] = word.at("jyutping").at("readings").at(0);
  EXPECT_EQ(first, (std::map<std::string, std::string>{{"學生", "hok6 saang1"}, {"香港", "hoeng1 gong2"},
                                                       {"廣東話", "gwong2 dung1 waa2"}, {"颱風", "toi4 fung1"},
                                                       {"銀行", "ngan4 hong4"}, {"佢", "keoi5"},
                                                       {"行路", "haang4 lou6"}}));
}

// The kept words: the user's data folder is a fresh one in the fixture's folder.
class CommandLineKept : public ::testing::Test {
 protected:
  // The variable is set in the test process itself, and the programs started through the shell or
  // by fork inherit it. They thus work on a folder below dir_ and leave the lists of the person
  // running the tests alone.
  void SetUp() override {
    fixture::WriteReaderData(dir_);
    const char* had = getenv("XDG_DATA_HOME");
    // The value is copied before setenv, because the pointer from getenv may no longer be valid
    // afterwards. hadOne_ is kept apart from it since a variable set to an empty text is not the
    // same as one not set.
    if (had) saved_ = had;
    hadOne_ = had != nullptr;
    setenv("XDG_DATA_HOME", (dir_.Path() / "user").c_str(), 1);
    known_ = dir_.Path() / "user" / "glossets" / "known.txt";
  }
  void TearDown() override {
    if (hadOne_) setenv("XDG_DATA_HOME", saved_.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
  }
  fixture::DataDir dir_;
  std::filesystem::path known_;
  std::string saved_;
  bool hadOne_ = false;
};

TEST_F(CommandLineKept, KnownWordsTakeOneShortLineInTheWordListAndJsonTellsThem) {
  const std::string text = "學生好\n中國人";
  // The outputs are taken before anything has been marked and serve as the reference for the later
  // steps, including the last one, in which the marks are gone again.
  Outcome before = Cli(dir_, "", text), beforeAll = Cli(dir_, "--all", text);
  ASSERT_EQ(before.Status, 0);
  // An empty known words' file changes nothing.
  std::filesystem::create_directories(known_.parent_path());
  dir_.Write("user/glossets/known.txt", "");
  EXPECT_EQ(Cli(dir_, "", text).Out, before.Out);

  Outcome marked = Cli(dir_, "--mark-known=学生,人", "");
  EXPECT_EQ(marked.Status, 0) << marked.Err;
  EXPECT_EQ(marked.Out, "");
  // The first line of the file is a heading and is skipped. The words stand one to a line, with 人
  // before 学生 although they were given the other way round.
  std::string file = ReadFile(known_);
  EXPECT_EQ(file.substr(file.find('\n') + 1), "人\n学生\n");
  Outcome list = Cli(dir_, "", text);
  // A known word keeps its reading and first sense, and the reference "see 學生會" falls away.
  // Marking 学生 covers the typed form 學生 as well.
  EXPECT_EQ(list.Out, "學生  [xué sheng] student\n好\n\n中國  [Zhōng guó] China\n人  [rén] person\n");
  // --all is not shortened by known words, and the JSON reports them with a field instead.
  EXPECT_EQ(Cli(dir_, "--all", text).Out, beforeAll.Out);
  Outcome json = Cli(dir_, "--json", "學生中國");
  EXPECT_NE(json.Out.find("\"text\":\"學生\",\"start\":0,\"end\":2,\"line\":1,\"match\":\"學生\",\"known\":true,"),
            std::string::npos) << json.Out;
  EXPECT_NE(json.Out.find("\"match\":\"中國\",\"known\":false,"), std::string::npos) << json.Out;
  // --known none, or another file, is read instead.
  EXPECT_EQ(Cli(dir_, "--known none", text).Out, before.Out);
  dir_.Write("other.txt", "中國\n");
  EXPECT_NE(Cli(dir_, "--known other.txt", text).Out.find("中國  [Zhōng guó] China\n"), std::string::npos);

  // 學生 is already known through 学生, so marking it again succeeds. One unmark is then enough to
  // bring back the output from before, which shows that no second entry was left behind.
  Outcome again = Cli(dir_, "--mark-known=學生", "");
  EXPECT_EQ(again.Status, 0);
  Outcome unmarked = Cli(dir_, "--unmark-known=學生 --unmark-known=人", "");
  EXPECT_EQ(unmarked.Status, 0) << unmarked.Err;
  EXPECT_EQ(Cli(dir_, "", text).Out, before.Out);
  // Unmarking a word that is not in the list is told on standard error.
  EXPECT_EQ(Cli(dir_, "--unmark-known=人", "").Err, "glossets-cli: 人 was not known\n");
}

TEST_F(CommandLineKept, ExportPrintsTheNewWordsOfTheTextsAsFlashcards) {
  // 人 is known and gets no card, and 好 has no entry to make one from. 中國 occurs twice in the text
  // but gives one card, with the first sentence in which it stands.
  Cli(dir_, "--mark-known=人", "");
  dir_.Write("a.txt", "中國人好。學生，中國。");
  Outcome anki = Cli(dir_, "--export anki a.txt -", "颱風");
  EXPECT_EQ(anki.Status, 0) << anki.Err;
  // The sentence ends at 。 and goes on past ，, and the word is set in bold in it. The text from
  // standard input has "clipboard" as its source, a file its name.
  EXPECT_EQ(anki.Out,
            "#separator:tab\n#html:true\n"
            "#columns:Traditional\tSimplified\tPinyin\tZhuyin\tJyutping\tEnglish\tSentence\tSource\tTags\n"
            "#tags column:9\n"
            "中國\t中国\tZhōng guó\tㄓㄨㄥ ㄍㄨㄛˊ\tzung1 gwok3\tChina\t<b>中國</b>人好。\ta.txt\tglossets\n"
            "學生\t学生\txué sheng\tㄒㄩㄝˊ ˙ㄕㄥ\thok6 saang1\tstudent; see 學生會|学生会[xué shēng huì]\t<b>學生</b>，中國。\ta.txt\t"
            "glossets\n"
            "颱風\t台风\ttái fēng\tㄊㄞˊ ㄈㄥ\ttoi4 fung1\ttyphoon\t<b>颱風</b>\tclipboard\tglossets\n");
  Outcome csv = Cli(dir_, "--export=csv a.txt", "");
  EXPECT_EQ(csv.Status, 0);
  // The CSV starts with a byte-order mark and ends its lines with \r\n. Its heading has the same
  // columns as the other format.
  EXPECT_TRUE(csv.Out.starts_with("\xEF\xBB\xBFTraditional,Simplified,Pinyin,Zhuyin,Jyutping,English,Sentence,Source,"
                                  "Tags\r\n中國,中国,Zhōng guó,ㄓㄨㄥ ㄍㄨㄛˊ,zung1 gwok3,China,"))
      << csv.Out;
}

TEST_F(CommandLineKept, SaveKeepsTheWordWithItsSentenceAndWhereItCameFrom) {
  // The text has a sentence before the wanted one and a tab inside it. The tab must not break the
  // columns of the saved file, so the expected line below holds a backslash and a "t" in its
  // place.
  dir_.Write("a.txt", "好。我的學生\t好。");
  Outcome run = Cli(dir_, "--save=學生 a.txt", "");
  EXPECT_EQ(run.Status, 0) << run.Err;
  Outcome piped = Cli(dir_, "--save 中國", "中國人");
  EXPECT_EQ(piped.Status, 0) << piped.Err;
  std::string saved = ReadFile(dir_.Path() / "user" / "glossets" / "saved.tsv");
  std::istringstream lines(saved);
  std::string header, first, second;
  std::getline(lines, header);
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_EQ(header, "traditional\tsimplified\tpinyin\tenglish\tsentence\tsource\tdate");
  // The pinyin is saved with tone numbers, both for the word and inside the references. The
  // sentence begins after the first 。, without the "好。" that stands before it.
  EXPECT_TRUE(first.starts_with("學生\t学生\txue2 sheng5\tstudent; see 學生會|学生会[xue2 sheng1 hui4]\t我的學生\\t好。\ta.txt\t"))
      << first;
  EXPECT_TRUE(second.starts_with("中國\t中国\tZhong1 guo2\tChina\t中國人\tclipboard\t")) << second;
  // The date is the last column, so its length is what follows the last tab. The day itself is not
  // compared, as it changes with the run.
  EXPECT_EQ(second.size() - second.rfind('\t') - 1, 10u);  // YYYY-MM-DD
}

TEST_F(CommandLineKept, AFileThatCannotBeWrittenIsSaidAndEndsWithOne) {
  // The data folder's place is taken by a file: nothing can be made there.
  dir_.Write("user", "in the way");
  Outcome run = Cli(dir_, "--mark-known=人", "");
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("a file of that name is in the way; the known words are as they were"), std::string::npos)
      << run.Err;
  Outcome save = Cli(dir_, "--save=人", "人");
  EXPECT_EQ(save.Status, 1);
  // The message tells that the lists stayed as they were, so a user need not wonder whether half
  // of the change was made.
  EXPECT_NE(save.Err.find("nothing was saved"), std::string::npos) << save.Err;
}

TEST_F(CommandLineKept, UsageErrorsOfTheKeptWordsOptions) {
  // The kept-words options exclude one another and some of the display options, and marking takes
  // no file of text. An empty list of words and an unknown export format are refused as well.
  const char* cases[] = {"--export=pdf", "--export anki --all", "--mark-known=人 a.txt", "--save=人 --plain",
                         "--mark-known=", "--known none --mark-known=人", "--export csv --save=人"};
  for (const char* arguments : cases) {
    Outcome run = Cli(dir_, arguments, "");
    EXPECT_EQ(run.Status, 2) << arguments;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << arguments << ": " << run.Err;
  }
  // The user's folder must not exist afterwards: the arguments are refused before anything is made
  // on disk.
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "user"));
}

TEST_F(CommandLineKept, MarkingKnownReadsNoTextFromATerminal) {
  int master, slave;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::string err = (dir_.Path() / "err.txt").string();
  pid_t child = fork();
  if (child == 0) {
    // Standard input is a terminal on which nothing is typed, so a program that read it would wait
    // without end. The path of err.txt is made before the fork, which leaves the child little to
    // do before execl.
    dup2(slave, STDIN_FILENO);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    execl(GLOSSETS_CLI, "glossets-cli", "--mark-known=人", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(slave);
  // It ends by itself, without waiting for text typed at the terminal.
  int raw = 0;
  bool ended = false;
  // WNOHANG makes waitpid return at once, so the loop can give up after 200 * 50 ms, which is 10
  // seconds. A plain waitpid would let a waiting program hang the whole test run.
  for (int i = 0; i < 200 && !ended; i++) {
    ended = waitpid(child, &raw, WNOHANG) == child;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // A child that is still running is killed and then waited for, so that neither it nor its entry
  // in the process table outlives the test. Its status then comes out as -1 below.
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &raw, 0);
  }
  close(master);
  EXPECT_TRUE(ended);
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0);
  EXPECT_EQ(ReadFile(err), "");
  // The line end before 人 shows that the word stands on a line of its own below the heading.
  EXPECT_NE(ReadFile(known_).find("\n人\n"), std::string::npos);
}
