// SPDX-License-Identifier: MIT
// The dictionary text: exact lines, left-out entries, glosses, cross-references and merged entries.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "codepages/codepage.h"

using namespace datagen;
using namespace pinned;

namespace {

// GB 2312 has no 梂, so this row decides how it is written inside a gloss: as {qiu2}. ▓ has no row
// here and comes out as 〓. In a headword the reading does not help, and the entry is left out.
const char Readings[] = "U+6882\tkMandarin\tqiú\n";
// Columns are code, character and replacement. The replacement is one GB 2312 character, so 阿布·達比
// may keep its place as a headword; a braced reading such as {qiu2} would cost the entry its
// place.
const char Symbols[] = "U+00B7\t·\t・\n";

// The three counts are of source entries, not of output lines. In these cases kept minus merged
// gives the number of lines: three readings of 王 are 3 kept and 2 merged, which leaves one line.
struct Case {
  const char* name;
  std::string cedict;    // UTF-8 source lines
  std::string expected;  // UTF-8; compared after conversion to GB 2312
  int kept;
  // Counts entries whose headword cannot be written in GB 2312. Malformed source lines are not
  // among them: the last case has four lines that yield nothing and still expects 0.
  int leftOut;
  // Goes up when an entry joins a line that already exists, whether it brings a new gloss, a new
  // reading or nothing new at all.
  int merged;
};

}  // namespace

// Pins the shape of a line: headword, the simplified form if it converts differently, then for
// each reading its pinyin in brackets and its glosses between slashes, ended by CR LF even where
// the source has a bare LF.
TEST(BuildDictionary, WritesOneGb2312LinePerHeadword) {
  // The control-character case builds its string with an explicit length because it holds a NUL;
  // made from the bare literal, the text would end at that NUL and the rest of the line would
  // never be tested.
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
    FixtureBuild build(c.cedict, "", Readings, Symbols);
    DictionaryBuild dictionary = build.Dictionary();
    // The expected text is converted rather than the result decoded, so the comparison is made on
    // the GB 2312 bytes that the dictionary really holds.
    EXPECT_EQ(dictionary.text, Euc(c.expected)) << c.name;
    EXPECT_EQ(dictionary.kept, c.kept) << c.name;
    EXPECT_EQ(dictionary.leftOut, c.leftOut) << c.name;
    EXPECT_EQ(dictionary.merged, c.merged) << c.name;
  }
}

TEST(BuildDictionary, ConvertsHeadwordsWithTheTablesOwnEntries) {
  // 臺 goes to 台 through the table entry of its Big5 code, so converted clipboard text meets the headword.
  FixtureBuild build("臺 台 [tai2] /platform/\n", "", "", "");
  // Entries are numbered from 1 with 157 codes to a lead byte, as in the capture tests, where
  // 0xA440 is 472. So 0xBB4F is 26 * 157 + 16 = 4098.
  int number = Big5NumberOfCode(0xBB4F);
  EXPECT_EQ(build.tables.entry[number].text, Euc("台"));
  // Two bytes per entry and numbers from 1 give the offset 2 * (number - 1), here 8194. The same
  // rule places entries in the image the capture tests write, so builder and reader must change
  // together.
  EXPECT_EQ(build.tables.big5Table.substr(2 * (number - 1), 2), Euc("台"));
  DictionaryBuild dictionary = build.Dictionary();
  // The line must begin with the very bytes found in the table. If headwords were converted by
  // another route, a converted 臺 could differ from its headword and a lookup would miss it.
  EXPECT_EQ(dictionary.text.substr(0, 2), Euc("台"));
}

