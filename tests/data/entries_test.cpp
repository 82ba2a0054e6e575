// SPDX-License-Identifier: MIT
// The whole-entries file through the builder, and glossets-cli printing its entries, typed form first.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <nlohmann/json.hpp>

#include "codepages/codepage.h"
#include "engine/indexbuild.h"
#include "entries/entries.h"
#include "fixtures.h"
#include "lexicon/lexicon.h"

using namespace datagen;

namespace {

// Entries that merge into one line each: 颱風 and 臺風, 只 and 隻, 松 and 鬆, 發 and 髮; the data's order
// puts the entry of the other form first in each.
const char Merging[] =
    "臺風 台风 [tai2 feng1] /stage presence, poise/\n"
    "颱風 台风 [tai2 feng1] /typhoon/\n"
    "只 只 [zhi3] /only; merely/\n"
    "隻 只 [zhi1] /classifier for birds and certain animals/\n"
    "松 松 [song1] /pine/\n"
    "鬆 松 [song1] /loose/to loosen/\n"
    "發 发 [fa1] /to send out/see 發|发[fa1]/\n"
    "髮 发 [fa4] /hair/\n"
    "三 三 [san1] /three/\n"
    "貓 猫 [mao1] /cat (CL:隻|只[zhi1])/\n"
    "喺 喺 [hai2] /to be at, in or on (Cantonese)/\n"
    "後來 后来 [hou4 lai2] /afterwards/\n"
    "后 后 [hou4] /empress/\n";

// The data files made from a CC-CEDICT text, with the index, in a scratch folder.
struct BuiltData {
  // Runs in a fixed order: BuildIndexFile reads cdicteuc back from the folder, so that file has to
  // be written first. The entries file and the lexicon come from the same Dictionary() result as
  // the text, which is why their positions agree with it. A failed index is reported with
  // EXPECT_TRUE because the ASSERT macros return from the function and cannot be used in a
  // constructor.
  explicit BuiltData(const std::string& cedict) : build(cedict, "", "", "") {
    DictionaryBuild dictionary = build.Dictionary();
    text = dictionary.text;
    folder.Write("cdicteuc", text);
    folder.Write(entries::EntriesFileName, dictionary.entries);
    int entryCount = 0;
    folder.Write(lexicon::LexiconFileName, ReaderDictionary(build.cedict, dictionary, {}, &entryCount));
    folder.Write("b2jtab.tbl", build.tables.big5Table);
    folder.Write("suptab.tbl", build.tables.supplementTable);
    std::string error;
    EXPECT_TRUE(BuildIndexFile(folder.Path("cdicteuc").string(), folder.Path("cdicteuc.xjdx").string(), &error))
        << error;
  }
  // Where the line of a headword (UTF-8) starts.
  int64_t LineStart(const std::string& headword) const {
    // The blank after the headword ends the match, so 后 cannot stop at the line of 后来. The key is
    // put into EUC first because the text is in that encoding, and the result is therefore a byte
    // offset into cdicteuc, not a count of characters.
    std::string key = Utf8ToEuc(headword) + " ";
    // The first line has no newline before it, so the search below would miss it.
    if (text.starts_with(key)) return 0;
    size_t at = text.find("\n" + key);
    // Steps over the newline that was matched, to the first byte of the headword; -1 says that no
    // line has it.
    return at == std::string::npos ? -1 : static_cast<int64_t>(at + 1);
  }
  // Declared before the other members because the constructor's initializer fills it and the body
  // then reads its dictionary and tables.
  FixtureBuild build;
  ScratchFolder folder;
  // The same bytes as the cdicteuc in the folder, kept so that LineStart can work out offsets
  // without reading the file again.
  std::string text;
};

// What one run left behind: status is the exit code, or -1 when the shell did not exit normally.
// The output and error texts are held as strings, so they outlast the files, which the next run
// overwrites.
struct CliRun {
  int status;
  std::string out, err;
};

// glossets-cli over the data with the arguments and the input, its environment preceded by `environment`.
CliRun Cli(const BuiltData& data, const std::string& arguments, const std::string& input,
           const std::string& environment = "") {
  // The input goes through a file, so its characters and newlines need no quoting for the shell.
  data.folder.Write("input.txt", input);
  // `environment` and `arguments` are pasted in as shell text. The first must therefore end in a
  // blank, as in "XDG_DATA_HOME=/nonexistent ", and paths within either need their own quotes. The
  // assignment stands before timeout, which hands its environment on to the program; timeout also
  // ends a run that hangs after 60 seconds.
  std::string command = environment + "timeout 60 '" + GLOSSETS_CLI + "' --data '" + data.folder.Path("").string() +
                        "' " + arguments + " <'" + data.folder.Path("input.txt").string() + "' >'" +
                        data.folder.Path("out.txt").string() + "' 2>'" + data.folder.Path("err.txt").string() + "'";
  // std::system gives a wait status, not the exit code, so it has to be unpacked with the macros
  // before it is compared with 0.
  int raw = std::system(command.c_str());
  return CliRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1,
                pinned::ReadWholeFile(data.folder.Path("out.txt").string()),
                pinned::ReadWholeFile(data.folder.Path("err.txt").string())};
}

}  // namespace

