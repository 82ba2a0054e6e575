// SPDX-License-Identifier: MIT
// A word's sentence, the new words of a text, and the flashcard files: golden files, read back by a parser that
// follows Anki's documented text-import rules and by one of RFC 4180's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "keep/keep.h"
#include "lexicon/lexicon.h"
#include "support/fixture.h"

namespace {

using entries::Entry;

// The sentence with the word in brackets, as "…前[詞]後…".
std::string Shown(const keep::Sentence& s) {
  return s.Text.substr(0, s.WordStart) + "[" + s.Text.substr(s.WordStart, s.WordLength) + "]" +
         s.Text.substr(s.WordStart + s.WordLength);
}

std::string Repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; i++) out += text;
  return out;
}

TEST(SentenceAround, TheTextBetweenTheSentenceEndsAroundTheWord) {
  struct Case {
    std::string Text, Word;
    int Occurrence;  // which occurrence of Word
    std::string Expected;
  } cases[] = {
      {"我是學生。他是老師。", "老師", 0, "他是[老師]。"},
      {"我是學生。他是老師。", "學生", 0, "我是[學生]。"},
      {"他說：「我是學生。」然後走了。", "然後", 0, "[然後]走了。"},
      {"他說：「我是學生。」然後走了。", "學生", 0, "他說：「我是[學生]。」"},
      {"真的嗎？！是的。", "真的", 0, "[真的]嗎？！"},
      {"第一行\n第二行的字\n第三行", "字", 0, "第二行的[字]"},
      {"  前面有空白的句子。", "句子", 0, "前面有空白的[句子]。"},
      {"沒有句號", "句號", 0, "沒有[句號]"},
      {"字", "字", 0, "[字]"},
  };
  for (const Case& c : cases) {
    size_t at = c.Text.find(c.Word);
    for (int i = 0; i < c.Occurrence; i++) at = c.Text.find(c.Word, at + 1);
    EXPECT_EQ(Shown(keep::SentenceAround(c.Text, at, c.Word.size())), c.Expected) << c.Text;
  }
}

TEST(SentenceAround, ALongSentenceIsCutAboutTheWordWithAnEllipsisWhereCut) {
  // 300 characters before the word and 300 after, in one sentence.
  std::string before = Repeat("前", 300), after = Repeat("後", 300);
  std::string text = before + "詞" + after + "。";
  keep::Sentence s = keep::SentenceAround(text, before.size(), 3);
  EXPECT_EQ(Shown(s), "…" + Repeat("前", 99) + "[詞]" + Repeat("後", 100) + "…");
  // Near the sentence's start, the room goes to what follows; nothing is cut before.
  text = "短。" + Repeat("前", 10) + "詞" + after + "。";
  s = keep::SentenceAround(text, text.find("詞"), 3);
  EXPECT_EQ(Shown(s), Repeat("前", 10) + "[詞]" + Repeat("後", 189) + "…");
  // A position past the end, or a word running past it, is held within the text.
  s = keep::SentenceAround("短句", 100, 5);
  EXPECT_EQ(s.WordStart + s.WordLength, s.Text.size());
  // Stray continuation bytes after a word that ends in a blank: the sentence still holds the word whole.
  s = keep::SentenceAround("a \x80\x80", 0, 3);
  ASSERT_LE(s.WordStart + s.WordLength, s.Text.size());
  EXPECT_EQ(s.Text.substr(s.WordStart, s.WordLength), "a \x80");
}

class NewWords : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write(lexicon::LexiconFileName,
               lexicon::MakeLexicon({Entry{"學生", "学生", "xue2 sheng5", {"student", "schoolchild"}, ""},
                                     Entry{"老師", "老师", "lao3 shi1", {"teacher"}, ""},
                                     Entry{"是", "是", "shi4", {"is; are"}, ""},
                                     Entry{"我", "我", "wo3", {"I; me"}, ""},
                                     Entry{"他", "他", "ta1", {"he; him"}, ""}}));
    std::string problem;
    ASSERT_TRUE(words_.Open(dir_.Path().string(), &problem)) << problem;
  }
  fixture::DataDir dir_;
  lexicon::Lexicon words_;
};