// The five lines are a comment, a good entry, one without brackets, one with a single headword
// form, and one whose gloss list is empty.
TEST(ParseCedict, CountsReadAndMalformedLines) {
  CedictText cedict = ParseCedict("# c\n中 中 [zhong1] /middle/\r\n中 中 zhong1 /middle/\n中 [zhong1] /x/\n中 中 [zhong1] //\n");
  // The comment line is not counted as read, so 4 read lines split into 1 entry and 3 malformed
  // ones.
  EXPECT_EQ(cedict.read, 4);
  EXPECT_EQ(cedict.malformed, 3);
  ASSERT_EQ(cedict.entries.size(), 1u);
  EXPECT_EQ(cedict.entries[0].pinyin, "zhong1");
  // The good line ends in CR LF, so this also shows that the carriage return does not end up as
  // part of a gloss or as one more gloss.
  EXPECT_EQ(cedict.entries[0].glosses, std::vector<std::string>{"middle"});
}

// The result is in lower case, writes ü as u: and gives an unmarked syllable the digit 5. Input
// that is no marked syllable, such as x1 with its digit already there, gives an empty string
// instead of an error, so callers have to check for that.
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

TEST(ParseExpansions, RefusesReplacementsTheTablesCannotHold) {
  // The map is keyed by the character and holds the replacement already in GB 2312 bytes, hence
  // the comparison with Euc. at() throws when the key is missing, so a row that was dropped fails
  // the test here.
  EXPECT_EQ(ParseExpansions("# c\nU+338F\t㎏\tkg\nU+5159\t兙\t十克\n").at(U'兙'), Euc("十克"));
  // Both the code and the character are in each row so that one checks the other: ㎎ is U+338E and
  // must not pass under U+338F. A second row for a character is refused too, instead of the later
  // one quietly winning.
  const char* refused[] = {
      "U+338F\t㎏\n",                  // no replacement field
      "U+338F\t㎎\tkg\n",              // character and code disagree
      "U+338F\t㎏\t[kg]\n",            // square brackets
      "U+338F\t㎏\tk\u00F6\n",         // a character GB 2312 lacks
      "U+338F\t㎏\tkg\nU+338F\t㎏\tKG\n",  // listed twice
  };
  for (const char* text : refused) EXPECT_THROW(ParseExpansions(text), SourceError) << text;
  // One byte past 255, the length of the longest replacement that the capture tests expand.
  EXPECT_THROW(ParseExpansions("U+338F\t㎏\t" + std::string(256, 'k') + "\n"), SourceError);
}

// The cases climb down the ordering rules, and several hold data that would give another order if
// a lower rule ran first. For 得, kMandarin says dé, but the neutral de has 5096 uses against 1496
// for dé and so leads. For 说, kMandarin says shuì, yet two words use shuo1 and none uses shui4.
TEST(BuildDictionary, PutsTheCommonReadingAndTheRealSensesFirst) {
  struct Order {
    const char* name;
    std::string cedict;
    std::string readings;     // Unihan_Readings lines
    // A lower kFrequency means a more frequent character. 臺 with 2 puts platform before typhoon
    // from 颱 with 5, although the source lists 颱 first.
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
    FixtureBuild build(c.cedict, "", c.readings, c.symbols, c.frequencies, c.standIns);
    // Decoded to UTF-8 so that a failure prints readable text; the order of readings and senses is
    // what matters here, not the encoding.
    EXPECT_EQ(EucToUtf8(build.Dictionary().text), c.expected) << c.name;
  }
}