// Looks entries up by the byte offset of their line, as LineStart gives it, and checks that two
// entries merged into one line come back apart and in the data's order.
TEST(BuildDictionary, RecordsTheWholeEntriesOfEachLine) {
  BuiltData data(Merging);
  entries::EntriesFile file;
  std::string problem;
  ASSERT_TRUE(file.Open(data.folder.Path("").string(), &problem)) << problem;
  std::vector<entries::Entry> found;
  ASSERT_TRUE(file.Find(data.LineStart("台风"), &found));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].Traditional, "臺風");
  EXPECT_EQ(found[0].Simplified, "台风");
  EXPECT_EQ(found[0].Pinyin, "tai2 feng1");
  // One sense, not two: only the slashes of the source divide senses, and the comma stays inside.
  EXPECT_EQ(found[0].Senses, std::vector<std::string>{"stage presence, poise"});
  // The line stands under 台风, which is this entry's simplified form; 三 below, whose two forms are
  // the same, gives "itself" instead.
  EXPECT_EQ(found[0].Route, "simplified");
  EXPECT_EQ(found[1].Traditional, "颱風");
  // Every sense, a pointer to the line itself too, which the line leaves out.
  ASSERT_TRUE(file.Find(data.LineStart("发"), &found));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].Senses, (std::vector<std::string>{"to send out", "see 發|发[fa1]"}));
  EXPECT_EQ(found[1].Traditional, "髮");
  ASSERT_TRUE(file.Find(data.LineStart("三"), &found));
  EXPECT_EQ(found[0].Route, "itself");
  // Only line starts are found.
  EXPECT_FALSE(file.Find(data.LineStart("三") + 1, &found));
  // One past the last byte of the text, where no line can start.
  EXPECT_FALSE(file.Find(static_cast<int64_t>(data.text.size()), &found));
}

