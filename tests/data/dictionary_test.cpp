// SPDX-License-Identifier: MIT
// The dictionary text: exact lines, left-out entries, glosses, cross-references and merged entries.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "codepages/codepage.h"

using namespace datagen;
using namespace pinned;

namespace {

// Gives 梂 the reading qiú, which a gloss shows as {qiu2} because GB 2312 lacks the character; in a
// headword the same character leaves the whole entry out instead.
const char Readings[] = "U+6882\tkMandarin\tqiú\n";
// Without this row the · in 阿布·達比 would have no GB 2312 form to convert to; with it, both the
// headword and the pinyin come out with ・.
const char Symbols[] = "U+00B7\t·\t・\n";

// The three counts are of source entries, not output lines. An entry that joins an existing line
// still counts as kept, so in each row kept minus merged is the number of lines expected: the
// three 王 entries give 3 - 2 = 1 line, the two CL rows 2 - 0 = 2.
struct Case {
  const char* name;
  std::string cedict;    // UTF-8 source lines
  std::string expected;  // UTF-8; compared after conversion to GB 2312
  int kept;
  int leftOut;
  int merged;
};

}  // namespace

// Compares the whole text byte for byte, so the CR LF line ends, the single spaces and the order
// of the lines are checked along with the conversion. A changed separator fails here even if every
// gloss is right.
TEST(BuildDictionary, WritesOneGb2312LinePerHeadword) {
  // The row with control characters passes an explicit length to std::string, because its text
  // holds a NUL and a plain literal would end there.
  const Case cases[] = {
      {"simplified form equal to the headword is not repeated", "學生 学生 [xue2 sheng5] /student/schoolchild/\n",
       "学生 [xue2 sheng5] /student/schoolchild/\r\n", 1, 0, 0},
      {"simplified form that converts differently follows after one space", "後 后 [hou4] /back/behind/\n",
       "後 后 [hou4] /back/behind/\r\n", 1, 0, 0},
      {"ASCII in headword and pinyin stays", "3C 3C [san1 C] /computers/\n", "3C [san1 C] /computers/\r\n", 1, 0, 0},
      {"a headword character without a GB 2312 character leaves the entry out",
       "梂 梂 [qiu2] /a tree/\n中國 中国 [Zhong1 guo2] /China/\n", "中国 [Zhong1 guo2] /China/\r\n", 1, 1, 0},
      {"an expansion of one GB 2312 character keeps the entry", "阿布·達比 阿布·达比 [A1 bu4 · Da2 bi3] /Abu Dhabi/\n",
       "阿布・达比 [A1 bu4 ・ Da2 bi3] /Abu Dhabi/\r\n", 1, 0, 0},
      {"glosses convert character by character", "一 一 [yi1] /one; 梂 tree/▓ block/\n",
       "一 [yi1] /one; {qiu2} tree/〓 block/\r\n", 1, 0, 0},
      {"control characters inside a line become spaces", std::string("一 一 [yi1] /a\rb/c\td/e\0f/\r\n", 30),
       "一 [yi1] /a b/c d/e f/\r\n", 1, 0, 0},
      {"a cross-reference whose forms convert alike is written once",
       "電腦 电脑 [dian4 nao3] /computer/CL:臺|台[tai2]/\n臺 台 [tai2] /platform/\n",
       "电脑 [dian4 nao3] /computer/CL:台[tai2]/\r\n台 [tai2] /platform/\r\n", 2, 0, 0},
      {"a cross-reference whose forms differ keeps both", "乾杯 干杯 [gan1 bei1] /cheers/see 乾|干[gan1]/\n",
       "乾杯 干杯 [gan1 bei1] /cheers/see 乾|干[gan1]/\r\n", 1, 0, 0},
      {"a side of a cross-reference that GB 2312 cannot write is left out", "一 一 [yi1] /see 梂|乙[yi3]/\n",
       "一 [yi1] /see 乙[yi3]/\r\n", 1, 0, 0},
      {"a bar between plain words is no cross-reference", "乙 乙 [yi3] /and|or/\n", "乙 [yi3] /and|or/\r\n", 1, 0, 0},
      {"entries that become the same headword and pinyin share a line, each one's glosses in turn",
       "颱風 台风 [tai2 feng1] /typhoon/\n臺風 台风 [tai2 feng1] /stage presence/\n",
       "台风 [tai2 feng1] /typhoon/stage presence/\r\n", 2, 0, 1},
      {"every reading of a headword goes on its one line, a name's reading last",
       "王 王 [Wang2] /surname Wang/\n王 王 [wang2] /king/\n王 王 [wang4] /to rule/\n",
       "王 [wang2] /king/ [wang4] /to rule/ [Wang2] /surname Wang/\r\n", 3, 0, 2},
      {"identical entries give one line", "你好 你好 [ni3 hao3] /hello/\n你好 你好 [ni3 hao3] /hello/\n",
       "你好 [ni3 hao3] /hello/\r\n", 2, 0, 1},
      {"comments, empty and malformed lines give nothing", "# header\n\nnot an entry\n一 一 [yi1]\n", "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    // A fresh build for each row keeps entries from merging with those of another row; several
    // rows use the headword 一.
    FixtureBuild build(c.cedict, "", Readings, Symbols);
    DictionaryBuild dictionary = build.Dictionary();
    // The expectation is converted to GB 2312 rather than the output to UTF-8, so the exact bytes
    // written are what is compared.
    EXPECT_EQ(dictionary.text, Euc(c.expected)) << c.name;
    EXPECT_EQ(dictionary.kept, c.kept) << c.name;
    EXPECT_EQ(dictionary.leftOut, c.leftOut) << c.name;
    EXPECT_EQ(dictionary.merged, c.merged) << c.name;
  }
}

TEST(BuildDictionary, ConvertsHeadwordsWithTheTablesOwnEntries) {
  // 臺 goes to 台 through the table entry of its Big5 code, so converted clipboard text meets the headword.
  FixtureBuild build("臺 台 [tai2] /platform/\n", "", "", "");
  // The number is 1-based, with 157 trail bytes to a lead byte and 0xA1 0x40 as number 1. 0xBB is
  // 26 leads after 0xA1 and 0x4F is 15 trails after 0x40, so 臺 is 26 * 157 + 15 + 1 = 4098.
  int number = Big5NumberOfCode(0xBB4F);
  // The entry list is indexed by the 1-based number itself, while the packed table below starts
  // with number 1 at byte 0, hence the number - 1 there. For 4098 the pair starts at byte 8194.
  EXPECT_EQ(build.tables.entry[number].text, Euc("台"));
  EXPECT_EQ(build.tables.big5Table.substr(2 * (number - 1), 2), Euc("台"));
  DictionaryBuild dictionary = build.Dictionary();
  // The headword's two bytes must equal the pair in the table. If the dictionary converted 臺 by
  // another route, a lookup with converted text would miss the line.
  EXPECT_EQ(dictionary.text.substr(0, 2), Euc("台"));
}

// The # line is not counted as read. Of the other four, only the first is well formed: the second
// lacks the square brackets, the third has one form instead of two, and the fourth has no gloss
// between its slashes. The CR before the first entry's line end must not reach its gloss.
TEST(ParseCedict, CountsReadAndMalformedLines) {
  CedictText cedict = ParseCedict("# c\n中 中 [zhong1] /middle/\r\n中 中 zhong1 /middle/\n中 [zhong1] /x/\n中 中 [zhong1] //\n");
  EXPECT_EQ(cedict.read, 4);
  EXPECT_EQ(cedict.malformed, 3);
  ASSERT_EQ(cedict.entries.size(), 1u);
  EXPECT_EQ(cedict.entries[0].pinyin, "zhong1");
  EXPECT_EQ(cedict.entries[0].glosses, std::vector<std::string>{"middle"});
}

// A syllable without a mark gets 5, the neutral tone, and ü is written u: before the digit, so lǚ
// gives lu:3 and lü gives lu:5. Capitals become small letters. Text that is no marked syllable,
// such as x1, gives the empty string instead of an error.
TEST(ToneNumberPinyin, WritesTheToneAsADigit) {
  struct Case {
    const char* marked;
    const char* plain;
  } cases[] = {
      {"qiū", "qiu1"}, {"qiú", "qiu2"}, {"Zhǒng", "zhong3"}, {"hù", "hu4"}, {"lǚ", "lu:3"}, {"lü", "lu:5"},
      {"ma", "ma5"},   {"ḿ", "m2"},     {"ê̄", "e1"},        {"ǹg", "ng4"}, {"x1", ""},      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToneNumberPinyin(c.marked), c.plain) << c.marked;
}

// The result is keyed by the character and holds the replacement already in GB 2312 bytes. One bad
// line makes the whole parse throw, so a faulty source stops the build rather than losing a row
// quietly.
TEST(ParseExpansions, RefusesReplacementsTheTablesCannotHold) {
  EXPECT_EQ(ParseExpansions("# c\nU+338F\t㎏\tkg\nU+5159\t兙\t十克\n").at(U'兙'), Euc("十克"));
  const char* refused[] = {
      "U+338F\t㎏\n",                  // no replacement field
      "U+338F\t㎎\tkg\n",              // character and code disagree
      "U+338F\t㎏\t[kg]\n",            // square brackets
      "U+338F\t㎏\tk\u00F6\n",         // a character GB 2312 lacks
      "U+338F\t㎏\tkg\nU+338F\t㎏\tKG\n",  // listed twice
  };
  for (const char* text : refused) EXPECT_THROW(ParseExpansions(text), SourceError) << text;
  // 256 bytes is one more than the 255-byte string that the clipboard capture test stores as a
  // supplement and expands.
  EXPECT_THROW(ParseExpansions("U+338F\t㎏\t" + std::string(256, 'k') + "\n"), SourceError);
}

// Each row pits one ordering rule against a source order or a weaker rule that would give another
// result. For 得 the counts 5096, 1496 and 637 give de5, de2, dei3, although the source lists de5
// last and kMandarin names dé. For 说 no counts exist, so shuo1 wins through 说话 and 小说, although
// kMandarin says shuì.
TEST(BuildDictionary, PutsTheCommonReadingAndTheRealSensesFirst) {
  struct Order {
    const char* name;
    std::string cedict;
    std::string readings;     // Unihan_Readings lines
    // A smaller kFrequency ranks first: 臺 with 2 comes before 颱 with 5, so the platform sense
    // leads although the typhoon entry stands first in the source.
    std::string frequencies;  // Unihan_DictionaryLikeData lines
    std::string symbols;
    std::string standIns;
    std::string expected;  // UTF-8 lines
  } cases[] = {
      {"kHanyuPinlu counts first, a neutral tone included",
       "得 得 [de2] /to obtain/\n得 得 [dei3] /to have to/\n得 得 [de5] /structural particle/\n",
       "U+5F97\tkHanyuPinlu\tde(5096) dé(1496) děi(637)\nU+5F97\tkMandarin\tdé\n", "", "", "",
       "得 [de5] /structural particle/ [de2] /to obtain/ [dei3] /to have to/\r\n"},
      {"the counts of the character the headword became", "發 发 [fa1] /to send out/\n髮 发 [fa4] /hair/\n",
       "U+767C\tkHanyuPinlu\tfā(1000)\nU+53D1\tkHanyuPinlu\tfà(10) fā(5)\n", "", "", "",
       "发 [fa4] /hair/ [fa1] /to send out/\r\n"},
      {"without counts, the reading more words use",
       "說 说 [shui4] /to persuade/\n說 说 [shuo1] /to speak/\n說話 说话 [shuo1 hua4] /to talk/\n"
       "小說 小说 [xiao3 shuo1] /novel/\n",
       "U+8BF4\tkMandarin\tshuì\n", "", "", "",
       "说 [shuo1] /to speak/ [shui4] /to persuade/\r\n说话 [shuo1 hua4] /to talk/\r\n小说 [xiao3 shuo1] /novel/\r\n"},
      {"then kMandarin's first reading", "要 要 [yao1] /to demand/\n要 要 [yao4] /to want/\n",
       "U+8981\tkMandarin\tyào yāo\n", "", "", "", "要 [yao4] /to want/ [yao1] /to demand/\r\n"},
      {"a name's reading after every other one", "過 过 [Guo1] /surname Guo/\n過 过 [guo4] /to cross/\n",
       "U+8FC7\tkMandarin\tguō\n", "", "", "", "过 [guo4] /to cross/ [Guo1] /surname Guo/\r\n"},
      {"the simplified form once, after the headword", "乾 乾 [qian2] /heaven/\n乾 干 [gan1] /dry/\n",
       "U+4E7E\tkHanyuPinlu\tgān(100) qián(10)\n", "", "", "", "乾 干 [gan1] /dry/ [qian2] /heaven/\r\n"},
      {"a longer headword: readings with a real sense before those with pointers only",
       "了得 了得 [liao3 de2] /see 了不得[liao3 bu5 de2]/\n了得 了得 [liao3 de5] /remarkable/\n", "", "", "", "",
       "了得 [liao3 de5] /remarkable/ [liao3 de2] /see 了不得[liao3 bu5 de2]/\r\n"},
      {"a symbol's entry and its pointer sense after the character's own",
       "〨 〨 [ba1] /numeral 8 in the Suzhou numeral system/\n八 八 [ba1] /eight/\n", "", "", "U+3028\t〨\t八\n", "",
       "八 [ba1] /eight/numeral 8 in the Suzhou numeral system/\r\n"},
      {"an entry reached through a stand-in after the one written as itself",
       "痠 痠 [suan1] /variant of 酸[suan1]/to ache/\n酸 酸 [suan1] /sour/\n", "", "", "",
       "U+75E0\t痠\t酸\tvariant of 酸\n", "酸 [suan1] /sour/to ache/\r\n"},
      {"the most frequent traditional form first", "颱 台 [tai2] /typhoon/\n臺 台 [tai2] /platform/\n", "",
       "U+98B1\tkFrequency\t5\nU+81FA\tkFrequency\t2\n", "", "", "台 [tai2] /platform/typhoon/\r\n"},
      {"pointers to the line itself are dropped, to another of its readings kept",
       "和 和 [he2] /and/old variant of 和/\n和 和 [huo4] /variant of 和[he2]/to mix/\n"
       "臺灣 台湾 [Tai2 wan1] /Taiwan/\n台灣 台湾 [Tai2 wan1] /variant of 臺灣|台灣[Tai2 wan1]/\n",
       "", "", "", "", "和 [he2] /and/ [huo4] /to mix/variant of 和[he2]/\r\n台湾 [Tai2 wan1] /Taiwan/\r\n"},
  };
  for (const Order& c : cases) {
    // The arguments are not in the order of the struct's fields: symbols come before frequencies
    // here. All are strings, so swapping two would still compile and would only show up as wrong
    // orderings.
    FixtureBuild build(c.cedict, "", c.readings, c.symbols, c.frequencies, c.standIns);
    // The output is turned back into UTF-8 here, the reverse of the comparison in
    // WritesOneGb2312LinePerHeadword.
    EXPECT_EQ(EucToUtf8(build.Dictionary().text), c.expected) << c.name;
  }
}

// Six entries give three lines. 得 and 王 have two readings each, which makes multiReading 2, while
// 台湾 has one reading and so needs no ordering rule.
TEST(BuildDictionary, CountsWhatSetTheFirstReadingAndWhatWasDropped) {
  FixtureBuild build(
      "得 得 [de2] /to obtain/\n得 得 [de5] /particle/\n王 王 [Wang2] /surname Wang/\n王 王 [wang2] /king/\n"
      "臺灣 台湾 [Tai2 wan1] /Taiwan/\n台灣 台湾 [Tai2 wan1] /variant of 臺灣|台灣[Tai2 wan1]/Taiwan/\n",
      "", "U+5F97\tkHanyuPinlu\tde(5096) dé(1496)\n", "");
  DictionaryBuild dictionary = build.Dictionary();
  EXPECT_EQ(dictionary.lines, 3);
  EXPECT_EQ(dictionary.multiReading, 2);
  // The counts de(5096) and dé(1496) settle the first reading of 得, so it is tallied under Pinlu.
  EXPECT_EQ(dictionary.orderRule[int(OrderRule::Pinlu)], 1);
  // 王 has no counts in this fixture; its capitalised reading Wang2 yields to wang2, which is
  // tallied under Name.
  EXPECT_EQ(dictionary.orderRule[int(OrderRule::Name)], 1);
  // The second 台湾 entry loses its variant sense, which points at the line it stands on, and then
  // its Taiwan sense, which the first entry already gave. Each drop has its own counter.
  EXPECT_EQ(dictionary.selfPointers, 1);
  EXPECT_EQ(dictionary.repeats, 1);
}

// Checks which senses survive when a line would be too long, and in what order. Room is given out
// by priority, but the survivors are printed grouped by reading, so a sense may be admitted late
// and still stand before one admitted earlier.
TEST(BuildDictionary, FitsEveryLineInWhatThePanesShow) {
  auto times = [](const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
  };
  auto repeat = [&](const std::string& words, int count) {
    std::string out = times(words, count);
    return out.substr(0, out.size() - 1);  // without the last space
  };
  // The tag tells the senses apart, and with no space inside, a filler offers no word boundary to
  // cut at: it is shown whole or not at all. The length is that of the whole filler, tag included.
  auto filler = [](char tag, int bytes) { return std::string(1, tag) + std::string(bytes - 1, 'x'); };
  const std::string a1 = filler('a', 40), a2 = filler('b', 40), a3 = filler('c', 40), a4 = filler('d', 40);
  // These are 6 * 10 - 1 = 59 and 8 * 10 - 1 = 79 bytes. In the first row the line is 129 bytes
  // long after o1, so all of o2 with its slash would reach 209. Six repeats with ... and the slash
  // end at 192; one more word, " plain", would make 198, one past the limit.
  const std::string o1 = repeat("plain one ", 6), o2 = repeat("plain two ", 8);
  // Lengths are in GB 2312 bytes, two to a Chinese character, so "一 [yi1] /" takes 10. In the row
  // of one unbroken sense, 91 characters make 10 + 182 + 3 + 1 = 196 with ... and the slash; a
  // 92nd would make 198. In the row with the 165-byte filler, the line is 188 bytes long before
  // the marked sense, and "(old).../" adds 9 to reach exactly 197.
  struct Fit {
    const char* name;
    std::string cedict;
    std::string expected;
  } cases[] = {
      {"the first sense stays first, grammatical senses next, marked last; a cut sense ends in ...",
       "一 一 [yi1] /to be first/(literary) ancient sense/" + o1 + "/classifier for flat things/(after a verb) done/" +
           o2 + "/\n",
       "一 [yi1] /to be first/classifier for flat things/(after a verb) done/" + o1 + "/" + repeat("plain two ", 6) +
           ".../\r\n"},
      {"(bound form) and (Tw) are not marked: they keep their place; a marked sense goes first",
       "一 一 [yi1] /to be first/(Tw) a use/(bound form) root/(old) gone/" + o2 + "/" + o1 + "/\n",
       "一 [yi1] /to be first/(Tw) a use/(bound form) root/" + o2 + "/" + o1 + "/\r\n"},
      {"the first reading's first three senses come before a later reading's",
       "一 一 [yi1] /" + filler('a', 60) + "/" + filler('b', 60) + "/" + filler('c', 60) + "/a four/\n一 一 [yi2] /b one/\n",
       "一 [yi1] /" + filler('a', 60) + "/" + filler('b', 60) + "/" + filler('c', 60) + "/\r\n"},
      {"then one sense of each later reading, the first reading's others, the later readings' others",
       "一 一 [yi1] /" + a1 + "/" + a2 + "/" + a3 + "/" + a4 + "/" + filler('e', 30) + "/\n一 一 [yi2] /b one/b two/\n",
       "一 [yi1] /" + a1 + "/" + a2 + "/" + a3 + "/" + a4 + "/ [yi2] /b one/b two/\r\n"},
      {"a reading made only of pointers goes before any sense of the first reading, and a pointer is never cut",
       "一 一 [yi1] /" + a1 + "/" + a2 + "/" + a3 + "/" + a4 + "/" + filler('e', 20) +
           "/\n一 一 [yi3] /variant of 乙[yi3]/see 乙[yi3]/\n",
       "一 [yi1] /" + a1 + "/" + a2 + "/" + a3 + "/" + a4 + "/" + filler('e', 20) + "/\r\n"},
      // "一 [yi1] /to be first/(old) gone/" is 33 bytes of the 197 a line holds, its slash after the filler one more.
      {"a line of 197 bytes stays as it is",
       "一 一 [yi1] /to be first/(old) gone/" + filler('f', 163) + "/\n",
       "一 [yi1] /to be first/(old) gone/" + filler('f', 163) + "/\r\n"},
      {"a sense that would end one byte past the line is cut",
       "一 一 [yi1] /to be first/(old) gone/" + filler('f', 164) + "/\n",
       "一 [yi1] /to be first/" + filler('f', 164) + "/(old).../\r\n"},
      {"a cut that ends a word at the last byte it may keep",
       "一 一 [yi1] /to be first/(old) gone/" + filler('f', 165) + "/\n",
       "一 [yi1] /to be first/" + filler('f', 165) + "/(old).../\r\n"},
      {"a first sense without a space is cut between whole characters",
       "一 一 [yi1] /" + times("乙", 100) + "/\n",
       "一 [yi1] /" + times("乙", 91) + ".../\r\n"},
  };
  for (const Fit& c : cases) {
    // The kMandarin reading makes yi1 the first reading of 一 in each row, so the rows with yi2 or
    // yi3 test the sharing of room and not the order of readings.
    FixtureBuild build(c.cedict, "", "U+4E00\tkMandarin\tyī\n", "");
    std::string text = build.Dictionary().text;
    // The limit covers the line without its end; the 2 is for CR LF. Each row yields a single
    // line, so the size of the whole text can be checked.
    EXPECT_LE(text.size(), LineBytesMax + 2) << c.name;
    EXPECT_EQ(EucToUtf8(text), c.expected) << c.name;
  }

  // One sense longer than a line: cut after a whole word, the cut marked.
  FixtureBuild longSense("一 一 [yi1] /" + repeat("word ", 60) + " end/\n", "", "", "");
  DictionaryBuild dictionary = longSense.Dictionary();
  EXPECT_LE(dictionary.text.size(), LineBytesMax + 2);
  EXPECT_TRUE(dictionary.text.ends_with(" word.../\r\n")) << dictionary.text;
  // Lines and senses are counted apart: one line was shortened, and one sense in it was cut.
  EXPECT_EQ(dictionary.shortened, 1);
  EXPECT_EQ(dictionary.sensesCut, 1);
}

// The target is the byte offset in the UTF-8 gloss where the character pointed to begins: "variant
// of " is 11 bytes, "(old) variant of " 17. A surname or numeral sense counts as a pointer without
// having a target. The wording alone is not enough: "regional variant of English" names no Chinese
// character, and "to see 山[shan1]" does not begin with the pointing words.
TEST(IsPointerSense, KnowsTheSensesThatOnlyPointElsewhere) {
  struct Case {
    const char* gloss;
    bool pointer;
    size_t target;
  } cases[] = {
      {"variant of 酸[suan1]", true, 11},
      {"old variant of 和", true, 15},
      {"(old) variant of 於|于[yu2]", true, 17},
      {"erhua variant of 玩[wan2]", true, 17},
      {"used in 上聲|上声[shang3 sheng1]", true, 8},
      {"see 開金|开金[kai1 jin1]", true, 4},
      {"see also 族[zu2]", true, 9},
      {"also written 裏|里[li3]", true, 13},
      {"surname Guo", true, std::string::npos},
      {"numeral 8 in the Suzhou numeral system", true, std::string::npos},
      {"see you tomorrow", false, std::string::npos},
      {"regional variant of English", false, std::string::npos},
      {"surname and given name; full name", false, std::string::npos},
      {"to see 山[shan1]", false, std::string::npos},
  };
  for (const Case& c : cases) {
    // Starts at 0, not npos, so the rows that expect npos prove that the function writes the
    // target even when it returns false.
    size_t target = 0;
    EXPECT_EQ(IsPointerSense(c.gloss, &target), c.pointer) << c.gloss;
    EXPECT_EQ(target, c.target) << c.gloss;
  }
}

TEST(ParseStandIns, RefusesWhatIsNoJustifiedGb2312Character) {
  EXPECT_EQ(ParseStandIns("# c\nU+7DB5\t綵\t彩\tCC-CEDICT: variant of 彩\n").at(U'綵'), Euc("彩"));
  const char* refused[] = {
      "U+7DB5\t綵\t彩\n",              // no reason
      "U+7DB5\t綵\t彩\t \n",           // a blank reason
      "U+7DB5\t綵\t彩色\treason\n",     // two characters
      "U+7DB5\t綵\tc\treason\n",        // not a GB 2312 character
      "U+5F69\t彩\t采\treason\n",       // GB 2312 has the character itself
      "U+7DB5\t綵\t䌽\treason\n",       // a stand-in GB 2312 lacks
  };
  for (const char* text : refused) EXPECT_THROW(ParseStandIns(text), SourceError) << text;
}

// A headword is looked up from converted Big5 text, so an entry whose own form Big5 lacks adds
// nothing if another entry supplies the line. It stays when it is the only source of meaning: in
// the third row the entry of 以 has nothing but a pointer to itself, and dropping 㕥 would leave no
// sense to show.
TEST(BuildDictionary, LeavesOutEntriesThatNoBig5TextHolds) {
  struct Case {
    const char* name;
    const char* cedict;
    const char* expected;
    int unreachable;
    int only;
  } cases[] = {
      {"a character Big5 lacks, where a Big5 entry gives the headword",
       "㕥 以 [shen1] /old variant of 呻/\n以 以 [yi3] /to use/\n", "以 [yi3] /to use/\r\n", 1, 0},
      {"the only entry of a headword that Big5 text reaches stays", "㕥 以 [shen1] /old variant of 呻/\n",
       "以 [shen1] /old variant of 呻/\r\n", 0, 1},
      {"and so does one whose Big5 entry only points to itself",
       "㕥 以 [shen1] /to groan/\n以 以 [yi3] /variant of 以[yi3]/\n", "以 [shen1] /to groan/\r\n", 0, 1},
      {"a headword that no Big5 text reaches", "腈 腈 [jing1] /nitrile/\n", "", 1, 0},
  };
  for (const Case& c : cases) {
    FixtureBuild build(c.cedict, "", "", "");
    DictionaryBuild dictionary = build.Dictionary();
    EXPECT_EQ(EucToUtf8(dictionary.text), c.expected) << c.name;
    // An entry that is dropped counts as unreachable, one kept for lack of a better as an only
    // entry; in each row exactly one of the two counters is 1.
    EXPECT_EQ(dictionary.unreachable, c.unreachable) << c.name;
    EXPECT_EQ(dictionary.onlyEntries, c.only) << c.name;
  }
}