// Six entries make three lines: 得 with two readings, 王 with two, and 台湾, where both traditional
// spellings convert to one headword and share one reading.
TEST(BuildDictionary, CountsWhatSetTheFirstReadingAndWhatWasDropped) {
  FixtureBuild build(
      "得 得 [de2] /to obtain/\n得 得 [de5] /particle/\n王 王 [Wang2] /surname Wang/\n王 王 [wang2] /king/\n"
      "臺灣 台湾 [Tai2 wan1] /Taiwan/\n台灣 台湾 [Tai2 wan1] /variant of 臺灣|台灣[Tai2 wan1]/Taiwan/\n",
      "", "U+5F97\tkHanyuPinlu\tde(5096) dé(1496)\n", "");
  DictionaryBuild dictionary = build.Dictionary();
  EXPECT_EQ(dictionary.lines, 3);
  // 得 and 王. A line with a single reading has nothing to order, so 台湾 is in neither this count nor
  // the rule counts below.
  EXPECT_EQ(dictionary.multiReading, 2);
  // 得 has counts in kHanyuPinlu, which decide its first reading. The enum is scoped, so it needs
  // the cast to index the array.
  EXPECT_EQ(dictionary.orderRule[int(OrderRule::Pinlu)], 1);
  // 王 has no counts; the capital in Wang2 marks a name, and that alone sends the surname behind
  // king, although the source lists it first.
  EXPECT_EQ(dictionary.orderRule[int(OrderRule::Name)], 1);
  // The variant sense of 台灣 names 臺灣|台灣[Tai2 wan1], which after conversion is the line it stands
  // on.
  EXPECT_EQ(dictionary.selfPointers, 1);
  // The second Taiwan gloss, which the shared line already has.
  EXPECT_EQ(dictionary.repeats, 1);
}