TEST_F(NewWords, EachWordNotKnownOnceWithItsFirstSentenceInTextOrder) {
  keep::KnownWords known;
  std::vector<std::string> problems;
  ASSERT_TRUE(known.Load((dir_.Path() / "known.txt").string(), &problems));
  known.Mark("是");
  known.Mark("学生");  // the simplified form: 學生 is known too
  std::vector<keep::NewWord> found = keep::NewWordsOf(words_, &known, "我是學生。他是老師，ABC。我是老師。");
  std::vector<std::string> shown;
  for (const keep::NewWord& word : found) shown.push_back(word.Typed + " " + Shown(word.Where));
  EXPECT_EQ(shown, (std::vector<std::string>{"我 [我]是學生。", "他 [他]是老師，ABC。", "老師 他是[老師]，ABC。"}));
  ASSERT_EQ(found.size(), 3u);
  ASSERT_FALSE(found[2].Entries.empty());
  EXPECT_EQ(found[2].Entries[0].Pinyin, "lao3 shi1");
  // With no known words every word counts.
  EXPECT_EQ(keep::NewWordsOf(words_, nullptr, "我是學生。").size(), 3u);
}

// --- A parser of Anki's text import, as its manual documents it: lines that start with "#" before the notes
// are file headers ("#key:value") or comments; a field is put in double quotes to hold the separator, line
// breaks or quotes, a quote inside such a field doubled; with #html:true the fields are HTML.
struct AnkiFile {
  std::map<std::string, std::string> Headers;
  std::vector<std::vector<std::string>> Notes;
};

bool ParseAnki(const std::string& text, AnkiFile* file, std::string* why) {
  size_t at = 0;
  while (at < text.size() && text[at] == '#') {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at + 1, end - at - 1);
    size_t colon = line.find(':');
    if (colon != std::string::npos) file->Headers[line.substr(0, colon)] = line.substr(colon + 1);
    at = end + 1;
  }
  if (file->Headers["separator"] != "tab") return *why = "no #separator:tab", false;
  while (at < text.size()) {
    std::vector<std::string> fields(1);
    for (;;) {
      if (at < text.size() && text[at] == '"') {
        at++;
        for (;;) {
          if (at >= text.size()) return *why = "a quoted field runs to the end", false;
          if (text[at] == '"' && at + 1 < text.size() && text[at + 1] == '"') {
            fields.back() += '"';
            at += 2;
          } else if (text[at] == '"') {
            at++;
            break;
          } else {
            fields.back() += text[at++];
          }
        }
      }
      while (at < text.size() && text[at] != '\t' && text[at] != '\n') {
        if (text[at] == '"') return *why = "a quote inside a field that is not quoted", false;
        fields.back() += text[at++];
      }
      if (at >= text.size() || text[at] == '\n') break;
      at++;
      fields.emplace_back();
    }
    at++;
    file->Notes.push_back(fields);
  }
  return true;
}

std::string HtmlUnescape(std::string text) {
  for (auto [entity, ch] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
    for (size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, strlen(entity), ch);
  }
  return text;
}

// RFC 4180, CR LF between records.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  size_t at = 0;
  while (at < text.size()) {
    std::vector<std::string> fields(1);
    for (;;) {
      if (text[at] == '"') {
        at++;
        while (at < text.size()) {
          if (text[at] == '"' && at + 1 < text.size() && text[at + 1] == '"') {
            fields.back() += '"';
            at += 2;
          } else if (text[at] == '"') {
            at++;
            break;
          } else {
            fields.back() += text[at++];
          }
        }
      }
      while (at < text.size() && text[at] != ',' && text[at] != '\r') fields.back() += text[at++];
      if (at >= text.size() || text[at] == '\r') break;
      at++;
      fields.emplace_back();
    }
    at += 2;
    rows.push_back(fields);
  }
  return rows;
}

// Words whose senses hold what the formats must carry: tabs, quotes, "<", "&" and line breaks.
std::vector<keep::SavedWord> HardWords() {
  return {
      keep::SavedWord{"學生", "学生", "xue2 sheng5", "student; schoolchild", "我是學生。", "lesson 1.txt", "2027-01-04", ""},
      keep::SavedWord{"引號", "引号", "yin3 hao4", "quotation mark \"like this\"; a, b", "他說：\"引號\"是<b>&</b>",
                      "clipboard", "2027-01-04", ""},
      keep::SavedWord{"符號", "符号", "fu2 hao4", "a < b & c > d;\tafter a tab", "符號\t和\n換行", "c.txt", "2027-01-05", ""},
      keep::SavedWord{"#號", "#号", "hao4", "two\nlines", "#號", "d.txt", "2027-01-05", ""},
  };
}