// Each case types one form of a merged line and expects its entry to move to the front. For 隻 the
// data has 只 [zhi3] first, yet 隻 [zhi1] is printed first. Readings inside a gloss are converted as
// well: 隻|只[zhi1] in the entry for 貓 comes out as [zhī].
TEST(CommandLineBuiltData, PrintsTheWholeEntriesTheTypedFormFirst) {
  BuiltData data(Merging);
  const struct {
    const char* input;
    const char* out;
  } cases[] = {
      {"颱風\n", "颱風    台风 [tái fēng] /typhoon/ 臺風 [tái fēng] /stage presence, poise/\n"},
      {"臺風\n", "臺風    台风 [tái fēng] /stage presence, poise/ 颱風 [tái fēng] /typhoon/\n"},
      {"三隻貓\n",
       "三    三 [sān] /three/\n隻    只 [zhī] /classifier for birds and certain animals/ 只 [zhǐ] /only; merely/\n"
       "貓    猫 [māo] /cat (CL:隻|只[zhī])/\n"},
      {"鬆\n", "鬆    松 [sōng] /loose/to loosen/ 松 [sōng] /pine/\n"},
      // Both forms in one text, each shown in its own order, each on a line of its own without the blanks.
      {"颱風 臺風 颱風\n",
       "颱風    台风 [tái fēng] /typhoon/ 臺風 [tái fēng] /stage presence, poise/\n"
       "臺風    台风 [tái fēng] /stage presence, poise/ 颱風 [tái fēng] /typhoon/\n"
       "颱風    台风 [tái fēng] /typhoon/ 臺風 [tái fēng] /stage presence, poise/\n"},
      {"髮\n", "髮    发 [fà] /hair/ 發 [fā] /to send out/see 發|发[fā]/\n"},
  };
  for (const auto& c : cases) {
    CliRun run = Cli(data, "--all", c.input);
    EXPECT_EQ(run.status, 0) << run.err;
    // The entries file was made with this cdicteuc, so no warning about falling back to dictionary
    // lines may appear.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, c.out) << c.input;
  }
  EXPECT_EQ(Cli(data, "--all -p zhuyin", "隻\n").out,
            "隻    只 [ㄓ] /classifier for birds and certain animals/ 只 [ㄓˇ] /only; merely/\n");
  // With numbers the reading within the gloss, 发[fa1], stays as the source has it, where the
  // default output above shows [fā].
  EXPECT_EQ(Cli(data, "--all -p numbers", "發\n").out, "發    发 [fa1] /to send out/see 發|发[fa1]/ 髮 [fa4] /hair/\n");

  CliRun json = Cli(data, "--json", "隻\n");
  // The whole output can be parsed at once only because a single word gives a single object;
  // longer input has to be taken line by line.
  nlohmann::json word = nlohmann::json::parse(json.out);
  // The headword is that of the merged dictionary line, 只, even though 隻 was typed; the typed form
  // decides only the order of the readings.
  EXPECT_EQ(word["headword"], "只");
  ASSERT_EQ(word["readings"].size(), 2u);
  EXPECT_EQ(word["readings"][0]["traditional"], "隻");
  EXPECT_EQ(word["readings"][0]["simplified"], "只");
  EXPECT_EQ(word["readings"][0]["pinyin"], "zhī");
  EXPECT_EQ(word["readings"][0]["glosses"], nlohmann::json::array({"classifier for birds and certain animals"}));
  EXPECT_EQ(word["readings"][1]["traditional"], "只");
}

TEST(CommandLineBuiltData, AllAndJsonGiveEachWordSignAndRunAPlaceOfItsOwn) {
  BuiltData data(Merging);
  const struct {
    const char* name;
    const char* input;
    const char* all;  // --all's lines
  } cases[] = {
      {"a sign, then a word", "三。貓\n", "三    三 [sān] /three/\n。\n貓    猫 [māo] /cat (CL:隻|只[zhī])/\n"},
      {"Latin letters and digits apart from the words", "A三 B2貓\n",
       "A\n三    三 [sān] /three/\nB2\n貓    猫 [māo] /cat (CL:隻|只[zhī])/\n"},
      {"a character that Big5 lacks", "喺\n", "喺    喺 [hái] /to be at, in or on (Cantonese)/\n"},
      {"simplified text by its simplified headwords", "后来\n", "后来    后来 後來 [hòu lái] /afterwards/\n"},
      {"a character with no entry alone", "三丁\n", "三    三 [sān] /three/\n丁\n"},
  };
  for (const auto& c : cases) {
    CliRun all = Cli(data, "--all", c.input);
    EXPECT_EQ(all.status, 0) << c.name;
    EXPECT_EQ(all.err, "") << c.name;
    // The blank in "A三 B2貓" gets no line here, though the JSON texts must give it back. Simplified
    // input shows the traditional form too, as in 后来 後來, while traditional input shows just the
    // simplified one beside it.
    EXPECT_EQ(all.out, c.all) << c.name;
    // --json: one object for every word, sign and run, whose texts give the line back.
    CliRun json = Cli(data, "--json", c.input);
    std::string joined;
    std::istringstream lines(json.out);
    // Where the next object has to start. Offsets count characters, not UTF-8 bytes: for 三。貓 the
    // objects run 0-1, 1-2 and 2-3, so a gap or an overlap shows up as a start that differs from
    // the last end.
    size_t next = 0;
    for (std::string line; std::getline(lines, line);) {
      nlohmann::json object = nlohmann::json::parse(line);
      joined += object["text"].get<std::string>();
      EXPECT_EQ(object["start"].get<size_t>(), next) << c.name;
      next = object["end"].get<size_t>();
    }
    // The newline is added back because it ends the input line and belongs to no object.
    EXPECT_EQ(joined + "\n", c.input) << c.name;
  }
  // "A三" gives an object for A and another for 三, so the output is cut at its first newline before
  // parsing.
  nlohmann::json latin = nlohmann::json::parse(Cli(data, "--json", "A三\n").out.substr(0, Cli(data, "--json", "A三\n").out.find('\n')));
  EXPECT_EQ(latin["text"], "A");
  // A run of Latin letters has no dictionary line, which is given as null and not as an empty
  // string.
  EXPECT_TRUE(latin["match"].is_null());
}

