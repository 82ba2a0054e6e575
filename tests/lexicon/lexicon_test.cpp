// SPDX-License-Identifier: MIT
// The reader's dictionary: a small one made here, split texts, damaged files refused, English words found.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "lexicon/lexicon.h"
#include "support/fixture.h"

namespace {

using entries::Entry;

// Entries in the data's order: 喺 and 佢 (no Big5 code), 後來 with its simplified form 后来 beside the 后 of its
// own, 隻 and 只 sharing 只, a word that starts with Latin letters, one with a NUL-free sign inside.
std::vector<Entry> Entries() {
  // The order is part of the tests: 后 stands before 後 and 只 before 隻, so a lookup of 後 or 隻 that
  // kept this order would put the wrong entry first.
  return {
      Entry{"喺", "喺", "hai2", {"to be at, in or on (Cantonese)"}, ""},
      Entry{"佢", "佢", "qu2", {"(Cantonese) he, she, it"}, ""},
      Entry{"後來", "后来", "hou4 lai2", {"afterwards; later"}, ""},
      Entry{"后", "后", "hou4", {"empress"}, ""},
      Entry{"後", "后", "hou4", {"back; behind"}, ""},
      Entry{"來", "来", "lai2", {"to come"}, ""},
      Entry{"只", "只", "zhi3", {"only"}, ""},
      Entry{"隻", "只", "zhi1", {"classifier for birds"}, ""},
      Entry{"學生", "学生", "xue2 sheng5", {"student", "schoolchild"}, ""},
      Entry{"大學生", "大学生", "da4 xue2 sheng1", {"university student"}, ""},
      Entry{"學員", "学员", "xue2 yuan2", {"student; member of an institution of learning"}, ""},
      Entry{"T恤", "T恤", "T xu4", {"T-shirt"}, ""},
      Entry{"卡拉OK", "卡拉OK", "ka3 la1 O K", {"karaoke"}, ""},
  };
}

// One small dictionary, written and opened anew for each test, with helpers that turn the results
// into strings that are easy to compare.
class Lexicon : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write(lexicon::LexiconFileName, lexicon::MakeLexicon(Entries()));
    ASSERT_TRUE(words_.Open(dir_.Path().string(), &problem_)) << problem_;
  }
  // The pieces of a text as "kind:text" strings: W a headword, S a sign, T other text.
  std::vector<std::string> Pieces(const std::string& text) {
    // Split is told that the text is complete, so it has to take the whole of it, trailing pieces
    // included; the check after the loop holds it to that.
    size_t taken = 0;
    std::vector<std::string> out;
    for (const lexicon::Piece& piece : lexicon::Split(words_, text, true, &taken)) {
      const char* kind = piece.What == lexicon::Piece::Word ? "W:" : piece.What == lexicon::Piece::Sign ? "S:" : "T:";
      out.push_back(kind + text.substr(piece.Start, piece.Length));
    }
    EXPECT_EQ(taken, text.size());
    return out;
  }
  // Goes from the typed form to its key and from the key to its entries, and keeps their order,
  // which is what the callers compare.
  std::vector<std::string> Traditional(const std::string& word) {
    std::vector<Entry> found;
    EXPECT_TRUE(words_.EntriesOf(words_.Find(word), &found)) << word;
    std::vector<std::string> forms;
    for (const Entry& entry : found) forms.push_back(entry.Traditional);
    return forms;
  }
  fixture::DataDir dir_;
  lexicon::Lexicon words_;
  std::string problem_;
};