// Lengths are counted in GB 2312 bytes without the CR LF, so a Chinese character takes 2, and "一
// [yi1] /" takes 10. Most cases are sized to land on or just beside the limit of 197, so rewording
// a gloss changes what fits.
TEST(BuildDictionary, FitsEveryLineInWhatThePanesShow) {
  auto times = [](const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
  };
  // The words passed in must end in a space, since the last byte is cut off whatever it is.
  auto repeat = [&](const std::string& words, int count) {
    std::string out = times(words, count);
    return out.substr(0, out.size() - 1);  // without the last space
  };
  // Makes a sense of an exact length with no space in it. It counts as one word and so cannot be
  // shortened, only kept or dropped whole; the tag tells the senses apart and keeps them from
  // being dropped as repeats.
  auto filler = [](char tag, int bytes) { return std::string(1, tag) + std::string(bytes - 1, 'x'); };
  // 41 bytes each with the slash. In the case with b one and b two, the first three reach 133, the
  // second reading with b one 147, the fourth 188, the 30-byte filler no longer fits, and b two
  // ends the line at 194.
  const std::string a1 = filler('a', 40), a2 = filler('b', 40), a3 = filler('c', 40), a4 = filler('d', 40);
  // 59 and 79 bytes. In the first case the line stands at 129 before o2, which would take it to
  // 209 even without the literary sense. Six pairs of words with the dots and slash end at 192;
  // one word more would end at 198.
  const std::string o1 = repeat("plain one ", 6), o2 = repeat("plain two ", 8);
  // The cut marker and the closing slash take 4 bytes of the line. For the run of 乙 that gives 10
  // + 2 * 91 + 4 = 196, while a 92nd character would make 198.
  struct Fit {
    const char* name;
    std::string cedict;
    std::string expected;
  } cases[] = {
      {"a marked sense goes first, free ones keep their places; a long one is cut last, ending in ...",
       "一 一 [yi1] /to be first/(literary) ancient sense/" + o1 + "/classifier for flat things/(after a verb) done/" +
           o2 + "/\n",
       "一 [yi1] /to be first/" + o1 + "/classifier for flat things/(after a verb) done/" + repeat("plain two ", 6) +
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
      // "一 [yi1] /to be first/" is 22 bytes: a sense of 175 bytes and its slash end one byte past the line.
      {"a sense that would end one byte past the line is cut after a word",
       "一 一 [yi1] /to be first/" + repeat("word ", 35) + "s/\n",
       "一 [yi1] /to be first/" + repeat("word ", 34) + ".../\r\n"},
      {"a cut that ends a word at the last byte it may keep",
       "一 一 [yi1] /to be first/a " + filler('b', 169) + " cde/\n",
       "一 [yi1] /to be first/a " + filler('b', 169) + ".../\r\n"},
      {"a cut keeps two words at least",
       "一 一 [yi1] /to be first/a " + filler('b', 170) + " cd/\n",
       "一 [yi1] /to be first/\r\n"},
      {"a first sense without a space is cut between whole characters",
       "一 一 [yi1] /" + times("乙", 100) + "/\n",
       "一 [yi1] /" + times("乙", 91) + ".../\r\n"},
  };
  for (const Fit& c : cases) {
    // With yī as the kMandarin reading, yi1 is the first reading of the line, which the cases with
    // a second reading depend on.
    FixtureBuild build(c.cedict, "", "U+4E00\tkMandarin\tyī\n", "");
    std::string text = build.Dictionary().text;
    // Each case builds a single line, so the whole text can be measured at once; the 2 is its CR
    // LF.
    EXPECT_LE(text.size(), LineBytesMax + 2) << c.name;
    EXPECT_EQ(EucToUtf8(text), c.expected) << c.name;
  }

  // One sense longer than a line: cut after a whole word, the cut marked.
  FixtureBuild longSense("一 一 [yi1] /" + repeat("word ", 60) + " end/\n", "", "", "");
  DictionaryBuild dictionary = longSense.Dictionary();
  EXPECT_LE(dictionary.text.size(), LineBytesMax + 2);
  // The leading space in the pattern shows that the cut fell after a whole word, and the slash
  // that the list of glosses is still closed.
  EXPECT_TRUE(dictionary.text.ends_with(" word.../\r\n")) << dictionary.text;
  EXPECT_EQ(dictionary.shortened, 1);
  // Counts senses that were cut, while shortened counts lines; here one line holds one such sense.
  EXPECT_EQ(dictionary.sensesCut, 1);
}

// CC-CEDICT's own entries whose lines must be shortened, and some that fit as they are.
TEST(BuildDictionary, ShortensLinesByLeavingOutNotesBeforeFreeSenses) {
  // These counts fix the order of readings: 得 gets de5, de2, dei3, and 要 gets yao4 before yao1
  // although the source has them the other way round. Without them the expected lines would start
  // with other readings and keep other senses.
  const std::string readings =
      "U+5F97\tkHanyuPinlu\tde(5096) dé(1496) děi(637)\nU+89E3\tkHanyuPinlu\tjiě(1857)\n"
      "U+904E\tkHanyuPinlu\tguò(5174) guo(1222)\nU+8981\tkHanyuPinlu\tyào(8645) yāo(456)\n";
  // In the case of 点, the line up to "to imply/" is 178 bytes, leaving 19. "point; dot.../" takes
  // 14 and ends at 192; with "; spot" it would end at 198, so the cut falls one clause earlier.
  struct Fit {
    const char* name;
    std::string cedict;
    std::string expected;  // UTF-8 lines
  } cases[] = {
      {"點 keeps point; dot: whole senses after the cut-off one take the room, cut after a clause",
       "點 点 [dian3] /to touch briefly; to tap/to mark with a dot; to check off (on a list)/to order (food etc); to "
       "select/to mention; to bring up (a topic or person)/to hint at; to imply/to administer (eye medicine etc) in "
       "drops/to light (a fire, a lamp etc); to ignite/to nod (one's head) in agreement; to beckon by moving (one's "
       "hand) up and down/point; dot; spot; speck/dot stroke in Chinese characters/(math.) decimal point/point in "
       "time or space/(after a number) o'clock/a small amount; a bit; (after a verb or adjective) a bit more/"
       "classifier for small amounts/\n",
       "点 [dian3] /to touch briefly; to tap/to mark with a dot; to check off (on a list)/to order (food etc); to "
       "select/to mention; to bring up (a topic or person)/to hint at; to imply/point; dot.../\r\n"},
      {"來 keeps in order to: usage notes and examples go first; 得's long first sense is cut for its other readings",
       "來 来 [lai2] /to come/(used as a substitute for a more specific verb)/hither (directional complement for "
       "motion toward the speaker, as in 回來|回来[hui2 lai5])/ever since (as in 自古以來|自古以来[zi4 gu3 yi3 "
       "lai2])/for the past (amount of time)/(prefix) the coming ...; the next ... (as in 來世|来世[lai2 shi4])/"
       "(between two verbs) in order to/(after a round number) approximately/(used after 得[de2] to indicate "
       "possibility, as in 談得來|谈得来[tan2 de5 lai2], or after 不[bu4] to indicate impossibility, as in "
       "吃不來|吃不来[chi1 bu5 lai2])/\n"
       "得 得 [de2] /to obtain/to get/to gain/to catch (a disease)/proper/suitable/proud/contented/to allow/to "
       "permit/ready/finished/\n"
       "得 得 [de4] /used in 得瑟[de4 se5]/\n"
       "得 得 [de5] /structural particle: used after a verb (or adjective as main verb), linking it to following "
       "phrase indicating effect, degree, possibility etc/\n"
       "得 得 [dei3] /to have to/must/ought to/to need to/\n",
       "来 [lai2] /to come/hither/ever since/for the past (amount of time)/(prefix) the coming ...; the next .../"
       "(between two verbs) in order to/(after a round number) approximately/\r\n"
       "得 [de5] /structural particle: used after a verb (or adjective as main.../ [de2] /to obtain/to get/to gain/"
       "to catch (a disease)/proper/suitable/proud/contented/to allow/ready/ [dei3] /to have to/\r\n"},
      {"開啟 keeps to open: a long sense waits for the shorter ones, then is cut",
       "開啟 开启 [kai1 qi3] /to start; to begin; to initiate (an era, process, journey etc)/(computing) to enable (a "
       "feature)/(of a system or device) to start operating automatically; to self-initiate/to open (sth that has "
       "been sealed)/\n",
       "开启 [kai1 qi3] /to start; to begin; to initiate (an era, process, journey etc)/(computing) to enable (a "
       "feature)/(of a system or device) to start operating.../to open (sth that has been sealed)/\r\n"},
      {"解 keeps to explain: a reading made of old senses and pointers goes last",
       "解 解 [Xie4] /surname Xie/\n"
       "解 解 [jie3] /to divide/to break up/to split/to separate/to dissolve/to solve/to melt/to remove/to untie/to "
       "loosen/to open/to emancipate/to explain/to understand/to know/a solution/a dissection/\n"
       "解 解 [jie4] /to transport under guard/\n"
       "解 解 [xie4] /acrobatic display (esp. on horseback) (old)/variant of 懈[xie4] and 邂[xie4] (old)/\n",
       "解 [jie3] /to divide/to break up/to split/to separate/to dissolve/to solve/to melt/to remove/to untie/to "
       "loosen/to open/to emancipate/to explain/to understand/ [jie4] /to transport under guard/\r\n"},
      {"examples come back where room is left",
       "一致字 一致字 [yi1 zhi4 zi4] /(orthography) consistent words (e.g. \"dean\", \"bean\", and \"lean\", where "
       "\"-ean\" is pronounced the same in each case)/consistent characters (e.g. 搖|摇[yao2], 遙|遥[yao2] and "
       "謠|谣[yao2], which share a phonetic component that reliably indicates that the pronunciation of the "
       "character is yáo)/\n",
       "一致字 [yi1 zhi4 zi4] /(orthography) consistent words (e.g. \"dean\", \"bean\", and \"lean\", where \"-ean\" "
       "is pronounced the same in each case)/consistent characters/\r\n"},
      {"a long sole sense is cut after a word, not after a short first clause",
       "撥浪鼓 拨浪鼓 [bo1 lang5 gu3] /rattle drum; pellet drum - a hand drum with two pellets attached to strings on "
       "either side, mounted on a rod that is twirled to make the pellets strike the drum (used in ritual music, as a "
       "children's toy or as a street vendor's noisemaker)/\n",
       "拨浪鼓 [bo1 lang5 gu3] /rattle drum; pellet drum - a hand drum with two pellets attached to strings on either "
       "side, mounted on a rod that is twirled to make the pellets strike the drum (used in.../\r\n"},
      {"lines that fit keep their notes, examples and order byte for byte",
       "過 过 [Guo1] /surname Guo/\n過 过 [guo4] /to cross/to go over/to pass (time)/to celebrate (a holiday)/to "
       "live/to get along/excessively/too-/\n過 过 [guo5] /(experienced action marker)/\n"
       "要 要 [yao1] /(bound form) to demand; to coerce/\n要 要 [yao4] /to want; to need; to ask for/will; shall; "
       "about to/need to; should/if (same as 要是[yao4 shi5])/(bound form) important/\n"
       "電腦 电脑 [dian4 nao3] /computer/CL:臺|台[tai2]/\n"
       "裔 裔 [yi4] /(bound form) descendants/(bound form) of ... ancestry (as in 華裔|华裔[Hua2 yi4] \"of Chinese "
       "descent\")/(literary) distant lands/(literary) fringe; periphery/\n",
       "过 [guo4] /to cross/to go over/to pass (time)/to celebrate (a holiday)/to live/to get along/excessively/too-/ "
       "[guo5] /(experienced action marker)/ [Guo1] /surname Guo/\r\n"
       "要 [yao4] /to want; to need; to ask for/will; shall; about to/need to; should/if (same as 要是[yao4 shi5])/"
       "(bound form) important/ [yao1] /(bound form) to demand; to coerce/\r\n"
       "电脑 [dian4 nao3] /computer/CL:台[tai2]/\r\n"
       "裔 [yi4] /(bound form) descendants/(bound form) of ... ancestry (as in 华裔[Hua2 yi4] \"of Chinese descent\")/"
       "(literary) distant lands/(literary) fringe; periphery/\r\n"},
  };
  for (const Fit& c : cases) {
    FixtureBuild build(c.cedict, "", readings, "");
    std::string text = build.Dictionary().text;
    EXPECT_EQ(EucToUtf8(text), c.expected) << c.name;
    // A case may give several lines, so each is measured by itself. end is where the CR stands,
    // which leaves the line ending out of the length, and start then skips both its bytes.
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      EXPECT_LE(end - start, LineBytesMax) << c.name;
  }
}

// The report counts the shortened lines that the senses' places alone would have fitted otherwise.
TEST(BuildDictionary, CountsTheLinesFittedOtherwiseThanByPlace) {
  std::string tokens;  // words of one token each: fitted alike either way
  // Numbers of two digits keep the tokens equally long at 10 bytes with the slash, and different,
  // so none is dropped as a repeat. The 22 tokens would make a line of 230 bytes, too long by
  // several whole senses.
  for (int i = 10; i < 32; ++i) tokens += "aaaaaaa" + std::to_string(i) + "/";
  FixtureBuild build(
      "點 点 [dian3] /to touch briefly; to tap/to mark with a dot; to check off (on a list)/to order (food etc); to "
      "select/to mention; to bring up (a topic or person)/to hint at; to imply/to administer (eye medicine etc) in "
      "drops/to light (a fire, a lamp etc); to ignite/point; dot; spot; speck/\n"
      "一 一 [yi1] /" + tokens + "\n學生 学生 [xue2 sheng5] /student/(used in) schoolchild/\n",
      "", "", "");
  DictionaryBuild dictionary = build.Dictionary();
  // 点 and 一. The line of 学生 fits, so its "(used in)" note stays and it is not counted.
  EXPECT_EQ(dictionary.shortened, 2);
  // 点 alone. In the line of one-word senses there is no note to leave out and no clause to cut at,
  // so both ways of fitting give the same line.
  EXPECT_EQ(dictionary.refitted, 1);
  BuildReport report;
  report.dictionary = dictionary;
  // The report spells the limit out, so a change of LineBytesMax changes this text as well.
  EXPECT_NE(FormatReport(report).find("lines shortened to 197 bytes: 2 ("), std::string::npos);
  EXPECT_NE(FormatReport(report).find("; 1 of them changed by leaving out"), std::string::npos) << FormatReport(report);
}

// Damaged senses in a line that must be shortened: unclosed parentheses and brackets, quotes, empty clauses.
TEST(BuildDictionary, FitsDamagedSensesWithinTheLine) {
  // Taken alone, the sense with the open bracket is short at 104 bytes. The test puts it under two
  // readings, and 115 + 113 = 228 bytes is again more than a line holds.
  const std::string senses[] = {
      std::string(300, '('),
      "to go (as in " + std::string(250, 'x'),
      "a " + std::string(250, ')') + " b",
      std::string(100, ';') + std::string(100, ' ') + "; ; ; ;",
      "x [" + std::string(100, ' ') + "y",
      "(used \"" + std::string(220, '"') + ")",
      "(old) " + std::string(200, 'o'),
  };
  for (const std::string& sense : senses) {
    // First the damaged sense stands alone, so there is nothing else to keep; then it competes
    // with a plain sense, a measure-word pointer and a 60-byte word that cannot be cut. The
    // closing slash comes from the code below, so the strings must not end in one.
    for (const std::string& others : {std::string(""), "/to stay/CL:個|个[ge4]/" + std::string(60, 'z')}) {
      FixtureBuild build("一 一 [yi1] /" + sense + others + "/\n一 一 [yi2] /" + sense + "/\n", "", "", "");
      std::string text = build.Dictionary().text;
      // Which senses survive is left open here. What must hold is the frame: headword and first
      // reading at the start, a length within the limit, and a slash before the line ending.
      EXPECT_TRUE(text.starts_with(Euc("一 [yi1] /"))) << sense;
      EXPECT_LE(text.size(), LineBytesMax + 2) << sense;
      EXPECT_TRUE(text.ends_with("/\r\n")) << sense;
    }
  }
}

// A known opening phrase is not enough: "variant of" and "see" need a Chinese headword after them,
// so "see you tomorrow" is an ordinary sense. The phrase must also open the gloss, which rules out
// "to see 山[shan1]".
TEST(IsPointerSense, KnowsTheSensesThatOnlyPointElsewhere) {
  struct Case {
    const char* gloss;
    bool pointer;
    // Byte offset at which the headword pointed to begins: "(old) variant of " is 17 bytes long,
    // so 17. Surnames and numerals count as pointers but name no headword, so they give npos, as
    // ordinary senses do.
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
    // Starts at 0, a value no case expects, so the test fails if the function leaves the target
    // unset when it returns false.
    size_t target = 0;
    EXPECT_EQ(IsPointerSense(c.gloss, &target), c.pointer) << c.gloss;
    EXPECT_EQ(target, c.target) << c.gloss;
  }
}

TEST(ParseStandIns, RefusesWhatIsNoJustifiedGb2312Character) {
  // As with the expansions, the result is keyed by the character and holds GB 2312 bytes.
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

// Lookups start from Big5 text, so an entry under a character Big5 lacks, such as 㕥, gives way
// when a Big5 entry serves the same headword. It stays when it is all that a reachable headword
// has.
TEST(BuildDictionary, LeavesOutEntriesThatNoBig5TextHolds) {
  struct Case {
    const char* name;
    const char* cedict;
    const char* expected;
    int unreachable;
    // Entries kept although their own character is not in Big5. In the third case the entry of 以
    // loses its single sense as a pointer to itself, so it does not count as serving the headword,
    // and the one from 㕥 stays.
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
    // For 腈 the text is empty: with its single entry gone, no line is written, not even a bare
    // headword.
    EXPECT_EQ(EucToUtf8(dictionary.text), c.expected) << c.name;
    EXPECT_EQ(dictionary.unreachable, c.unreachable) << c.name;
    EXPECT_EQ(dictionary.onlyEntries, c.only) << c.name;
  }
}
