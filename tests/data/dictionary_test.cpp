// The dictionary text: exact lines, left-out entries, glosses, cross-references and merged entries.
#include <gtest/gtest.h>

#include "fixtures.h"

using namespace datagen;

namespace {

const char Readings[] = "U+6882\tkMandarin\tqiú\n";
const char Symbols[] = "U+00B7\t·\t・\n";

struct Case {
  const char* name;
  std::string cedict;    // UTF-8 source lines
  std::string expected;  // UTF-8; compared after conversion to GB 2312
  int kept;
  int leftOut;
  int merged;
};

}  // namespace

TEST(BuildDictionary, WritesOneGb2312LinePerHeadword) {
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
    EXPECT_EQ(dictionary.text, Utf8ToGb(c.expected)) << c.name;
    EXPECT_EQ(dictionary.kept, c.kept) << c.name;
    EXPECT_EQ(dictionary.leftOut, c.leftOut) << c.name;
    EXPECT_EQ(dictionary.merged, c.merged) << c.name;
  }
}

TEST(BuildDictionary, ConvertsHeadwordsWithTheTablesOwnEntries) {
  // 臺 goes to 台 through the table entry of its Big5 code, so converted clipboard text meets the headword.
  FixtureBuild build("臺 台 [tai2] /platform/\n", "", "", "");
  int number = Big5NumberOfCode(0xBB4F);
  EXPECT_EQ(build.tables.entry[number].text, Utf8ToGb("台"));
  EXPECT_EQ(build.tables.big5Table.substr(2 * (number - 1), 2), Utf8ToGb("台"));
  DictionaryBuild dictionary = build.Dictionary();
  EXPECT_EQ(dictionary.text.substr(0, 2), Utf8ToGb("台"));
}

TEST(ParseCedict, CountsReadAndMalformedLines) {
  CedictText cedict = ParseCedict("# c\n中 中 [zhong1] /middle/\r\n中 中 zhong1 /middle/\n中 [zhong1] /x/\n中 中 [zhong1] //\n");
  EXPECT_EQ(cedict.read, 4);
  EXPECT_EQ(cedict.malformed, 3);
  ASSERT_EQ(cedict.entries.size(), 1u);
  EXPECT_EQ(cedict.entries[0].pinyin, "zhong1");
  EXPECT_EQ(cedict.entries[0].glosses, std::vector<std::string>{"middle"});
}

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
  EXPECT_EQ(ParseExpansions("# c\nU+338F\t㎏\tkg\nU+5159\t兙\t十克\n").at(U'兙'), Utf8ToGb("十克"));
  const char* refused[] = {
      "U+338F\t㎏\n",                  // no replacement field
      "U+338F\t㎎\tkg\n",              // character and code disagree
      "U+338F\t㎏\t[kg]\n",            // square brackets
      "U+338F\t㎏\tk\u00F6\n",         // a character GB 2312 lacks
      "U+338F\t㎏\tkg\nU+338F\t㎏\tKG\n",  // listed twice
  };
  for (const char* text : refused) EXPECT_THROW(ParseExpansions(text), SourceError) << text;
  EXPECT_THROW(ParseExpansions("U+338F\t㎏\t" + std::string(256, 'k') + "\n"), SourceError);
}