TEST(CommandLineBuiltData, ShowsTheDictionaryLineWithoutAFittingEntriesFile) {
  BuiltData data(Merging);
  // One more line makes a different cdicteuc, so the entries file built with it does not fit the
  // one in `data`.
  BuiltData other(std::string(Merging) + "四 四 [si4] /four/\n");
  // In the dictionary line the senses of 臺風 and 颱風 have run together under one reading, and the
  // typed form no longer changes their order. Unlike the output from whole entries, this one ends
  // with a blank line.
  const std::string line = "颱風    台风 [tái fēng] /stage presence, poise/typhoon/\n\n";
  const std::string json = R"({"text":"颱風","start":0,"end":2,"line":1,"match":"台风","headword":"台风",)"
                           R"("readings":[{"pinyin":"tái fēng","glosses":["stage presence, poise","typhoon"]}]})";
  const struct {
    const char* name;
    std::string entries;  // "" for none
    const char* warning;
  } cases[] = {
      {"missing", "", "cdictentries is missing or cannot be read"},
      {"made for another cdicteuc", pinned::ReadWholeFile(other.folder.Path(entries::EntriesFileName).string()),
       "cdictentries was made for another cdicteuc"},
  };
  // Both cases expect the warning to name cdictwords first, so the lexicon goes once, before the
  // loop.
  std::filesystem::remove(data.folder.Path(lexicon::LexiconFileName));
  for (const auto& c : cases) {
    // Clears what the build or the case before left, so that "missing" really has no file;
    // removing a file that is not there is no error.
    std::filesystem::remove(data.folder.Path(entries::EntriesFileName));
    if (!c.entries.empty()) data.folder.Write(entries::EntriesFileName, c.entries);
    std::string warning =
        std::string("glossets-cli: cdictwords is missing or cannot be read, and ") + c.warning + "; the dictionary lines are shown instead of whole entries\n";
    CliRun all = Cli(data, "--all", "颱風\n");
    EXPECT_EQ(all.status, 0) << c.name;
    EXPECT_EQ(all.out, line) << c.name;
    EXPECT_EQ(all.err, warning) << c.name;
    CliRun words = Cli(data, "--json", "颱風\n");
    EXPECT_EQ(words.out, json + "\n") << c.name;
    EXPECT_EQ(words.err, warning) << c.name;
  }
}