TEST_F(Lexicon, SplitsTextIntoHeadwordsSignsAndRuns) {
  // In "KT恤" the T follows another Latin letter, so T恤 is not matched there, while after 穿 it is.
  // The strings with a NUL are given their lengths, 6 + 1 + 6 = 13 bytes for the text, because a
  // plain literal would end at the NUL.
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"characters without a Big5 code", "佢喺度", {"W:佢", "W:喺", "S:度"}},
      {"simplified and traditional forms of one entry", "后来後來", {"W:后来", "W:後來"}},
      {"the longest match", "大學生學生", {"W:大學生", "W:學生"}},
      {"Latin letters beside a word, as a run of their own", "A學生 in class 3。", {"T:A", "W:學生", "T: in class 3", "S:。"}},
      {"a headword with Latin letters, only from a word's start", "穿T恤 KT恤 卡拉OK", {"S:穿", "W:T恤", "T: KT", "S:恤", "T: ", "W:卡拉OK"}},
      {"a NUL is other text", std::string("學生\0學生", 13), {"W:學生", std::string("T:\0", 3), "W:學生"}},
      {"malformed bytes are signs of a byte each", "學\xFF\xFE生", {"S:學", "S:\xFF", "S:\xFE", "S:生"}},
      {"line ends stay in runs", "學生\r\n學生", {"W:學生", "T:\r\n", "W:學生"}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Pieces(c.text), c.pieces) << c.name;
}

TEST_F(Lexicon, AHeadwordsEntriesComeInTheOrderOfItsTypedForm) {
  // Traditional first, then what it is the simplified form of, then those sharing its simplified form.
  EXPECT_EQ(Traditional("后"), (std::vector<std::string>{"后", "後"}));
  // 後 is found by its own traditional form first; 后 follows because both are written 后 in
  // simplified.
  EXPECT_EQ(Traditional("後"), (std::vector<std::string>{"後", "后"}));
  EXPECT_EQ(Traditional("隻"), (std::vector<std::string>{"隻", "只"}));
  // 只 is both a traditional form of its own and the simplified form of 隻, and its own entry leads.
  EXPECT_EQ(Traditional("只"), (std::vector<std::string>{"只", "隻"}));
  EXPECT_EQ(Traditional("后来"), (std::vector<std::string>{"後來"}));
  EXPECT_EQ(words_.Find("大學"), lexicon::NoKey);  // only the start of a headword
}

TEST_F(Lexicon, ListsTheHeadwordsThatBeginWithAText) {
  bool more = false;
  std::vector<std::string> found;
  for (lexicon::KeyNumber key : words_.Beginning("學", 10, &more)) found.emplace_back(words_.KeyText(key));
  // The keys come in code point order, 員 (U+54E1) before 生 (U+751F), not in the order of the
  // entries. 學 need not be a headword itself, and 学生 is not listed because 学 is another character.
  EXPECT_EQ(found, (std::vector<std::string>{"學員", "學生"}));
  EXPECT_FALSE(more);
  // Two headwords match and one is allowed, so `more` must say that the list was cut.
  EXPECT_EQ(words_.Beginning("學", 1, &more).size(), 1u);
  EXPECT_TRUE(more);
}

TEST_F(Lexicon, FindsTheEntriesOfAnEnglishWordTheWordsOwnFirst) {
  bool more = false;
  std::vector<std::string> found;
  for (const Entry& entry : words_.WithEnglish("Student", 10, &more)) found.push_back(entry.Traditional);
  // 學生 has "student" as a whole sense, 學員 has it as the first part of a sense, and 大學生 only inside
  // "university student". The capital letter in the query makes no difference.
  EXPECT_EQ(found, (std::vector<std::string>{"學生", "學員", "大學生"}));
  // English is matched by whole words: "stud" does not find "student".
  EXPECT_TRUE(words_.WithEnglish("stud", 10, &more).empty());
  EXPECT_EQ(words_.WithEnglish("student", 2, &more).size(), 2u);
  EXPECT_TRUE(more);
}

