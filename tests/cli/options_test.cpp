// SPDX-License-Identifier: MIT
// The command line: long and short forms, values attached or apart, files, and the mistakes refused.
#include <gtest/gtest.h>

#include "options.h"

using namespace cli;

namespace {

// Feeds argument lists to ParseOptions and compares its verdict, the filled options and the error
// text with what each table row expects. Every case goes through Parse, which starts from a new
// Outcome, so no setting leaks from one row into the next. Rows meant to succeed check for
// Parsed::Run before any option field is compared, and print the parser's own error if that fails.
// Refused rows check the verdict, and one table also checks the form of the reason.
struct Outcome {
  Parsed Result;
  // Starts at the defaults of Options, which many rows rely on: {"-b", "-", "b.txt"} names neither
  // a style nor a folder, yet expects Marks and an empty DataDir.
  Options Opts;
  std::string Error;
};

// The list holds no program name, so its first element is already an option or a file.
Outcome Parse(std::vector<std::string> args) {
  Outcome out;
  out.Result = ParseOptions(args, &out.Opts, &out.Error);
  return out;
}

constexpr auto Marks = entries::ReadingStyle::Marks;
constexpr auto Numbers = entries::ReadingStyle::Numbers;
constexpr auto Zhuyin = entries::ReadingStyle::Zhuyin;

// A repeated option takes its last value: "-d x --data=y -dz" ends with "z". In "-jpzhuyin" the j
// is a flag, and p takes the rest of the word as its value. A lone "-" counts as a file.
TEST(ParseOptions, ReadsEveryFormOfAnOption) {
  const struct {
    std::vector<std::string> args;
    bool all, json;
    entries::ReadingStyle style;
    bool big5;
    std::string data;
    std::vector<std::string> files;
  } cases[] = {
      {{"--all", "a.txt"}, true, false, Marks, false, "", {"a.txt"}},
      {{"-a", "-p", "numbers"}, true, false, Numbers, false, "", {}},
      {{"-aj", "--pinyin=numbers"}, true, true, Numbers, false, "", {}},  // bundled, attached with =
      {{"--json", "-pmarks"}, true, true, Marks, false, "", {}},          // --json glosses every line too
      {{"-a", "--pinyin", "zhuyin"}, true, false, Zhuyin, false, "", {}},
      {{"-jpzhuyin"}, true, true, Zhuyin, false, "", {}},
      {{"-d", "x", "--data=y", "-dz"}, false, false, Marks, false, "z", {}},
      {{"-b", "-", "b.txt"}, false, false, Marks, true, "", {"-", "b.txt"}},
      {{"--", "-a", "--all"}, false, false, Marks, false, "", {"-a", "--all"}},  // files after --
  };
  for (const auto& c : cases) {
    Outcome out = Parse(c.args);
    // ASSERT leaves the whole test at the first row that fails to parse; the EXPECT lines below
    // let the remaining fields and rows run.
    ASSERT_EQ(out.Result, Parsed::Run) << c.args[0] << ": " << out.Error;
    EXPECT_EQ(out.Opts.All, c.all) << c.args[0];
    EXPECT_EQ(out.Opts.Json, c.json) << c.args[0];
    EXPECT_EQ(out.Opts.Style, c.style) << c.args[0];
    EXPECT_EQ(out.Opts.Big5, c.big5) << c.args[0];
    EXPECT_EQ(out.Opts.DataDir, c.data) << c.args[0];
    EXPECT_EQ(out.Opts.Files, c.files) << c.args[0];
  }
}

TEST(ParseOptions, JyutpingAndNoMandarinGoWithTheWordListAllAndJson) {
  const struct {
    std::vector<std::string> args;
    bool jyutping;
    entries::ReadingStyle style;
  } cases[] = {
      {{"--jyutping"}, true, Marks},
      {{"-a", "--jyutping", "-p", "none"}, true, entries::ReadingStyle::None},
      {{"-j", "--pinyin=none"}, false, entries::ReadingStyle::None},
      {{"-pnone"}, false, entries::ReadingStyle::None},
      {{"-a"}, false, Marks},
  };
  for (const auto& c : cases) {
    Outcome out = Parse(c.args);
    ASSERT_EQ(out.Result, Parsed::Run) << c.args[0] << ": " << out.Error;
    EXPECT_EQ(out.Opts.Jyutping, c.jyutping) << c.args[0];
    EXPECT_EQ(out.Opts.Style, c.style) << c.args[0];
  }
  // Compares the full message, so rewording it in the parser means changing it here too. The
  // verdict for the same pair is checked in the table of mistakes.
  EXPECT_EQ(Parse({"--plain", "--jyutping"}).Error,
            "--jyutping goes with the word list, --all or --json, and not with --plain, --raw or a command on the "
            "results");
}

TEST(ParseOptions, KeepsTheCommandsInOrder) {
  Outcome out = Parse({"-s", "學生", "--romaji", "--select=2:6", "--single=中"});
  ASSERT_EQ(out.Result, Parsed::Run) << out.Error;
  // The indexes 0 to 3 below need all four elements to be there.
  ASSERT_EQ(out.Opts.Actions.size(), 4u);
  EXPECT_EQ(out.Opts.Actions[0].Text, "學生");
  EXPECT_EQ(out.Opts.Actions[1].What, Action::Romaji);
  EXPECT_EQ(out.Opts.Actions[2].Start, 2);
  EXPECT_EQ(out.Opts.Actions[2].End, 6);
  EXPECT_EQ(out.Opts.Actions[3].Text, "中");
}

// Equal ends are accepted, a start after its end is not. The digits are limited as well as the
// value: "00007" is read as 7, while "000001" is refused although it means 1.
TEST(ParseOptions, SelectTakesByteRangesFromZeroTo65535) {
  const struct {
    const char* range;
    bool taken;
    int start, end;
  } cases[] = {
      {"0:0", true, 0, 0},       {"3:3", true, 3, 3},           {"65535:65535", true, 65535, 65535},
      {"00007:65535", true, 7, 65535},
      {"0:65536", false, 0, 0},  {"65536:65536", false, 0, 0},  {"4:3", false, 0, 0},
      {"000001:2", false, 0, 0}, {":5", false, 0, 0},           {"5:", false, 0, 0},
      {"-1:5", false, 0, 0},     {"1:2:3", false, 0, 0},
  };
  for (const auto& c : cases) {
    Outcome out = Parse({std::string("--select=") + c.range});
    ASSERT_EQ(out.Result, c.taken ? Parsed::Run : Parsed::Error) << c.range << ": " << out.Error;
    // The zeros in refused rows only fill the columns and are not compared.
    if (!c.taken) continue;
    ASSERT_EQ(out.Opts.Actions.size(), 1u) << c.range;
    EXPECT_EQ(out.Opts.Actions[0].Start, c.start) << c.range;
    EXPECT_EQ(out.Opts.Actions[0].End, c.end) << c.range;
  }
}

// An unknown option after --help is not reported, though "--bogus" alone is an error.
TEST(ParseOptions, HelpAndVersionWinAtOnce) {
  EXPECT_EQ(Parse({"-h"}).Result, Parsed::Help);
  EXPECT_EQ(Parse({"-a", "--help", "--bogus"}).Result, Parsed::Help);
  EXPECT_EQ(Parse({"-V"}).Result, Parsed::Version);
}

TEST(ParseOptions, WordListUnlessAnotherOutputIsAskedFor) {
  const struct {
    std::vector<std::string> args;
    bool wordList;
  } cases[] = {
      {{}, true},           {{"-b", "a.txt"}, true}, {{"-p", "zhuyin"}, true}, {{"--plain"}, false},
      {{"--raw"}, false},   {{"-a"}, false},         {{"-j"}, false},          {{"-s", "中"}, false},
      {{"--romaji"}, false}, {{"--select=0:2"}, false},
  };
  for (const auto& c : cases) {
    Outcome out = Parse(c.args);
    ASSERT_EQ(out.Result, Parsed::Run) << out.Error;
    // The first row has no arguments, so args[0] may be read only after the empty check.
    EXPECT_EQ(WordList(out.Opts), c.wordList) << (c.args.empty() ? "no option" : c.args[0]);
  }
}

// "--plain -p marks" is refused although Marks is also the default, so the resulting style alone
// cannot reveal this mistake: it matters that -p was given.
TEST(ParseOptions, RefusesMistakesWithOneReason) {
  const std::vector<std::string> cases[] = {
      {"--bogus"},       {"-x"},           {"-ax"},          {"--select"},     {"--select", "9:2"},
      {"--select=x"},    {"--data"},       {"--data="},      {"-d", ""},       {"--single="},
      {"--all=yes"},     {"-p", "tones"},  {"--pinyin"},     {"--all", "--romaji"},
      {"--jyutping=yes"}, {"--plain", "--jyutping"}, {"--raw", "--jyutping"}, {"-s", "中", "--jyutping"},
      {"--plain", "-p", "none"},
      {"-j", "-s", "中"}, {"--json", "--raw"}, {"--plain", "-p", "marks"}, {"-a", "--raw", "-p", "numbers"},
      {"--all", "--plain"}, {"--plain", "-j"}, {"-s", "中", "-p", "numbers"}, {"--raw", "-p", "zhuyin"},
  };
  for (const auto& args : cases) {
    Outcome out = Parse(args);
    EXPECT_EQ(out.Result, Parsed::Error) << args[0];
    EXPECT_FALSE(out.Error.empty()) << args[0];
    EXPECT_EQ(out.Error.find('\n'), std::string::npos) << args[0];
  }
}

}  // namespace
