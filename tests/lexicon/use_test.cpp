// SPDX-License-Identifier: MIT
// A word's entries in order for where it stands: the context rules of the polyphones, names, pointers shown
// with what they point to, bound forms after free senses.
#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <string>
#include <vector>

#include "lexicon/lexicon.h"
#include "support/fixture.h"

namespace {

using entries::Entry;

// Each rule's character with its readings, after a reading that no rule selects ("xx5"): a word whose rule
// holds shows the rule's reading first, any other word the "xx5" one. Simplified forms where they differ.
std::vector<Entry> PolyphoneEntries() {
  // A rule's reading can come to the front only if an entry carries it, so a new rule needs its
  // character and reading in this table. Two pairs of rows share a simplified form, 只 with 隻 and 盡
  // with 儘, and depend on each other: the case 三|只|貓 expects "zhi1", which only the 隻 row
  // supplies, and 盡|快 expects "jin3", which only the 儘 row supplies.
  const struct {
    const char *Traditional, *Simplified, *Readings;
  } characters[] = {
      {"為", "为", "wei2 wei4"}, {"行", "行", "xing2 hang2"}, {"長", "长", "zhang3 chang2"},
      {"還", "还", "hai2 huan2"}, {"重", "重", "zhong4 chong2"}, {"得", "得", "de2 de5 dei3"},
      {"調", "调", "diao4 tiao2"}, {"場", "场", "chang3 chang2"}, {"倒", "倒", "dao4 dao3"},
      {"種", "种", "zhong3 zhong4"}, {"數", "数", "shu4 shu3"}, {"覺", "觉", "jue2 jiao4"},
      {"量", "量", "liang4 liang2"}, {"背", "背", "bei4 bei1"}, {"子", "子", "zi5 zi3"},
      {"了", "了", "le5 liao3"}, {"著", "着", "zhe5 zhao2 zhu4 zhuo2"}, {"中", "中", "zhong1 zhong4"},
      {"處", "处", "chu4 chu3"}, {"當", "当", "dang1 dang4"}, {"少", "少", "shao3 shao4"},
      {"應", "应", "ying1 ying4"}, {"空", "空", "kong1 kong4"}, {"相", "相", "xiang1 xiang4"},
      {"將", "将", "jiang1 jiang4"}, {"結", "结", "jie2 jie1"}, {"差", "差", "cha4 cha1 chai1"},
      {"參", "参", "can1 shen1 cen1"}, {"便", "便", "bian4 pian2"}, {"會", "会", "hui4 kuai4"},
      {"說", "说", "shuo1 shui4"}, {"樂", "乐", "le4 yue4"}, {"和", "和", "he2 he4 huo2"},
      {"地", "地", "de5 di4"}, {"傳", "传", "chuan2 zhuan4"}, {"教", "教", "jiao4 jiao1"},
      {"好", "好", "hao3 hao4"}, {"看", "看", "kan4 kan1"}, {"分", "分", "fen1 fen4"},
      {"要", "要", "yao4 yao1"}, {"乾", "干", "gan1 qian2"}, {"只", "只", "zhi3"},
      {"隻", "只", "zhi1"}, {"朝", "朝", "chao2 zhao1"}, {"興", "兴", "xing4 xing1"},
      {"難", "难", "nan2 nan4"}, {"降", "降", "jiang4 xiang2"}, {"切", "切", "qie4 qie1"},
      {"轉", "转", "zhuan3 zhuan4"}, {"沒", "没", "mei2 mo4"}, {"都", "都", "dou1 du1"},
      {"給", "给", "gei3 ji3"}, {"累", "累", "lei4 lei3"}, {"強", "强", "qiang2 qiang3"},
      {"似", "似", "si4 shi4"}, {"率", "率", "lu:4 shuai4"}, {"假", "假", "jia3 jia4"},
      {"間", "间", "jian1 jian4"}, {"更", "更", "geng4 geng1"}, {"露", "露", "lu4 lou4"},
      {"角", "角", "jiao3 jue2"}, {"供", "供", "gong1 gong4"}, {"載", "载", "zai4 zai3"},
      {"惡", "恶", "e4 wu4"}, {"盛", "盛", "sheng4 cheng2"}, {"鮮", "鲜", "xian1 xian3"},
      {"散", "散", "san4 san3"}, {"盡", "尽", "jin4"}, {"儘", "尽", "jin3"},
      {"禁", "禁", "jin4 jin1"}, {"模", "模", "mo2 mu2"}, {"答", "答", "da2 da1"},
      {"縫", "缝", "feng4 feng2"}, {"漂", "漂", "piao4 piao1 piao3"}, {"塞", "塞", "sai1 sai4 se4"},
      {"殼", "壳", "ke2 qiao4"}, {"夾", "夹", "jia1 jia2"}, {"薄", "薄", "bao2 bo2"},
      {"曲", "曲", "qu1 qu3"},
  };
  std::vector<Entry> out;
  for (const auto& c : characters) {
    std::string readings = c.Readings;
    // The entry "xx5" goes in ahead of the real readings because the test expects it in front
    // where no rule holds. 隻 and 儘 get none of their own: the rows 只 and 盡 just before them
    // already give one for the same simplified form.
    if (std::string(c.Traditional) != "隻" && std::string(c.Traditional) != "儘")
      out.push_back(Entry{c.Traditional, c.Simplified, "xx5", {"no rule's reading"}, ""});
    // Readings must be parted by single spaces, as a doubled space would make an entry with an
    // empty reading. For "le5 liao3" the first pass takes positions 0 to 2 and goes on at 4, and
    // the second takes 4 to 8 and sets the position to 10, past the size of 9, which ends the
    // loop.
    for (size_t at = 0; at < readings.size();) {
      // After the last space find gives npos, the largest size_t, so the smaller of the two is the
      // string's size and the last reading is taken whole.
      size_t end = std::min(readings.find(' ', at), readings.size());
      std::string reading = readings.substr(at, end - at);
      // The sense repeats its reading, as in "sense of hang2", so that the entries of one
      // character differ in more than their pinyin.
      out.push_back(Entry{c.Traditional, c.Simplified, reading, {"sense of " + reading}, ""});
      at = end + 1;
    }
  }
  return out;
}

// A dictionary made of the given entries, open in a folder of its own.
template <std::vector<Entry> (*MakeEntries)()>
class Dictionary : public ::testing::Test {
 protected:
  // Runs anew before each test of the fixture, so no test sees a dictionary that another has used.
  // The file has to be written before Open looks for it. If Open fails, the fatal assertion keeps
  // the test's body from running on a closed dictionary, and the message shows what Open put into
  // problem_.
  void SetUp() override {
    dir_.Write(lexicon::LexiconFileName, lexicon::MakeLexicon(MakeEntries()));
    ASSERT_TRUE(words_.Open(dir_.Path().string(), &problem_)) << problem_;
  }
  // Declared before words_ and therefore destroyed after it: the dictionary is gone before the
  // object that stands for its folder. Keep this order.
  fixture::DataDir dir_;
  lexicon::Lexicon words_;
  std::string problem_;
};
using Polyphones = Dictionary<PolyphoneEntries>;

// Each row looks its word up, asks RuleForUse which rule holds between the neighbours, then lets
// OrderForUse sort the same entries and checks that the two agree. The rules met on the way are
// gathered, and the last loop fails for any rule that no row has reached. So a rule added to the
// table needs a row here as well.
TEST_F(Polyphones, TheNeighboursSelectAReadingOfACharacterStandingAlone) {
  // One row for each rule at least; reading "" where no rule holds.
  const struct {
    // The neighbours are pieces of text, not single characters, and "" means that nothing stands
    // on that side. How much text is given matters: 行 after "三" and before "字" is expected to read
    // "hang2", while 行 after "三行" is expected to select nothing. The last row has bytes that never
    // occur in UTF-8 on both sides, and expects them to select nothing either.
    const char *before, *word, *after, *reading;
  } cases[] = {
      {"我們", "為", "你", "wei4"},     {"被選", "為", "主席", "wei2"},   {"以此", "為", "例", "wei2"},
      {"三", "行", "字", "hang2"},      {"", "行", "業", "hang2"},        {"很", "長", "", "chang2"},
      {"頭髮", "長", "。", "chang2"},   {"孩子", "長", "大", "zhang3"},   {"", "還", "我", "huan2"},
      {"九", "重", "天", "chong2"},     {"", "重", "寫", "chong2"},       {"跑", "得", "快", "de5"},
      {"", "得", "去", "dei3"},         {"我", "得", "走", "dei3"},       {"他", "得", "獎", "de2"},
      {"", "調", "高", "tiao2"},        {"一", "場", "雨", "chang2"},     {"被推", "倒", "", "dao3"},
      {"", "倒", "在", "dao3"},         {"這", "種", "花", "zhong3"},     {"想", "種", "花生", "zhong4"},
      {"", "數", "錢", "shu3"},         {"睡不著", "覺", "", "jiao4"},    {"", "量", "體溫", "liang2"},
      {"", "量", "好", "liang2"},       {"", "背", "孩子", "bei1"},       {"", "子", "曰", "zi3"},
      {"他的", "子", "女", "zi3"},      {"得", "了", "", "liao3"},        {"走", "了", "。", "le5"},
      {"所", "著", "的", "zhu4"},       {"", "著", "作", "zhu4"},         {"睡", "著", "", "zhao2"},
      {"", "著", "火", "zhao2"},        {"", "著", "手", "zhuo2"},        {"拿", "著", "書", "zhe5"},
      {"", "中", "獎", "zhong4"},       {"他", "中", "了", "zhong4"},     {"猜", "中", "", "zhong4"},
      {"", "處", "在", "chu3"},         {"", "當", "作", "dang4"},        {"適", "當", "", "dang4"},
      {"", "少", "年", "shao4"},        {"老", "少", "", "shao4"},        {"", "應", "邀", "ying4"},
      {"回", "應", "", "ying4"},        {"有", "空", "", "kong4"},        {"", "空", "位", "kong4"},
      {"", "相", "片", "xiang4"},       {"照", "相", "", "xiang4"},       {"名", "將", "", "jiang4"},
      {"", "將", "領", "jiang4"},       {"", "結", "果子", "jie1"},       {"出", "差", "", "chai1"},
      {"", "差", "遣", "chai1"},        {"", "差", "距", "cha1"},         {"人", "參", "", "shen1"},
      {"", "參", "茶", "shen1"},        {"", "參", "差", "cen1"},         {"", "便", "宜", "pian2"},
      {"", "會", "計", "kuai4"},        {"財", "會", "", "kuai4"},        {"遊", "說", "", "shui4"},
      {"", "說", "客", "shui4"},        {"", "樂", "器", "yue4"},         {"古典", "樂", "", "yue4"},
      {"", "和", "麵", "huo2"},         {"附", "和", "", "he4"},          {"在", "地", "", "di4"},
      {"", "地", "上", "di4"},          {"《自由", "傳", "》", "zhuan4"}, {"自", "傳", "", "zhuan4"},
      {"", "傳", "記", "zhuan4"},       {"", "教", "我", "jiao1"},        {"會", "教", "", "jiao1"},
      {"愛", "好", "", "hao4"},         {"", "好", "學", "hao4"},         {"", "看", "門", "kan1"},
      {"", "分", "內", "fen4"},         {"過", "分", "", "fen4"},         {"", "要", "求", "yao1"},
      {"", "乾", "坤", "qian2"},        {"三", "只", "貓", "zhi1"},       {"", "朝", "氣", "zhao1"},
      {"一", "朝", "", "zhao1"},        {"", "興", "建", "xing1"},        {"遇", "難", "", "nan4"},
      {"", "降", "服", "xiang2"},       {"投", "降", "", "xiang2"},       {"", "切", "", "qie1"},
      {"不適", "切", "", "qie4"},       {"", "轉", "圈", "zhuan4"},       {"", "沒", "收", "mo4"},
      {"淹", "沒", "", "mo4"},          {"首", "都", "", "du1"},          {"", "都", "市", "du1"},
      {"", "給", "予", "ji3"},          {"供", "給", "", "ji3"},          {"", "累", "積", "lei3"},
      {"連", "累", "", "lei3"},         {"", "強", "迫", "qiang3"},       {"勉", "強", "", "qiang3"},
      {"", "似", "的", "shi4"},         {"", "率", "領", "shuai4"},       {"坦", "率", "", "shuai4"},
      {"了", "假", "", "jia4"},         {"", "間", "接", "jian4"},        {"", "更", "新", "geng1"},
      {"三", "更", "", "geng1"},        {"", "露", "面", "lou4"},         {"", "角", "色", "jue2"},
      {"", "供", "品", "gong4"},        {"記", "載", "", "zai3"},         {"可", "惡", "", "wu4"},
      {"", "盛", "飯", "cheng2"},       {"", "鮮", "少", "xian3"},        {"", "散", "文", "san3"},
      {"", "盡", "快", "jin3"},         {"", "禁", "受", "jin1"},         {"", "模", "樣", "mu2"},
      {"", "答", "應", "da1"},          {"", "縫", "補", "feng2"},        {"", "漂", "流", "piao1"},
      {"", "漂", "白", "piao3"},        {"", "塞", "外", "sai4"},         {"堵", "塞", "", "se4"},
      {"地", "殼", "", "qiao4"},        {"", "夾", "克", "jia2"},         {"", "薄", "弱", "bo2"},
      {"刻", "薄", "", "bo2"},          {"", "曲", "子", "qu3"},          {"作", "曲", "", "qu3"},
      // Simplified text, through the characters' traditional forms.
      {"", "还", "我", "huan2"},  {"", "为", "你们", "wei4"}, {"这", "种", "", "zhong3"},
      {"", "当", "作", "dang4"},  {"拿", "着", "书", "zhe5"},
      // Neighbours that select nothing, and words that are no single character.
      {"", "還", "是", ""},       {"很", "重", "", ""},       {"", "行", "", ""},
      {"三行", "行", "", ""},     {"", "得", "獎金", ""},     {"三", "行行", "", ""},
      {"位元組", "數", "過", ""}, {"偏移", "量", "過大", ""}, {"揀選", "中", "", ""},
      {"其", "中", "了", ""},     {"映射", "中", "解除", ""}, {"走", "了", "一", ""},
      {"", "", "", ""},           {"\xFF", "了", "\xFE", ""},
  };
  // Rules are told apart by address, not by content. This works only while RuleForUse returns
  // pointers to the very elements that ReadingRules() hands out; with copies, the last loop would
  // report every rule as having no case.
  std::set<const lexicon::ReadingRule*> held;
  for (const auto& c : cases) {
    // Names the row in the messages, for example "三|行|字", since one loop runs all the cases.
    std::string where = std::string(c.before) + "|" + c.word + "|" + c.after;
    std::vector<Entry> found;
    // The result is not checked here, because some rows hold words that this dictionary of single
    // characters lacks, such as "行行". For those the list may stay empty, and the row still has to
    // pass through both functions.
    words_.EntriesOf(words_.Find(c.word), &found);
    // The entries are passed along with the word because the rule may have to be found through
    // their traditional forms, as for 为, whose entry has 為. The question is asked before the
    // sorting, on the list as the dictionary gave it.
    const lexicon::ReadingRule* rule = lexicon::RuleForUse(found, c.word, c.before, c.after);
    if (*c.reading == '\0') {
      // If this fails, a rule did hold, and its Reason in the message tells which one.
      EXPECT_EQ(rule, nullptr) << where << ": " << (rule ? rule->Reason : "");
    } else {
      // Fatal, because the next line reads through the pointer. The first row without its rule
      // thus ends the whole test, and neither the later rows nor the check for rules without a
      // case are run.
      ASSERT_NE(rule, nullptr) << where;
      EXPECT_STREQ(rule->Reading, c.reading) << where;
      // Reached even if the reading just compared was wrong, since that check does not stop the
      // test. A row with a wrong reading therefore does not also show up as a rule without a case.
      held.insert(rule);
    }
    lexicon::OrderForUse(words_, &found, c.word, c.before, c.after);
    // A word without entries has no front to look at, and calling front() on an empty vector is
    // undefined.
    if (!found.empty()) {
      // An empty reading in the row stands for two expectations: no rule above, and "xx5" in front
      // here. So 三|行|字 must begin with "hang2", but 行 with nothing around it with "xx5".
      EXPECT_EQ(found.front().Pinyin, *c.reading ? c.reading : "xx5") << where;
    }
  }
  // Only rules that RuleForUse returned are in the set. A rule that has a fitting row but loses to
  // another one there is reported too, which shows rules that can't be reached as well as rows
  // that were forgotten.
  for (const lexicon::ReadingRule& rule : lexicon::ReadingRules())
    EXPECT_TRUE(held.count(&rule)) << "no case for the rule of " << rule.Character << " " << rule.Reading << ": "
                                   << rule.Reason;
}

// Reads the rule table as text and needs no dictionary, hence no fixture. Every part of a rule's
// neighbours that begins with "<" must be one of the known names, brackets included. A class newly
// taught to the match has to be added to that set, or the first rule to use it fails here.
TEST(ReadingRules, NameOnlyTheClassesThatTheMatchKnows) {
  // A misspelt class would match nothing and leave its rule the poorer without a word said.
  const std::set<std::string_view> known{"<number>", "<edge>", "<end>", "<pronoun>", "<verb>", "<place>"};
  for (const lexicon::ReadingRule& rule : lexicon::ReadingRules()) {
    // The braces make copies of the two sides, which last until this inner loop ends, so the view
    // taken of the words stays within their life.
    for (const lexicon::Neighbour& side : {rule.Before, rule.After}) {
      std::string_view words = side.Words;
      // The search goes on one character after the last "<", so several classes on one side are
      // each checked. A side without classes gives npos at once and is passed over.
      for (size_t at = words.find('<'); at != std::string_view::npos; at = words.find('<', at + 1)) {
        // The length counts both brackets: in "<number>" at position 0 the ">" is at 7, which
        // gives 8 characters. Without a closing ">" npos + 1 wraps to 0, and the name becomes
        // either empty or the rest of the text. Neither is in the known set, so a forgotten
        // bracket fails the test as well.
        std::string_view name = words.substr(at, words.find('>', at) + 1 - at);
        EXPECT_TRUE(known.count(name)) << rule.Character << " " << rule.Reading << ": " << name;
      }
    }
  }
}

// Names, pointers and bound forms, over words of their own.
std::vector<Entry> WordEntries() {
  // Built to be too long to show whole: 30 letters and nine times " word" make 75 characters, and
  // the ending brings them to 122. The case for 長句 expects the first 79, up to and including
  // "and", followed by "...", so the cut falls at a space and not inside "more".
  std::string longSense(30, 'a');
  for (int i = 0; i < 9; i++) longSense += " word";
  longSense += " and more words past the whole length of a line";
  // The entries lean on each other, so a change to one can alter what is expected for another
  // word. The sense "third" of 丙 is shown for 甲, which reaches it through 乙; 丁 and 戊 point at each
  // other on purpose; and 仿佛 and 無此詞 must stay out of the list, as their pointers are expected to
  // lead nowhere. Several words have their entries in the opposite order to the expected one, such
  // as 大學 with its name first, so that leaving the list untouched would fail.
  return {
      Entry{"大學", "大学", "Da4 xue2", {"the Great Learning, one of the Four Books"}, ""},
      Entry{"大學", "大学", "da4 xue2", {"university; college", "CL:所[suo3]"}, ""},
      Entry{"全家", "全家", "Quan2 jia1", {"FamilyMart (convenience store chain)"}, ""},
      Entry{"全家", "全家", "quan2 jia1", {"whole family"}, ""},
      Entry{"中和", "中和", "Zhong1 he2", {"Zhonghe or Chungho city in New Taipei City"}, ""},
      Entry{"中和", "中和", "zhong1 he2", {"to neutralize"}, ""},
      Entry{"平安", "平安", "Ping2 an1", {"see 平安區|平安区[Ping2 an1 Qu1]"}, ""},
      Entry{"平安", "平安", "ping2 an1", {"safe and sound"}, ""},
      Entry{"平安區", "平安区", "Ping2 an1 Qu1", {"Ping'an district of Haidong"}, ""},
      Entry{"台", "台", "Tai2", {"Taiwan (abbr.)", "surname Tai"}, ""},
      Entry{"台", "台", "tai2", {"(classical) you (in letters)"}, ""},
      Entry{"臺", "台", "tai2", {"platform", "classifier for vehicles or machines"}, ""},
      Entry{"本", "本", "ben3", {"(bound form) root; stem", "originally", "CL:個[ge4]", "classifier for books"}, ""},
      Entry{"俄", "俄", "E2", {"Russia"}, ""},
      Entry{"俄", "俄", "e2", {"suddenly"}, ""},
      Entry{"T台", "T台", "T tai2", {"runway (for fashion shows)"}, ""},
      Entry{"T台", "T台", "t tai2", {"a second reading"}, ""},
      Entry{"帳戶", "帐户", "zhang4 hu4", {"variant of 賬戶|账户[zhang4 hu4]"}, ""},
      Entry{"賬戶", "账户", "zhang4 hu4", {"(bank, computer etc) account"}, ""},
      Entry{"便", "便", "pian2", {"used in 便宜[pian2 yi5]", "used in 便便[pian2 pian2]"}, ""},
      Entry{"便", "便", "bian4", {"convenient"}, ""},
      Entry{"便宜", "便宜", "pian2 yi5", {"cheap", "CL:個|个[ge4]", "inexpensive", "see 便宜貨[pian2 yi5 huo4]"}, ""},
      Entry{"便便", "便便", "pian2 pian2", {"rotund"}, ""},
      Entry{"甲", "甲", "jia3", {"variant of 乙[yi3]"}, ""},
      Entry{"乙", "乙", "yi3", {"old variant of 丙[bing3]"}, ""},
      Entry{"丙", "丙", "bing3", {"third"}, ""},
      Entry{"丁", "丁", "ding1", {"see 戊[wu4]"}, ""},
      Entry{"戊", "戊", "wu4", {"see 丁[ding1]"}, ""},
      Entry{"己", "己", "ji3", {"see 無此詞[wu2 ci3 ci2]"}, ""},
      Entry{"庚", "庚", "geng1", {"see 辛[xin1] or 壬[ren2]"}, ""},
      Entry{"壹", "壹", "yi1", {"see 賬[zhang4"}, ""},
      Entry{"貳", "贰", "er4", {"variant of |賬"}, ""},
      Entry{"肆", "肆", "si4", {"see \xE8\xB3"}, ""},
      Entry{"伍", "伍", "wu3", {"see 帳戶[]"}, ""},
      Entry{"長句", "长句", "chang2 ju4", {"see 短句[duan3 ju4]"}, ""},
      Entry{"短句", "短句", "duan3 ju4", {longSense, "short"}, ""},
      Entry{"多義", "多义", "duo1 yi4", {"see 多意[duo1 yi4]"}, ""},
      Entry{"多意", "多意", "duo1 yi4",
            {"the first sense here", "a second sense here", "a third sense", "a fourth sense that does not fit"}, ""},
      Entry{"要", "要", "yao1", {"(bound form) to demand; to coerce", "CL:次[ci4]"}, ""},
      Entry{"要", "要", "yao4", {"to want", "(bound form) important"}, ""},
      Entry{"行", "行", "hang2", {"(bound form) row; line"}, ""},
      Entry{"行", "行", "xing2", {"(bound form) to walk; to go", "capable; competent", "CL:個[ge4]", "all right"}, ""},
      Entry{"行走", "行走", "xing2 zou3", {"(bound form) to travel", "to walk"}, ""},
      Entry{"佛", "佛", "fu2", {"used in 仿佛[fang3 fu2]"}, ""},
      Entry{"佛", "佛", "Fo2", {"Buddha"}, ""},
      Entry{"髴", "佛", "fu2", {"(female) head ornament"}, ""},
      Entry{"機", "机", "Ji1", {"surname Ji"}, ""},
      Entry{"機", "机", "ji1", {"(bound form) machine", "(bound form) an opportunity"}, ""},
      Entry{"較", "较", "jiao4", {"(bound form) to compare", "(literary) to dispute", "compared to"}, ""},
      Entry{"聖", "圣", "sheng4", {"(bound form) holy; sacred"}, ""},
      Entry{"圣", "圣", "ku1", {"(literary) to dig"}, ""},
      Entry{"阯", "址", "zhi3", {"variant of 址[zhi3]"}, ""},
      Entry{"址", "址", "zhi3", {"(bound form) site; location"}, ""},
  };
}

using Entries = Dictionary<WordEntries>;

// Compares the complete result for each word: the order of its entries, the order of senses inside
// them, and the text added to pointers. The same word comes back with other neighbours to show
// what they change. 台 after "回" begins with "Tai2", but between "三" and "電腦" it begins with the
// entry that has a classifier, and there the classifier also moves ahead of "platform".
TEST_F(Entries, NamesPointersAndBoundFormsStandWhereTheReaderLooksForThem) {
  const struct {
    // Says which behaviour the row pins down, and is the only label printed when the row fails.
    const char* name;
    const char *before, *word, *after;
    std::vector<std::string> entries;  // each "pinyin /sense/sense/"
  } cases[] = {
      {"a name after the common word", "", "大學", "",
       {"da4 xue2 /university; college/CL:所[suo3]/", "Da4 xue2 /the Great Learning, one of the Four Books/"}},
      {"a name that is no place's, after a word of going", "去", "全家", "",
       {"quan2 jia1 /whole family/", "Quan2 jia1 /FamilyMart (convenience store chain)/"}},
      {"the island's name after a word of coming back", "回", "台", "",
       {"Tai2 /Taiwan (abbr.)/surname Tai/", "tai2 /(classical) you (in letters)/",
        "tai2 /platform/classifier for vehicles or machines/"}},
      {"a counted character's classifiers first, its entries with them first", "三", "台", "電腦",
       {"tai2 /classifier for vehicles or machines/platform/", "tai2 /(classical) you (in letters)/",
        "Tai2 /Taiwan (abbr.)/surname Tai/"}},
      {"a character pointed at is counted too", "這", "本", "書",
       {"ben3 /classifier for books/originally/(bound form) root; stem/CL:個[ge4]/"}},
      {"a name of one syllable", "", "俄", "", {"e2 /suddenly/", "E2 /Russia/"}},
      {"a Latin letter is no name", "", "T台", "",
       {"T tai2 /runway (for fashion shows)/", "t tai2 /a second reading/"}},
      {"a place's name after a word of being somewhere", "住在", "中和", "",
       {"Zhong1 he2 /Zhonghe or Chungho city in New Taipei City/", "zhong1 he2 /to neutralize/"}},
      {"a place's name elsewhere", "", "中和", "",
       {"zhong1 he2 /to neutralize/", "Zhong1 he2 /Zhonghe or Chungho city in New Taipei City/"}},
      {"a place by the name it points to, after a word of going", "到", "平安", "",
       {"Ping2 an1 /see 平安區|平安区[Ping2 an1 Qu1]: Ping'an district of Haidong/", "ping2 an1 /safe and sound/"}},
      {"the same in simplified text", "从", "平安", "",
       {"Ping2 an1 /see 平安區|平安区[Ping2 an1 Qu1]: Ping'an district of Haidong/", "ping2 an1 /safe and sound/"}},
      {"a pointer alone, shown with what it points to", "", "帳戶", "",
       {"zhang4 hu4 /variant of 賬戶|账户[zhang4 hu4]: (bank, computer etc) account/"}},
      {"a pointer typed in simplified text", "", "帐户", "",
       {"zhang4 hu4 /variant of 賬戶|账户[zhang4 hu4]: (bank, computer etc) account/"}},
      {"pointers after senses of their own, each shown, notes and pointers of the target left out", "", "便", "",
       {"bian4 /convenient/", "pian2 /used in 便宜[pian2 yi5]: cheap; inexpensive/used in 便便[pian2 pian2]: rotund/"}},
      {"a pointer to a pointer, followed", "", "甲", "", {"jia3 /variant of 乙[yi3]: third/"}},
      {"pointers in a ring, left as they are", "", "丁", "", {"ding1 /see 戊[wu4]/"}},
      {"a pointer to no word", "", "己", "", {"ji3 /see 無此詞[wu2 ci3 ci2]/"}},
      {"a sense that names two words is no pointer", "", "庚", "", {"geng1 /see 辛[xin1] or 壬[ren2]/"}},
      {"a reading without its bracket's end", "", "壹", "", {"yi1 /see 賬[zhang4/"}},
      {"a sign before the word pointed to", "", "貳", "", {"er4 /variant of |賬/"}},
      {"a word pointed to that is cut short", "", "肆", "", {"si4 /see \xE8\xB3/"}},
      {"an empty reading, as none", "", "伍", "", {"wu3 /see 帳戶[]: (bank, computer etc) account/"}},
      {"a long first sense, cut at a space", "", "長句", "",
       {"chang2 ju4 /see 短句[duan3 ju4]: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa word word word word word word word word word "
        "and.../"}},
      {"senses up to a line's length", "", "多義", "",
       {"duo1 yi4 /see 多意[duo1 yi4]: the first sense here; a second sense here; a third sense/"}},
      {"bound forms alone last, and after free senses", "", "要", "",
       {"yao4 /to want/(bound form) important/", "yao1 /(bound form) to demand; to coerce/CL:次[ci4]/"}},
      {"free senses first, notes last", "", "行", "",
       {"xing2 /capable; competent/all right/(bound form) to walk; to go/CL:個[ge4]/",
        "hang2 /(bound form) row; line/"}},
      {"the reading the neighbours select first, bound forms alone or not", "三", "行", "",
       {"hang2 /(bound form) row; line/",
        "xing2 /capable; competent/all right/(bound form) to walk; to go/CL:個[ge4]/"}},
      {"bound forms of a longer word kept in place", "", "行走", "", {"xing2 zou3 /(bound form) to travel/to walk/"}},
      {"the typed form's name and pointer before another form's senses", "", "佛", "",
       {"Fo2 /Buddha/", "fu2 /used in 仿佛[fang3 fu2]/", "fu2 /(female) head ornament/"}},
      {"bound forms alone before a name", "", "機", "",
       {"ji1 /(bound form) machine/(bound form) an opportunity/", "Ji1 /surname Ji/"}},
      {"dated senses after the bound forms", "", "較", "",
       {"jiao4 /compared to/(bound form) to compare/(literary) to dispute/"}},
      {"the typed form's bound forms before another form's free senses", "", "聖", "",
       {"sheng4 /(bound form) holy; sacred/", "ku1 /(literary) to dig/"}},
      {"a variant that points to the typed word after its bound forms", "", "址", "",
       {"zhi3 /(bound form) site; location/", "zhi3 /variant of 址[zhi3]: (bound form) site; location/"}},
  };
  for (const auto& c : cases) {
    std::vector<Entry> found;
    // Here every word must be in the dictionary, unlike in the test of the polyphones. A word
    // missing from WordEntries stops the test with the row's name, instead of comparing an empty
    // list.
    ASSERT_TRUE(words_.EntriesOf(words_.Find(c.word), &found)) << c.name;
    // Changes the list in place, senses included. The dictionary is passed so that pointers can be
    // looked up: the sense of 帳戶 comes back with ": (bank, computer etc) account" added, which is
    // taken from the entry of 賬戶.
    lexicon::OrderForUse(words_, &found, c.word, c.before, c.after);
    std::vector<std::string> shown;
    for (const Entry& entry : found) {
      // Puts an entry into the form used in the rows, with a slash before the first sense and
      // after each one, as in "e2 /suddenly/". A sense that was split, joined or moved thus
      // changes the line.
      std::string line = entry.Pinyin + " /";
      for (const std::string& sense : entry.Senses) line += sense + "/";
      shown.push_back(line);
    }
    // Comparing the whole lists also catches an entry that was lost or doubled, not just one in
    // the wrong place.
    EXPECT_EQ(shown, c.entries) << c.name;
  }
  // 行 after "三" is a place where a rule selects a reading, yet with no entries there is nothing to
  // put in front. The list must stay empty and nothing may be added to it.
  std::vector<Entry> none;
  lexicon::OrderForUse(words_, &none, "行", "三", "");
  EXPECT_TRUE(none.empty());
}

// The counterpart of the 帳戶 row above: the same entry, but a dictionary on which Open was never
// called. The target can't be looked up, so the sense must come back unchanged, without a colon or
// any text after it.
TEST(OrderForUse, PointersStayAsTheyAreWithoutADictionary) {
  lexicon::Lexicon closed;
  // Written out by hand, since a closed dictionary can't supply the entries.
  std::vector<Entry> found{Entry{"帳戶", "帐户", "zhang4 hu4", {"variant of 賬戶|账户[zhang4 hu4]"}, ""}};
  lexicon::OrderForUse(closed, &found, "帳戶", "", "");
  EXPECT_EQ(found.front().Senses, (std::vector<std::string>{"variant of 賬戶|账户[zhang4 hu4]"}));
}

}  // namespace