TEST_F(Lexicon, RefusesAFileThatIsMissingDamagedOrTruncated) {
  std::string good = lexicon::MakeLexicon(Entries());
  // Gives a copy of the good file with one 32-bit number replaced, lowest byte first. The length
  // stays the same, so only that number can be the reason for a refusal.
  auto patched = [&](size_t at, uint32_t value) {
    std::string bytes = good;
    for (int i = 0; i < 4; i++) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    return bytes;
  };
  const struct {
    const char* name;
    std::string bytes;  // "" for no file
    const char* problem;
  } cases[] = {
      {"missing", "", "cdictwords is missing or cannot be read"},
      {"truncated", good.substr(0, good.size() - 1), "cdictwords is damaged or truncated"},
      {"only a header's start", good.substr(0, 40), "cdictwords is damaged or truncated"},
      {"another magic", "X" + good.substr(1), "cdictwords is damaged or truncated"},
      {"a section past the end", patched(12, static_cast<uint32_t>(good.size())), "cdictwords is damaged or truncated"},
      {"a count past the end", patched(32, 0x10000000), "cdictwords is damaged or truncated"},
      {"slots not a power of two", patched(52, 3), "cdictwords is damaged or truncated"},
      {"a headword longer than any", patched(84, 5000), "cdictwords is damaged or truncated"},
  };
  for (const auto& c : cases) {
    // Removed first, so that the case without a file does not find the one written by SetUp.
    dir_.Remove(lexicon::LexiconFileName);
    if (!c.bytes.empty()) dir_.Write(lexicon::LexiconFileName, c.bytes);
    lexicon::Lexicon file;
    std::string problem;
    EXPECT_FALSE(file.Open(dir_.Path().string(), &problem)) << c.name;
    EXPECT_EQ(problem, c.problem) << c.name;
    // Starts at 0, which is a real key number, so the check for NoKey shows that Longest sets the
    // key even when it finds nothing.
    lexicon::KeyNumber key = 0;
    // After a refused Open the object must still answer, and answer that it knows no words.
    EXPECT_EQ(file.Longest("學生", &key), 0u) << c.name;
    EXPECT_EQ(key, lexicon::NoKey) << c.name;
  }
}

}  // namespace

namespace {

// Words with costs (tenths of a natural log: the lower, the more used) where the longest match misleads.
class SplitByUse : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<std::pair<const char*, int>> words = {
        {"他", 40},  {"說", 50},   {"說中", 120}, {"中華民國", 90}, {"華", 100},  {"民國", 80},  {"研究", 70},
        {"研究生", 100}, {"生命", 70}, {"命", 90}, {"的", 20},     {"起源", 90}, {"程式", 90}, {"中的", 130},
        {"中", 40},  {"一個", 50}, {"起", 60},    {"源", 90},      {"生", 60},   {"程", 90},   {"式", 90}};
    std::vector<Entry> all;
    std::unordered_map<std::string, int> costs;
    // Each word is its own simplified form and the entries are otherwise alike, so the costs are
    // what decides between two ways to split.
    for (const auto& [word, cost] : words) {
      all.push_back(Entry{word, word, "x1", {"sense"}, ""});
      costs[word] = cost;
    }
    dir_.Write(lexicon::LexiconFileName, lexicon::MakeLexicon(all, costs));
    ASSERT_TRUE(words_.Open(dir_.Path().string(), &problem_)) << problem_;
  }
  // Only the texts are compared here, not the kinds, so a character that begins no word looks the
  // same as a word.
  std::vector<std::string> Words(const std::vector<lexicon::Piece>& pieces, const std::string& text) {
    std::vector<std::string> out;
    for (const lexicon::Piece& piece : pieces) out.push_back(text.substr(piece.Start, piece.Length));
    return out;
  }
  fixture::DataDir dir_;
  lexicon::Lexicon words_;
  std::string problem_;
};

// By the costs above, 他 說 中華民國 is 40 + 50 + 90 = 180, against 340 for 他 說中 華 民國. 研究 生命 的 起源 is
// 250, against 300 with 研究生 and 命. 程式 中 的 一個 is 200, against 270 with 中的.
TEST_F(SplitByUse, TakesTheLeastCostlyPathNotTheLongestMatch) {
  const struct {
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {"他說中華民國", {"他", "說", "中華民國"}},
      {"研究生命的起源", {"研究", "生命", "的", "起源"}},
      {"程式中的一個", {"程式", "中", "的", "一個"}},
      // A character that begins no word stands alone, and costs more than any word.
      {"他丁說", {"他", "丁", "說"}},
  };
  for (const auto& c : cases) {
    size_t taken = 0;
    EXPECT_EQ(Words(lexicon::Split(words_, c.text, true, &taken), c.text), c.words) << c.text;
  }
}