TEST(HeadwordCosts, ComeFromTheFirstListSharedByFrequencyElseTheSecondScaled) {
  // 台风 is the simplified form of 颱風 (颱: kFrequency 5) and 臺風 (臺: 2): its count goes to them by frequency.
  FixtureBuild build("颱風 台风 [tai2 feng1] /typhoon/\n臺風 台风 [tai2 feng1] /stage presence/\n"
                     "捷運 捷运 [jie2 yun4] /mass transit/\n學生 学生 [xue2 sheng5] /student/\n"
                     "罕字 罕字 [han3 zi4] /a rare word/\n位元 位元 [wei4 yuan2] /(Tw) (computing) bit/\n",
                     "", "", "", "U+98B1\tkFrequency\t5\nU+81FA\tkFrequency\t2\n");
  WordCounts counts;
  // "broken line" has no count and adds nothing: 1000 + 3999 + 1 makes the total of 5000 checked
  // below.
  ReadWordCounts("台风 1000 n\n学生 3999 n\nbroken line\n位元 1 n\n", &counts.first, &counts.firstTotal);
  ReadWordCounts("捷運\t200\n學生\t9999\n", &counts.second, &counts.secondTotal);
  EXPECT_EQ(counts.firstTotal, 5000);
  std::unordered_map<std::string, int> costs = HeadwordCosts(build.cedict, build.unihan, counts);
  // A cost is ten times the natural logarithm of total over count, rounded, so rarer words cost
  // more: 1000 of 5000 gives 10 * ln 5 = 16, and 3999 gives 2.
  auto cost = [](double count) { return static_cast<int>(std::lround(10 * std::log(5000 / count))); };
  const struct {
    const char* word;
    int cost;  // 0: none
  } cases[] = {
      {"台风", cost(1000)},
      {"臺風", cost(1000 * 16.0 / 18)},  // 臺 weighs 16, 颱 2
      {"颱風", cost(1000 * 2.0 / 18)},
      {"学生", cost(3999)},
      {"學生", cost(3999)},  // the only traditional form: the whole count, not the second list's
      {"位元", cost(3999)},  // Taiwan's: at least the upper quartile of the first list's words
      {"捷運", cost(200.0 / 10199 * 5000 * 0.1)},
      {"罕字", 0},
  };
  for (const auto& c : cases) {
    auto found = costs.find(c.word);
    // A word without a cost compares as 0, which cannot be mixed up with the other cases, whose
    // smallest expected cost is 2.
    EXPECT_EQ(found == costs.end() ? 0 : found->second, c.cost) << c.word;
  }
}

TEST(CommandLineBuiltData, TakesTheReadersOwnWordsFromTheirFileOrTheDataFolder) {
  BuiltData data(Merging);
  // The third line is broken on purpose: it must be reported by its number while the two before it
  // still work.
  const std::string own = "三隻 [san1 zhi1] /three of them (mine)/\n貓 [mao1] /kitty (mine)/\nbroken [\n";
  data.folder.Write("mine.txt", own);
  std::filesystem::create_directories(data.folder.Path("home/glossets"));
  data.folder.Write("home/glossets/my-words.txt", own);
  const std::string home = "XDG_DATA_HOME='" + data.folder.Path("home").string() + "' ";
  const std::string named = data.folder.Path("mine.txt").string();
  // Without the reader's words 三隻 falls apart into 三 and 隻; with them it is one word, as in
  // `mine`.
  const std::string plain = "三    三 [sān] /three/\n隻    只 [zhī] /classifier for birds and certain animals/ 只 [zhǐ] /only; merely/\n";
  const std::string mine = "三隻    三隻 [sān zhī] /three of them (mine)/\n";
  const struct {
    const char* name;
    std::string environment, arguments;
    std::string out, err;
  } cases[] = {
      {"a file named", "XDG_DATA_HOME=/nonexistent ", "--all --user-words '" + named + "'", mine,
       "glossets-cli: " + named + ", line 3: a reading in brackets is not closed; the line is left out\n"},
      {"the data folder's", home, "--all", mine,
       "glossets-cli: " + data.folder.Path("home/glossets/my-words.txt").string() +
           ", line 3: a reading in brackets is not closed; the line is left out\n"},
      {"none", home, "--all --user-words none", plain, ""},
      {"a file that is not there", home, "--all --user-words no-such.txt", plain,
       "glossets-cli: cannot read no-such.txt; no words of your own are used\n"},
  };
  // A file named by --user-words replaces the one in the data folder even when it cannot be read:
  // no-such.txt gives the plain result although `home` holds usable words. That is also why a bad
  // name is a warning and the status stays 0.
  for (const auto& c : cases) {
    CliRun run = Cli(data, c.arguments, "三隻\n", c.environment);
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(run.out, c.out) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
  }
}

