// SPDX-License-Identifier: MIT
// Reader view fixture: the dictionary, entries file and tables that the reader view's tests share.
#include "support/reader_fixture.h"

#include "codepages/codepage.h"
#include "entries/entries.h"
#include "lexicon/lexicon.h"

namespace fixture {

namespace {

using entries::Entry;

Entry Make(const char* traditional, const char* simplified, const char* pinyin, std::vector<std::string> senses) {
  return Entry{traditional, simplified, pinyin, std::move(senses), "itself"};
}

// Each line of the dictionary with the entries merged into it, the data's order putting the typed form's
// entry second where two merge.
struct FixtureLine {
  const char* Line;
  std::vector<Entry> Entries;
};

const std::vector<FixtureLine>& Lines() {
  static const std::vector<FixtureLine> lines = {
      {"中国 [Zhong1 guo2] /China/", {Make("中國", "中国", "Zhong1 guo2", {"China"})}},
      {"人 [ren2] /person/", {Make("人", "人", "ren2", {"person"})}},
      {"只 [zhi3] /only/ [zhi1] /classifier for birds/",
       {Make("只", "只", "zhi3", {"only; merely"}), Make("隻", "只", "zhi1", {"classifier for birds"})}},
      {"台风 [tai2 feng1] /stage presence, poise/typhoon/",
       {Make("臺風", "台风", "tai2 feng1", {"stage presence, poise"}), Make("颱風", "台风", "tai2 feng1", {"typhoon"})}},
      {"大学生 [da4 xue2 sheng1] /university student/", {Make("大學生", "大学生", "da4 xue2 sheng1", {"university student"})}},
      {"学生 [xue2 sheng5] /student/", {Make("學生", "学生", "xue2 sheng5", {"student", "see 學生會|学生会[xue2 sheng1 hui4]"})}},
      // The line is short; its entry holds every sense, far past what a line of the dictionary keeps.
      {"学生会 [xue2 sheng1 hui4] /student union/sense number 1/...",
       {Make("學生會", "学生会", "xue2 sheng1 hui4", {"student union"})}},
  };
  return lines;
}

}  // namespace

// Sixty senses, as the listing shows them.
std::vector<std::string> ManySenses() {
  std::vector<std::string> senses;
  for (int i = 1; i <= 60; i++) senses.push_back("sense number " + std::to_string(i));
  return senses;
}

std::string Joined(const std::vector<std::string>& senses) {
  std::string joined;
  for (const std::string& sense : senses) joined += (joined.empty() ? "" : "; ") + sense;
  return joined;
}

// The dictionary of Lines(), its entries file and the tables for their characters.
void WriteReaderData(const DataDir& dir) {
  std::vector<std::string> utf8;
  for (const FixtureLine& line : Lines()) utf8.push_back(line.Line);
  WriteDictionary(dir, utf8);
  WriteTables(dir, {{"中", "中"}, {"國", "国"}, {"人", "人"}, {"只", "只"}, {"隻", "只"}, {"颱", "台"},
                             {"臺", "台"}, {"台", "台"}, {"風", "风"}, {"大", "大"}, {"學", "学"}, {"生", "生"},
                             {"會", "会"}, {"好", "好"}, {"，", "，"}, {"。", "。"}});
  WriteRomajiTable(dir);
  entries::EntriesFileMaker maker;
  std::vector<Entry> all;
  uint32_t start = 0;
  for (const FixtureLine& line : Lines()) {
    std::vector<Entry> merged = line.Entries;
    if (std::string(line.Line).starts_with("学生会"))
      for (const std::string& sense : ManySenses()) merged[0].Senses.push_back(sense);
    maker.AddLine(start, merged);
    all.insert(all.end(), merged.begin(), merged.end());
    start += static_cast<uint32_t>(Utf8ToEuc(line.Line).size() + 2);
  }
  dir.Write(entries::EntriesFileName, maker.Finish(start, static_cast<uint32_t>(Lines().size())));
  dir.Write(lexicon::LexiconFileName,
            lexicon::MakeLexicon(all, {},
                                 {{"中國", {{"zung1 gwok3"}, false}},
                                  {"人", {{"jan4"}, false}},
                                  {"只", {{"zi2", "zek3"}, false}},
                                  {"颱風", {{"toi4 fung1"}, false}},
                                  {"大學生", {{"daai6 hok6 saang1"}, true}},
                                  {"學生", {{"hok6 saang1"}, false}}}));
}


}  // namespace fixture