TEST_F(SplitByUse, ATextTakenInPiecesGivesTheWordsOfTheWholeText) {
  std::string text;
  // One round of the three phrases is 24 + 19 + 18 = 61 bytes, with a comma or a space after two
  // of them and nothing after the third.
  for (int i = 0; i < 40; i++) text += i % 3 == 0 ? "研究生命的起源，" : i % 3 == 1 ? "他說中華民國 " : "程式中的一個";
  size_t taken = 0;
  // The reference: the same text split in one call.
  std::vector<std::string> whole = Words(lexicon::Split(words_, text, true, &taken), text);
  // The first cuts differ in kind: 40 and 257 bytes end inside a character, 61 ends after one
  // whole round, and 100 falls inside 中華民國.
  for (size_t size : {size_t{40}, size_t{61}, size_t{100}, size_t{257}}) {
    std::vector<std::string> pieced;
    std::string rest;
    size_t at = 0;
    // As the line cutter hands it on: the rest of the last piece, then more of the text, until it ends.
    while (at < text.size() || !rest.empty()) {
      // Fills `rest` up to `size`: with size 40 and 7 bytes left over, 33 more are taken. The
      // inner min keeps the unsigned subtraction from wrapping when the leftover is longer than
      // `size`; the outer one stops at the end of the text.
      size_t more = std::min(size - std::min(size, rest.size()), text.size() - at);
      rest += text.substr(at, more);
      at += more;
      // Only the last piece is complete. Before that Split may leave an end untaken, since the
      // bytes to come could change how it is split.
      bool complete = at == text.size();
      std::vector<std::string> words = Words(lexicon::Split(words_, rest, complete, &taken), rest);
      // An incomplete piece must still give up something. Otherwise `rest` would stay full, no
      // text would be added and the loop would not end.
      ASSERT_TRUE(taken > 0 || complete) << size;
      pieced.insert(pieced.end(), words.begin(), words.end());
      // The words were copied out above, so the taken bytes can go. What remains is put before the
      // next part of the text.
      rest.erase(0, taken);
      if (complete) break;
    }
    EXPECT_EQ(pieced, whole) << size;
  }
}

}  // namespace