TEST(HeadwordJyutping, TheWordListsReadingsElseACharactersOwnElseBuiltAndMarked) {
  FixtureBuild build("銀行 银行 [yin2 hang2] /bank/\n行路 行路 [xing2 lu4] /to walk/\n行 行 [xing2] /to walk/\n"
                     "行人 行人 [xing2 ren2] /pedestrian/\n佢 佢 [qu2] /he/\n處理 处理 [chu3 li3] /to handle/\n"
                     "一不做，二不休 一不做，二不休 [yi1 bu4 zuo4 er4 bu4 xiu1] /in for a penny/\n"
                     "T恤 T恤 [T xu4] /T-shirt/\n㗎 㗎 [ga1] /(Cantonese) final particle/\n"
                     "銀行家 银行家 [yin2 hang2 jia1] /banker/\n",
                     "", "U+35CE\tkCantonese\tgaa3 gaa4\nU+4EBA\tkCantonese\tjan2\n", "");
  // Entries start after the "..." line; what stands before it is header. 處理 has two lines and
  // keeps both readings, in their order.
  JyutpingList words = ReadJyutpingList(
      "---\nname: words\n...\n\n銀行\tngan4 hong4\n行路\thaang4 lou6\n處理\tcyu2 lei5\n處理\tcyu5 lei5\n", "words");
  // Ties of weight keep the list's order; no weight is a whole share.
  JyutpingList chars = ReadJyutpingList("...\n行\thaang4\t5%\n行\thong6\t0%\n行\thang4\t5%\n行\thong4\t5%\n"
                                        "人\tjan4\n佢\theoi5\t3%\n佢\tkeoi5\n一\tjat1\n不\tbat1\n做\tzou6\n二\tji6\n"
                                        "休\tjau1\n恤\tseot1\n家\tgaa1\n",
                                        "chars");
  std::unordered_map<std::string, lexicon::Cantonese> jyutping =
      HeadwordJyutping(build.cedict, build.unihan, words, chars);
  using Readings = std::vector<std::string>;
  // 銀行家 shows that listed words are used before single characters: 行 alone would give haang4, but
  // 銀行 gives hong4. In 行人 the list's jan4 wins over Unihan's jan2. One character without a
  // reading, the T of T恤, leaves the whole word without any.
  const struct {
    const char* word;
    Readings readings;  // empty: none
    bool built;
  } cases[] = {
      {"銀行", {"ngan4 hong4"}, false},
      {"行路", {"haang4 lou6"}, false},  // the word's 行, not the character's most weighted
      {"處理", {"cyu2 lei5", "cyu5 lei5"}, false},
      {"行", {"haang4", "hang4", "hong4", "hong6"}, false},
      {"佢", {"keoi5", "heoi5"}, false},
      {"㗎", {"gaa3", "gaa4"}, false},               // Unihan's, for a character the list lacks
      {"行人", {"haang4 jan4"}, true},                // the most weighted of each, the character list before Unihan
      {"一不做，二不休", {"jat1 bat1 zou6 ji6 bat1 jau1"}, true},  // the comma passed over
      {"銀行家", {"ngan4 hong4 gaa1"}, true},         // the list's 銀行, then 家
      {"T恤", {}, false},                           // T has no reading
      {"银行", {}, false},                          // simplified forms take their traditional form's in the file
  };
  for (const auto& c : cases) {
    auto found = jyutping.find(c.word);
    // A word that is absent compares as having no readings and as not built, so the same table
    // covers words that must be left out.
    EXPECT_EQ(found == jyutping.end() ? Readings{} : found->second.Readings, c.readings) << c.word;
    EXPECT_EQ(found != jyutping.end() && found->second.Built, c.built) << c.word;
  }
}
