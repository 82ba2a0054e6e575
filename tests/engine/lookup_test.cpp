// SPDX-License-Identifier: MIT
// Longest-match and all-matches lookups over small dictionaries.
#include <random>

#include "engine/counters.h"
#include "fixture.h"
#include "walk.h"

namespace {

using Lookup = EngineTest;

// The literals are split after \x7F because a hex escape takes in every hex digit that follows,
// and a, b and 1 are hex digits. The two long headwords share 20 letters and differ in the 21st,
// so the one ending in a sorts first.
const std::string LongestDictionary = Euc(
                                          "是 [shi4] /is/are/\n"
                                          "是不是 [shi4 bu5 shi4] /is or isn't?/\n"
                                          "不是 [bu2 shi4] /no/is not/\n"
                                          "中国 [Zhong1 guo2] /China/\n"
                                          "中 [zhong1] /middle/\n") +
                                      "\x7F" "a1 /w2/\n"
                                      "\x7F" "ab /w1/\n"
                                      "abcdefghijklmnopqrsta /x/\n"
                                      "abcdefghijklmnopqrstu /y/\n";

// When a shortened key fits several entries, the first in index order can win: "\x7F" "ab" is cut
// to two bytes, and a1 sorts ahead of ab. Likewise the 21-letter key is looked up by 20 letters
// and gets the line ending in a, not its exact headword. For b the run holds bu2 and bu5, so the
// line of bu5 is the last one. KeyAfter shows that the lookup takes a final LF off SearchKey but
// leaves no shortened prefix in it.
TEST_F(Lookup, LongestGivesTheLineOfTheLongestWordFound) {
  OpenText(LongestDictionary);
  const struct {
    const char* Name;
    std::string Key;
    std::string Line;
    std::string KeyAfter;
  } cases[] = {
      {"empty key", "", "  NOMATCH  ", ""},
      {"first character not indexed", Euc("猫是"), "  NOMATCH  ", Euc("猫是")},
      {"one character, not the longer word that begins with it", Euc("是"), Euc("是 [shi4] /is/are/\n"), Euc("是")},
      {"longest of three lengths", Euc("是不是的"), Euc("是不是 [shi4 bu5 shi4] /is or isn't?/\n"), Euc("是不是的")},
      {"key matched only in part", Euc("中国人"), Euc("中国 [Zhong1 guo2] /China/\n"), Euc("中国人")},
      {"only the LF of CR LF goes", Euc("中国") + "\r\n", Euc("中国 [Zhong1 guo2] /China/\n"), Euc("中国") + "\r"},
      {"0x7F keys are cut every two bytes", "\x7F" "ab", "\x7F" "a1 /w2/\n", "\x7F" "ab"},
      {"no more than 20 characters", "abcdefghijklmnopqrstu", "abcdefghijklmnopqrsta /x/\n", "abcdefghijklmnopqrstu"},
      {"a single letter never passes: last line of its run", "b", Euc("是不是 [shi4 bu5 shi4] /is or isn't?/\n"), "b"},
  };
  for (const auto& c : cases) {
    SetKey(c.Key);
    LookupLongest();
    EXPECT_EQ(Line(), c.Line) << c.Name;
    EXPECT_EQ(Key(), c.KeyAfter) << c.Name;
    EXPECT_EQ(CurrentDict, 0) << c.Name;
  }
}

// In the first text 是非 is found at position 3, but its line begins with 不, so the search goes on
// to 是 at 12. In the second, 是 has two bytes before it at position 3 and one at 15, and the latter
// passes. The positions are given by hand because the builder does not index a Chinese character
// inside a line.
TEST_F(Lookup, LongestLooksForALineThatBeginsWithTheKey) {
  const struct {
    const char* Name;
    std::string Text;
    std::vector<int32_t> Positions;
    std::string Key;
    std::string Line;
  } cases[] = {
      // The two-character word is indexed only inside a line of another word.
      {"falls back to the shorter prefix", Euc("不是非 /x/\n是 /is/\n"), {1, 3, 12}, Euc("是非"), Euc("是 /is/\n")},
      // One leading byte before the headword still passes; a leading two-byte character does not.
      {"headword at bytes 1 and 2", Euc("中是 /other/\n(是) /paren/\n"), {3, 15}, Euc("是"), Euc("(是) /paren/\n")},
  };
  for (const auto& c : cases) {
    OpenWithPositions(c.Text, c.Positions);
    SetKey(c.Key);
    LookupLongest();
    EXPECT_EQ(Line(), c.Line) << c.Name;
  }
}

// For 我的书 the prefix 我的 is found just as the start of 我的世界, so the shorter but whole headword 我
// wins. 十日 has no such headword to fall back on and keeps the longer line. The length of the key
// matters too: ten characters make 20 bytes and keep the eleven-character entry, while nine make
// 18 bytes and fall back to 一.
TEST_F(Lookup, LongestTakesAWholeHeadwordOverAPieceOfALongerOne) {
  OpenText(Euc("我 [wo3] /I/\n"
               "我的世界 [Wo3 de5 Shi4 jie4] /Minecraft/\n"
               "十日谈 [Shi2 ri4 tan2] /Decameron/\n"
               "面 [mian4] /face/\n"
               "面不改色 [mian4 bu4 gai3 se4] /not to change color/\n"
               "中国 [Zhong1 guo2] /China/\n"
               "中国人民 [Zhong1 guo2 ren2 min2] /the Chinese people/\n"
               "あい [ai] /a/\n"
               "アイ [ai] /b/\n"
               "アイスクリーム [ai] /ice cream/\n"
               "一 [yi1] /one/\n"
               "一二三四五六七八九十百 [x] /eleven characters/\n"));
  const struct {
    const char* Name;
    std::string Key;
    std::string Line;
  } cases[] = {
      {"longest prefix only begins a longer headword", Euc("我的书"), Euc("我 [wo3] /I/\n")},
      {"the shorter headword is found below two lengths", Euc("面不好"), Euc("面 [mian4] /face/\n")},
      {"no prefix is a headword: the line of a word that begins with it", Euc("十日"),
       Euc("十日谈 [Shi2 ri4 tan2] /Decameron/\n")},
      {"the key's start is a piece of a longer headword", Euc("中国人"), Euc("中国 [Zhong1 guo2] /China/\n")},
      {"longest prefix is a headword itself", Euc("中国好"), Euc("中国 [Zhong1 guo2] /China/\n")},
      // あい sorts first in the run of アイ, folded alike; only the line of アイ itself is its headword.
      {"a folded twin is passed over", Euc("アイスト"), Euc("アイ [ai] /b/\n")},
      {"a key of 20 bytes keeps the longer idiom", Euc("一二三四五六七八九十"),
       Euc("一二三四五六七八九十百 [x] /eleven characters/\n")},
      {"a key of 18 bytes does not", Euc("一二三四五六七八九"), Euc("一 [yi1] /one/\n")},
  };
  for (const auto& c : cases) {
    SetKey(c.Key);
    LookupLongest();
    EXPECT_EQ(Line(), c.Line) << c.Name;
  }
}

// The 19 bytes are z, q, NUL and x, a space, 12 for the gloss with its slashes, and CR LF. Without
// the count the string would end at the NUL.
const std::string AllDictionary = Euc(
                                      "中 [zhong1] /middle/\r\n"
                                      "中国 [Zhong1 guo2] /China/\r\n"
                                      "中国人 [Zhong1 guo2 ren2] /Chinese person/\r\n"
                                      "中国敏 [x] /made up/\r\n"
                                      "中国人敏 [y] /made up too/\r\n"
                                      "是 [shi4] /is/\r\n"
                                      "不是 [bu2 shi4] /no/\r\n"
                                      "是不是 [shi4 bu5 shi4] /is or isn't/\r\n"
                                      "by /x/\r\n") +
                                  std::string("zq\0x /nul inside/\r\n", 19);

// The line as SingleText shows it.
std::string Shown(const std::string& utf8Line) { return Euc(utf8Line) + "\r\n"; }

// LookupAll adds the lines of the longest prefix found, then those of shorter ones, until a line
// begins with the key. No line begins with 中国民, so the run of 中国 gives four lines and the run of 中
// gives five, repeating those four. For 中国 the first line already ends it. A miss ends in LF here,
// which LookupLongest does not add.
TEST_F(Lookup, AllCollectsTheLinesUpToOneThatBeginsWithTheKey) {
  OpenText(AllDictionary);
  const std::string zhong = Shown("中 [zhong1] /middle/");
  const std::string china = Shown("中国 [Zhong1 guo2] /China/");
  const std::string person = Shown("中国人 [Zhong1 guo2 ren2] /Chinese person/");
  const std::string min = Shown("中国敏 [x] /made up/");
  const std::string personMin = Shown("中国人敏 [y] /made up too/");
  const struct {
    const char* Name;
    std::string Key;
    std::string Collected;
    std::string LastLine;
  } cases[] = {
      {"no prefix found", Euc("猫"), "  NOMATCH  \n", "  NOMATCH  \n"},
      {"empty key", "", "  NOMATCH  \n", "  NOMATCH  \n"},
      {"a selected headword shows its own line", Euc("中国"), china, china},
      // Six bytes compared: 中国敏 differs from 中国民 in its sixth byte only, so both runs are walked whole.
      {"three characters compare six bytes; shorter run repeats the longer one", Euc("中国民"),
       china + min + person + personMin + zhong + china + min + person + personMin, personMin},
      // Seven bytes compared: 中国人敏 shares 中国人 and the first byte of 民, which ends the collection.
      {"four characters compare seven bytes", Euc("中国人民"), person + personMin, personMin},
      {"one letter ends at the first line that begins with it", "b",
       Shown("不是 [bu2 shi4] /no/") + Shown("是不是 [shi4 bu5 shi4] /is or isn't/") + "by /x/\r\n", "by /x/\r\n"},
      {"NUL shows as 1 and CR as CR LF", "zq", "zq1x /nul inside/\r\n", std::string("zq\0x /nul inside/\r\n", 19)},
  };
  // MatchLine is read by length because Line() would stop at the NUL inside the zq line. The one
  // extra byte checks that a NUL follows the line.
  for (const auto& c : cases) {
    EXPECT_EQ(CollectAll(c.Key), c.Collected) << c.Name;
    // A line ending in CR sits in MatchLine as CR LF too.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(MatchLine), c.LastLine.size() + 1), c.LastLine + '\0') << c.Name;
  }
}

// With their LF the lines take 18, 17 and 15 bytes, which sets what falls on index 491. 27 * 18 =
// 486 leaves offset 5, the letter a; 28 * 17 = 476 leaves offset 15, the CR; 32 * 15 = 480 leaves
// offset 11, the first byte of the fourth 中. In the last two the partner byte at 492 must be
// stored as well, hence 493.
TEST_F(Lookup, AllStopsStoringAtTheTextLimitWithTheLastCharacterWhole) {
  const struct {
    const char* Name;
    std::string Line;
    size_t Kept;
  } cases[] = {
      {"ASCII byte at index 491", "k qz abcdefghijk\r", 492},
      {"CR at index 491 keeps its LF", "k qz abcdefghij\r", 493},
      {"first byte of a character at index 491 keeps its second", "k qz " + Euc("中中中中") + "\r", 493},
  };
  for (const auto& c : cases) {
    // Each line ends in CR, so the text shows in SingleText as it stands in the file.
    std::string text;
    for (int i = 0; i < 40; i++) text += c.Line + "\n";
    OpenText(text);
    EXPECT_EQ(CollectAll("qz"), text.substr(0, c.Kept)) << c.Name;
    // CollectAll zeroes the buffer before the lookup, so a nonzero byte past the kept text was
    // written by the lookup.
    for (size_t i = c.Kept; i < single_.size(); i++) ASSERT_EQ(single_[i], 0) << c.Name << " byte " << i;
    // The limit cuts the text in SingleText; MatchLine must still hold a whole line.
    EXPECT_EQ(Line(), c.Line + "\n") << c.Name;
  }
}

// The index is written entry by entry because BuildIndexFile refuses a text of this size. Both
// lookups must give up with a miss for Chinese, letter and 0x7F keys alike.
TEST_F(Lookup, ATextOfNulBytesEndsEveryLookupAtOnce) {
  // A 2 GB sparse text: every comparison matches at a NUL byte, and no line feed stands anywhere, so every entry
  // would send the line search a gigabyte back and every walk over the whole index.
  WriteFile("cdicteuc", "");
  ASSERT_EQ(truncate("cdicteuc", int64_t{1} << 31), 0);
  std::vector<int32_t> entries;
  // The last entry is 100000 + 99999 * 20000 = 2000080000, which fits an int32_t and lies inside
  // the text's 2147483648 bytes.
  for (int32_t i = 0; i < 100000; i++) entries.push_back(100000 + i * 20000);
  std::string error;
  ASSERT_TRUE(WriteIndexFile("cdicteuc.xjdx", entries, &error)) << error;
  OpenDictionaries(nullptr);
  int64_t pagesBefore = PagesRead;  // the count runs on from the tests before
  for (const std::string& key : {Euc("中国"), std::string("a"), std::string("\x7F")}) {
    SetKey(key);
    LookupLongest();
    EXPECT_EQ(Line(), "  NOMATCH  ") << key;
    EXPECT_EQ(CollectAll(key), "  NOMATCH  \n") << key;
  }
  // The bound covers six lookups together, two for each of the three keys.
  EXPECT_LT(PagesRead - pagesBefore, 1000);
}

// Here the entries lie within 59000 bytes of the start of the text, so a line is found and shown
// instead of a miss. CurrentEntry stays where the walk ended, so a value under 1000 shows that few
// of the 200000 entries were visited.
TEST_F(Lookup, AWalkStopsAfterAFewEntriesMatchedThroughANul) {
  // NUL bytes within reach of a line start, and a large index into them: every entry matches every key.
  std::vector<int32_t> entries;
  for (int32_t i = 0; i < 200000; i++) entries.push_back(1 + i % 59000);
  WriteFile("cdicteuc", std::string(60000, '\0') + "\n");
  std::string error;
  ASSERT_TRUE(WriteIndexFile("cdicteuc.xjdx", entries, &error)) << error;
  OpenDictionaries(nullptr);
  for (const std::string& key : {Euc("中国"), std::string("ab")}) {
    SetKey(key);
    LookupLongest();
    EXPECT_LT(CurrentEntry, 1000) << key;
    std::string collected = CollectAll(key);
    EXPECT_LT(CurrentEntry, 1000) << key;
    // Each line shows its NUL bytes as '1'.
    EXPECT_EQ(collected.substr(0, 3), "111") << key;
  }
}

// WalkOneByOne gives the expected outcome, and LookupAll must end in the same state: the same last
// line, entry and status, not just the same text. A change that skips entries to go faster has to
// keep all of these.
TEST_F(Lookup, AllEndsAsTheOneByOneWalkDoesOverLongRuns) {
  // Runs of tens of thousands of entries, a few lines beginning with an English word deep inside them.
  const char* const words[] = {"t", "to", "the", "tea", "a", "at", "ta", "The"};
  const std::string characters[] = {Euc("中"), Euc("国"), Euc("人"), Euc("是"), Euc("不"), Euc("大")};
  // The fixed seed repeats the same text from run to run. Remainders are used instead of the
  // standard distributions, whose results differ between libraries.
  std::mt19937 random(7);
  std::string text;
  for (int i = 0; i < 20000; i++) {
    std::string line;
    // About one line in fifty, some 400 of the 20000, begins with an English word. Only such lines
    // can end a walk for an English key early, while the glosses of three to eight words fill the
    // runs around them.
    if (random() % 50 == 0) {
      line = std::string(words[random() % 8]) + " " + words[random() % 8];
    } else {
      // n is drawn once, before the first turn; drawing it in the condition would change the
      // length while the line grows. With one to three characters out of six there are at most 6 +
      // 36 + 216 = 258 headwords, so many lines share one.
      for (unsigned c = 0, n = 1 + random() % 3; c < n; c++) line += characters[random() % 6];
    }
    line += " [x] /";
    for (unsigned w = 0, n = 3 + random() % 6; w < n; w++) line += std::string(words[random() % 8]) + (w % 2 ? "/" : " ");
    text += line + "\r\n";
  }
  OpenText(text);
  // No word in the text begins with z, so zz covers the miss. The last key has four characters,
  // more than any headword here, so it can match only by a shorter prefix.
  const std::string keys[] = {"t",  "to", "the",  "tea",  "tx", "a", "at", "ta", "The", "to the", "zz",
                              characters[0], characters[0] + characters[1], characters[0] + characters[1] + characters[2],
                              characters[3] + "x", characters[4] + characters[5] + characters[4] + characters[5]};
  for (const auto& key : keys) {
    WalkOutcome expected = WalkOneByOne(key);
    const std::string shown = expected.Lines.empty() ? "  NOMATCH  \n" : ShownLines(expected.Lines);
    for (bool withText : {true, false}) {
      // The comma operators run from left to right, so SingleText is null and the key is set
      // before LookupAll starts. Without a buffer the lookup must still walk to the same end.
      std::string collected = withText ? CollectAll(key) : (SingleText = nullptr, SetKey(key), LookupAll(), "");
      // This compares just the expected length; the zero byte required after it on the next line
      // rules out a longer line.
      EXPECT_EQ(Line().substr(0, expected.LastLine.size()), expected.LastLine) << key << " " << withText;
      EXPECT_EQ(MatchLine[expected.LastLine.size()], 0) << key;
      EXPECT_EQ(CurrentEntry, expected.Entry) << key << " " << withText;
      EXPECT_EQ(MatchStatus, expected.Status) << key << " " << withText;
      if (withText) {
        // What was stored must be the beginning of the full text. If the full text fits the limit,
        // nothing may be missing; beyond it, the stored part must reach at least two bytes past
        // the limit.
        EXPECT_EQ(shown.compare(0, collected.size(), collected), 0) << key;
        if (shown.size() <= SingleTextLimit) EXPECT_EQ(collected, shown) << key;
        else EXPECT_GE(collected.size(), SingleTextLimit + 2u) << key;
      }
    }
  }
}

}  // namespace