namespace {

TEST(OwnWords, ReadsEntriesAndSplitsAndSaysWhichLinesItCannotRead) {
  lexicon::OwnWords own;
  std::vector<std::string> problems;
  // The lines cover a byte-order mark before a comment, a split with a comment after it, an entry
  // with one form and one with two, a CR LF end, three faulty lines and a blank one.
  own.Parse("\xEF\xBB\xBF# my words\n"
            "研究 生命  # a split\n"
            "捷克語 [Jie2 ke4 yu3] /Czech (language)/\n"
            "颱風 台风 [tai2 feng1] /typhoon (mine)/  \r\n"
            "broken [x\n"
            "孤\n"
            "沒有 [mei2 you3]\n"
            "\n",
            &problems);
  // Comment and split lines are counted too, so the numbers are those an editor shows. A faulty
  // line is left out and reading goes on.
  EXPECT_EQ(problems, (std::vector<std::string>{"line 5: a reading in brackets is not closed",
                                                "line 6: a split needs two words or more",
                                                "line 7: no senses between slashes after the reading"}));
  ASSERT_EQ(own.Splits().size(), 1u);
  // Joined is the text that the split applies to, its words run together: 研究 and 生命 give 研究生命.
  EXPECT_EQ(own.Splits()[0].Joined, "研究生命");
  EXPECT_EQ(own.Splits()[0].Words, (std::vector<std::string>{"研究", "生命"}));
  // The entry is found by its simplified form as well as by the traditional one.
  ASSERT_EQ(own.EntriesOf("台风").size(), 1u);
  EXPECT_EQ(own.EntriesOf("台风")[0]->Senses, std::vector<std::string>{"typhoon (mine)"});
  ASSERT_EQ(own.EntriesOf("捷克語").size(), 1u);
  EXPECT_EQ(own.EntriesOf("捷克語")[0]->Simplified, "捷克語");  // left out: the traditional form
}

TEST_F(SplitByUse, OwnWordsAreFoundFirstAndOwnSplitsKept) {
  lexicon::OwnWords own;
  // The dictionary has 說中 but lacks 生命的, and the split uses 研 and 究生, which are no headwords at
  // all. The caller may pass null when it does not want the problems.
  own.Parse("說中 [shuo1 zhong4] /to hit the mark (mine)/\n生命的 [x] /of life (mine)/\n研 究生 命\n", nullptr);
  // The dictionary is given a pointer to a local object, so it has to be told to let go before
  // `own` is destroyed.
  words_.UseOwnWords(&own);
  // 說中 wins over 說 and 中, which cost 50 + 40, though the dictionary's own cost for it is 120. In
  // 他說中華民國 it still loses: 華 and 民國 alone add 180, while 說 and 中華民國 together cost 140.
  const struct {
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {"他說中", {"他", "說中"}},  // an own word costs less than any other, 說 中 included
      {"他說中華民國", {"他", "說", "中華民國"}},  // but the path is still the least costly
      {"研究生命的起源", {"研", "究生", "命", "的", "起源"}},  // an own split wins, its words found or not
      {"生命的", {"生命的"}},  // an own word the dictionary lacks
  };
  for (const auto& c : cases) {
    size_t taken = 0;
    EXPECT_EQ(Words(lexicon::Split(words_, c.text, true, &taken), c.text), c.words) << c.text;
  }
  std::vector<Entry> found;
  ASSERT_TRUE(words_.EntriesOf(words_.Find("說中"), &found));
  // The own entry is added to the dictionary's for the same headword; it does not replace it.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].Senses, std::vector<std::string>{"to hit the mark (mine)"});  // the own entry first
  // An own word that the dictionary lacks gets a key too, and the key leads back to its text.
  EXPECT_EQ(words_.KeyText(words_.Find("生命的")), "生命的");
  ASSERT_TRUE(words_.EntriesOf(words_.Find("生命的"), &found));
  // `found` still held two entries from the lookup before, so a size of 1 shows that EntriesOf
  // starts the list anew.
  EXPECT_EQ(found.size(), 1u);
  // Without own words the split goes by the dictionary alone again, as the last check shows.
  words_.UseOwnWords(nullptr);
  size_t taken = 0;
  EXPECT_EQ(Words(lexicon::Split(words_, "他說中華民國", true, &taken), "他說中華民國"),
            (std::vector<std::string>{"他", "說", "中華民國"}));
}

}  // namespace