// The reader's dictionary of the hard words, with Jyutping: 學生 from the word list, 符號 built, #號 none.
class Flashcards : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<Entry> entries;
    for (const keep::SavedWord& word : HardWords())
      entries.push_back(Entry{word.Traditional, word.Simplified, word.Pinyin, {word.English}, ""});
    dir_.Write(lexicon::LexiconFileName,
               lexicon::MakeLexicon(entries, {},
                                    {{"學生", {{"hok6 saang1", "hok6 sang1"}, false}},
                                     {"引號", {{"jan5 hou6"}, false}},
                                     {"符號", {{"fu4 hou6"}, true}}}));
    std::string problem;
    ASSERT_TRUE(words_.Open(dir_.Path().string(), &problem)) << problem;
    for (const keep::SavedWord& word : HardWords()) notes_.push_back(keep::NoteOf(word, &words_));
  }
  fixture::DataDir dir_;
  lexicon::Lexicon words_;
  std::vector<keep::Note> notes_;
};

// The golden file; with GLOSSETS_WRITE_GOLDEN set it is first written anew from `made`, to be looked at by hand.
std::string Golden(const std::string& name, const std::string& made) {
  if (getenv("GLOSSETS_WRITE_GOLDEN")) std::ofstream(std::string(GLOSSETS_KEEP_GOLDEN) + "/" + name, std::ios::binary) << made;
  std::ifstream in(std::string(GLOSSETS_KEEP_GOLDEN) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(Flashcards, AnkiFileIsTheGoldenOneAndImportsEveryFieldWhole) {
  const std::vector<keep::Note>& notes = notes_;
  std::string text = keep::AnkiText(notes);
  EXPECT_EQ(text, Golden("saved.anki.txt", text));
  AnkiFile file;
  std::string why;
  ASSERT_TRUE(ParseAnki(text, &file, &why)) << why;
  EXPECT_EQ(file.Headers["html"], "true");
  EXPECT_EQ(file.Headers["columns"], "Traditional\tSimplified\tPinyin\tZhuyin\tJyutping\tEnglish\tSentence\tSource\tTags");
  EXPECT_EQ(file.Headers["tags column"], "9");
  ASSERT_EQ(file.Notes.size(), notes.size());
  for (size_t i = 0; i < notes.size(); i++) {
    const std::vector<std::string>& fields = file.Notes[i];
    ASSERT_EQ(fields.size(), 9u) << i;
    EXPECT_EQ(HtmlUnescape(fields[0]), notes[i].Traditional);
    EXPECT_EQ(HtmlUnescape(fields[5]), notes[i].English);
    EXPECT_EQ(fields[8], "glossets");
  }
  EXPECT_EQ(file.Notes[0][2], "xué sheng");
  EXPECT_EQ(file.Notes[0][3], "ㄒㄩㄝˊ ˙ㄕㄥ");
  // The first Jyutping reading; a built one unmarked; none for a word without.
  EXPECT_EQ(file.Notes[0][4], "hok6 saang1");
  EXPECT_EQ(file.Notes[2][4], "fu4 hou6");
  EXPECT_EQ(file.Notes[3][4], "");
  EXPECT_EQ(file.Notes[0][6], "我是<b>學生</b>。");
  EXPECT_EQ(file.Notes[1][6], "他說：\"<b>引號</b>\"是&lt;b&gt;&amp;&lt;/b&gt;");
  EXPECT_EQ(file.Notes[2][6], "<b>符號</b>\t和\n換行");
}

TEST_F(Flashcards, CsvFileIsTheGoldenOneWithAByteOrderMarkAndReadsBackWhole) {
  const std::vector<keep::Note>& notes = notes_;
  std::string text = keep::CsvText(notes);
  EXPECT_EQ(text, Golden("saved.csv", text));
  ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF"));
  std::vector<std::vector<std::string>> rows = ParseCsv(text.substr(3));
  ASSERT_EQ(rows.size(), notes.size() + 1);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Traditional", "Simplified", "Pinyin", "Zhuyin", "Jyutping", "English",
                                                "Sentence", "Source", "Tags"}));
  for (size_t i = 0; i < notes.size(); i++) {
    ASSERT_EQ(rows[i + 1].size(), 9u);
    EXPECT_EQ(rows[i + 1][4], notes[i].Jyutping);
    EXPECT_EQ(rows[i + 1][5], notes[i].English);
    EXPECT_EQ(rows[i + 1][6], notes[i].Where.Text);
  }
}

}  // namespace