namespace {

using Readings = std::vector<std::string>;

// Reads a 32-bit number, lowest byte first: the bytes 10 02 00 00 in hex give 0x210, or 528. The
// cast to unsigned char keeps a byte above 0x7F from being extended with its sign and spoiling the
// higher bytes.
uint32_t NumberAt(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; i++) value |= uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  return value;
}
// The inverse of NumberAt, overwriting four bytes in place, so the file's length and the other
// offsets stay valid.
void PutNumberAt(std::string* bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; i++) (*bytes)[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// Headwords with Jyutping by their traditional forms: 臺風's built, 颱風's from the word list, both 台风 simplified.
class Jyutping : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bytes are kept as well as written, because the damage test patches copies of them. The
    // empty braces stand for the costs, which these tests do not use; the flag beside each list of
    // readings is true for built ones.
    bytes_ = lexicon::MakeLexicon(
        {Entry{"銀行", "银行", "yin2 hang2", {"bank"}, ""}, Entry{"行", "行", "xing2", {"to walk"}, ""},
         Entry{"行", "行", "hang2", {"row"}, ""}, Entry{"後來", "后来", "hou4 lai2", {"afterwards"}, ""},
         Entry{"大學生", "大学生", "da4 xue2 sheng1", {"university student"}, ""},
         Entry{"臺風", "台风", "tai2 feng1", {"stage presence"}, ""}, Entry{"颱風", "台风", "tai2 feng1", {"typhoon"}, ""},
         Entry{"佢", "佢", "qu2", {"he"}, ""}},
        {},
        {{"銀行", {{"ngan4 hong4"}, false}},
         {"行", {{"haang4", "hang4", "hong4"}, false}},
         {"後來", {{"hau6 loi4"}, false}},
         {"大學生", {{"daai6 hok6 saang1"}, true}},
         {"臺風", {{"toi4 fung1"}, true}},
         {"颱風", {{"toi4 fung1", "toi4 fung6"}, false}}});
    dir_.Write(lexicon::LexiconFileName, bytes_);
    ASSERT_TRUE(words_.Open(dir_.Path().string(), &problem_)) << problem_;
  }
  // The readings of a word, "*" first for built ones; empty for none.
  Readings Of(lexicon::KeyNumber key) {
    lexicon::Cantonese found;
    if (!words_.Jyutping(key, &found)) return {};
    // When Jyutping returns true there must be at least one reading; a word without any is
    // reported by false, not by an empty list.
    EXPECT_FALSE(found.Readings.empty());
    if (found.Built) found.Readings.insert(found.Readings.begin(), "*");
    return found.Readings;
  }
  std::string bytes_;
  fixture::DataDir dir_;
  lexicon::Lexicon words_;
  std::string problem_;
};

}  // namespace

// 台风 is the simplified form of both 臺風 and 颱風. 臺風 comes first but its reading is built, so the two
// readings of 颱風 are given, without the star.
TEST_F(Jyutping, EachHeadwordHasItsOwnOrItsTraditionalForms) {
  const struct {
    const char* word;
    Readings readings;
  } cases[] = {
      {"銀行", {"ngan4 hong4"}},
      {"银行", {"ngan4 hong4"}},  // a simplified form, by its traditional one
      {"后来", {"hau6 loi4"}},
      {"行", {"haang4", "hang4", "hong4"}},
      {"大學生", {"*", "daai6 hok6 saang1"}},
      {"大学生", {"*", "daai6 hok6 saang1"}},
      {"台风", {"toi4 fung1", "toi4 fung6"}},  // the word list's before an earlier form's built one
      {"臺風", {"*", "toi4 fung1"}},
      {"佢", {}},    // none given
      {"大學", {}},  // only the start of a headword
  };
  for (const auto& c : cases) EXPECT_EQ(Of(words_.Find(c.word)), c.readings) << c.word;
  // Neither NoKey nor the number one past the last key belongs to a headword. Both must give no
  // reading instead of looking outside the table.
  EXPECT_EQ(Of(lexicon::NoKey), Readings{});
  EXPECT_EQ(Of(words_.KeyCount()), Readings{});
}

TEST_F(Jyutping, AnOwnWordIsBuiltFromTheDictionarysCharacters) {
  lexicon::OwnWords own;
  // 行 has three readings and the first is used for each character, giving "haang4 haang4". One
  // character without a reading, such as 佢, leaves the whole word without one.
  own.Parse("行行 [hang2 hang2] /every trade (mine)/\n行佢 [x] /unread (mine)/\n銀行 [yin2 hang2] /my bank/\n", nullptr);
  words_.UseOwnWords(&own);
  EXPECT_EQ(Of(words_.Find("行行")), (Readings{"*", "haang4 haang4"}));
  EXPECT_EQ(Of(words_.Find("行佢")), Readings{});   // 佢 has none
  // The own entry adds a sense to a headword the dictionary has, but the reading stays the
  // dictionary's and is not marked as built.
  EXPECT_EQ(Of(words_.Find("銀行")), Readings{"ngan4 hong4"});  // the dictionary's word
  // `own` is a local, so the dictionary lets go of it before the test returns.
  words_.UseOwnWords(nullptr);
}

TEST_F(Jyutping, ADamagedReadingIsNoneAndAWrongTableIsRefused) {
  // The header says where the table of readings and their text lie. The table has four bytes for
  // each key, so the place of a word's number is table + 4 * key.
  const size_t table = NumberAt(bytes_, 68), text = NumberAt(bytes_, 76), textBytes = NumberAt(bytes_, 80);
  // One number for each headword. If the header's layout changes, this check fails before the
  // patches below land in the wrong place.
  ASSERT_EQ(NumberAt(bytes_, 72), words_.KeyCount());
  lexicon::KeyNumber bank = words_.Find("銀行"), row = words_.Find("行");
  std::vector<lexicon::KeyNumber> read;  // the keys with readings in the file as made
  for (lexicon::KeyNumber key = 0; key < words_.KeyCount(); key++)
    if (!Of(key).empty()) read.push_back(key);
  // 銀行, 後來 and 大學生 in two forms each make six, 行 is one, and 臺風, 颱風 and 台风 make ten. 佢 has no
  // reading.
  ASSERT_EQ(read.size(), 10u);
  // The table's numbers are offsets into the text of readings. "ngan4 hong4" is 11 bytes long, so
  // its offset plus 11 is its line end, and a reading that starts there would be empty.
  const struct {
    const char* name;
    size_t at;
    uint32_t value;
    bool opens;
  } cases[] = {
      {"a reading past the text", table + 4 * bank, static_cast<uint32_t>(textBytes) + 1, true},
      {"a reading at the text's end", table + 4 * bank, static_cast<uint32_t>(textBytes), true},
      {"built past the text", table + 4 * bank, lexicon::JyutpingBuilt, true},
      {"a reading that starts with its end", table + 4 * row, NumberAt(bytes_, table + 4 * bank) + 11, true},
      {"a table of another length", 72, words_.KeyCount() - 1, false},
  };
  for (const auto& c : cases) {
    std::string damaged = bytes_;
    PutNumberAt(&damaged, c.at, c.value);
    dir_.Write(lexicon::LexiconFileName, damaged);
    lexicon::Lexicon file;
    std::string problem;
    // One damaged number costs only that word's reading, so the file still opens. A table whose
    // length does not match the headwords makes the whole file refused.
    ASSERT_EQ(file.Open(dir_.Path().string(), &problem), c.opens) << c.name;
    lexicon::Cantonese found;
    // The key asked for is the one whose number was patched. The case of the wrong length patches
    // no word and asks for 銀行, which must have no reading since the file did not open.
    EXPECT_FALSE(file.Jyutping(c.at == table + 4 * row ? row : bank, &found)) << c.name;
    EXPECT_TRUE(found.Readings.empty()) << c.name;
  }
  // The text's last reading without its line end.
  std::string cut = bytes_;
  // Makes sure that the byte about to be replaced is the end of the last reading and not part of
  // one.
  ASSERT_EQ(cut[text + textBytes - 1], '\n');
  cut[text + textBytes - 1] = 'x';
  dir_.Write(lexicon::LexiconFileName, cut);
  lexicon::Lexicon file;
  // The file still opens: a missing line end shows only when that reading is looked up.
  ASSERT_TRUE(file.Open(dir_.Path().string(), &problem_));
  size_t unread = 0;
  for (lexicon::KeyNumber key : read) {
    lexicon::Cantonese found;
    if (!file.Jyutping(key, &found)) unread++;
  }
  // Keys can share a reading, as a simplified form does with its traditional one, so the exact
  // number that fails depends on which reading is last. At least one must be lost, and at least
  // one must still be read.
  EXPECT_GT(unread, 0u);
  EXPECT_LT(unread, read.size());
}
