// SPDX-License-Identifier: MIT
// A word's entries in order for where it stands: the reading that its neighbours select, names after common
// words, pointers shown with the senses they point to, bound forms after free senses.
#include <algorithm>
#include <cctype>
#include <optional>
#include <unordered_map>

#include "codepages/codepage.h"
#include "lexicon.h"
#include "use.h"

namespace lexicon {

namespace {

// How much of the pointed-to word's senses a pointer shows, in characters: about a line's worth.
constexpr size_t PointedSensesLength = 80;
// How many pointers in a row are followed to senses of their own (a variant of a variant ...).
constexpr int PointerHops = 3;

bool Blank(char32_t ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == 0x3000; }

bool IsSign(char32_t ch) {
  if (ch < 0x80) return ch > ' ' && ch != 0x7F && !std::isalnum(static_cast<int>(ch));
  return (ch >= 0xA1 && ch <= 0xBF) || (ch >= 0x2000 && ch <= 0x206F) || (ch >= 0x3000 && ch <= 0x303F) ||
         (ch >= 0xFE10 && ch <= 0xFE1F) || (ch >= 0xFE30 && ch <= 0xFE6F) || (ch >= 0xFF01 && ch <= 0xFF0F) ||
         (ch >= 0xFF1A && ch <= 0xFF20) || (ch >= 0xFF3B && ch <= 0xFF40) || (ch >= 0xFF5B && ch <= 0xFF65) ||
         ch == 0xFFFD;
}

// Signs that end a sentence, and the closing quotes that may follow one.
bool EndsSentence(char32_t ch) {
  return std::u32string_view(U".!?;。．！？；…⋯」』”’\"'").find(ch) != std::u32string_view::npos;
}

bool IsNumeral(char32_t ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 0xFF10 && ch <= 0xFF19) ||
         std::u32string_view(U"〇零一二三四五六七八九十百千萬億兩幾半").find(ch) != std::u32string_view::npos;
}

// A neighbour as the rules see it: each character in its traditional form, blanks at its ends dropped, and the
// character that touches the word (its last before the word, its first after it; 0 for none).
struct Side {
  std::string Text;
  char32_t Touching = 0;
};

Side SideOf(std::string_view text, bool before) {
  Side side;
  side.Text.reserve(text.size());
  size_t kept = 0;  // the text's length without the blanks at its end
  char32_t first = 0, last = 0;
  for (size_t at = 0; at < text.size();) {
    char32_t ch = NextUtf8(text, &at);
    if (ch >= 0x80) {
      unsigned code = IntakeBig5Code(ch);
      char32_t traditional = code ? Big5CodeToUnicode(code >> 8, code & 0xFF) : 0;
      if (traditional) ch = traditional;
    }
    if (Blank(ch)) {
      if (!side.Text.empty()) AppendUtf8(side.Text, ch);
      continue;
    }
    if (side.Text.empty()) first = ch;
    last = ch;
    AppendUtf8(side.Text, ch);
    kept = side.Text.size();
  }
  side.Text.resize(kept);
  side.Touching = before ? last : first;
  return side;
}

bool IsNumber(std::string_view text) {
  if (text.rfind("第", 0) == 0) text.remove_prefix(std::string_view("第").size());
  bool numeral = false;
  for (size_t at = 0; at < text.size();) {
    char32_t ch = NextUtf8(text, &at);
    if (IsNumeral(ch)) numeral = true;
    else if (ch != '.' && ch != ',') return false;
  }
  return numeral;
}

// Calls each(word) for the words of a list separated by spaces until it returns true.
template <typename Each>
bool AnyWord(std::string_view list, Each each) {
  for (size_t at = 0; at < list.size();) {
    size_t end = list.find(' ', at);
    if (end == std::string_view::npos) end = list.size();
    if (end > at && each(list.substr(at, end - at))) return true;
    at = end + 1;
  }
  return false;
}

bool Meets(const Neighbour& condition, const Side& side, bool before) {
  if (condition.What == Neighbour::Any) return true;
  std::string_view text = side.Text;
  auto word = [&](std::string_view item) {
    if (condition.What == Neighbour::Is) return text == item;
    return text.size() >= item.size() &&
           (before ? text.compare(text.size() - item.size(), item.size(), item) == 0 : text.rfind(item, 0) == 0);
  };
  return AnyWord(condition.Words, [&](std::string_view item) {
    if (item.size() < 2 || item.front() != '<' || item.back() != '>') return word(item);
    std::string_view name = item.substr(1, item.size() - 2);
    if (name == "number") return IsNumber(text);
    if (name == "edge") return side.Touching == 0 || IsSign(side.Touching);
    if (name == "end") return side.Touching == 0 || EndsSentence(side.Touching);
    return AnyWord(WordsOfClass(name), word);
  });
}

bool StartsWith(std::string_view text, std::string_view start) { return text.rfind(start, 0) == 0; }
bool IsBound(std::string_view sense) { return StartsWith(sense, "(bound form)"); }
bool IsNote(std::string_view sense) { return StartsWith(sense, "CL:"); }
// A sense of the written language of old ("(literary) trip; journey"), which the free senses go before too.
bool IsDated(std::string_view sense) {
  return StartsWith(sense, "(literary)") || StartsWith(sense, "(archaic)") || StartsWith(sense, "(classical)") ||
         StartsWith(sense, "(old)");
}
bool IsClassifier(std::string_view sense) {
  return StartsWith(sense, "classifier") || StartsWith(sense, "measure word");
}
// A name's reading starts with a capital syllable ("Da4 xue2", "E2 guo2"), a Latin letter's does not ("T xu4").
bool IsName(const entries::Entry& entry) {
  const std::string& pinyin = entry.Pinyin;
  return pinyin.size() >= 2 && std::isupper(static_cast<unsigned char>(pinyin[0])) &&
         (std::islower(static_cast<unsigned char>(pinyin[1])) || (pinyin[1] >= '1' && pinyin[1] <= '5'));
}

// A sense that only points to another word: "variant of 賬戶|账户[zhang4 hu4]", "see 大同市[Da4 tong2 Shi4]",
// "used in X", "also written X", "same as X", with nothing after the word pointed to.
struct Pointer {
  std::string_view Traditional, Simplified, Pinyin;  // Pinyin empty when the sense gives none
};

bool ParsePointer(std::string_view sense, Pointer* pointer) {
  size_t word = 0;
  while (word < sense.size() && static_cast<unsigned char>(sense[word]) < 0x80) word++;
  if (word == sense.size()) return false;
  std::string_view head = sense.substr(0, word);
  for (char c : head)
    if (!std::isalpha(static_cast<unsigned char>(c)) && c != ' ' && c != '(' && c != ')' && c != '-') return false;
  static constexpr std::string_view Markers[] = {"variant of ", "form of ", "see ", "see also ", "used in ",
                                                 "written ", "same as "};
  auto endsWith = [&](std::string_view marker) {
    return head.size() >= marker.size() &&
           std::equal(marker.begin(), marker.end(), head.end() - marker.size(), [](char m, char h) {
             return m == std::tolower(static_cast<unsigned char>(h));
           });
  };
  if (std::none_of(std::begin(Markers), std::end(Markers), endsWith))
    return false;
  std::string_view rest = sense.substr(word);
  size_t end = rest.find_first_of("[ ,");
  std::string_view forms = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  size_t bar = forms.find('|');
  pointer->Traditional = forms.substr(0, bar);
  pointer->Simplified = bar == std::string_view::npos ? forms : forms.substr(bar + 1);
  pointer->Pinyin = std::string_view();
  if (!rest.empty() && rest.front() == '[') {
    size_t close = rest.find(']');
    if (close == std::string_view::npos) return false;
    pointer->Pinyin = rest.substr(1, close - 1);
    rest.remove_prefix(close + 1);
  }
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return rest.empty() && !pointer->Traditional.empty();
}

// Whether every sense (classifier notes apart) only points elsewhere.
bool PointsOnly(const entries::Entry& entry) {
  bool pointer = false;
  Pointer unused;
  for (const std::string& sense : entry.Senses) {
    if (IsNote(sense)) continue;
    if (!ParsePointer(sense, &unused)) return false;
    pointer = true;
  }
  return pointer;
}

bool AllBound(const entries::Entry& entry) {
  bool bound = false;
  for (const std::string& sense : entry.Senses) {
    if (IsNote(sense)) continue;
    if (!IsBound(sense)) return false;
    bound = true;
  }
  return bound;
}

bool SamePinyin(std::string_view a, std::string_view b, bool anyCase) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return anyCase ? std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y))
                          : x == y;
         });
}

// The entry a pointer names: its traditional form (or, failing that, its simplified one) with the reading it
// gives, in any case when no entry has it as written; the first of that form when it gives none.
bool PointedEntry(const Lexicon& words, const Pointer& pointer, entries::Entry* out) {
  std::vector<entries::Entry> found;
  bool simplified = false;
  if (!words.EntriesOf(words.Find(pointer.Traditional), &found) || found.empty()) {
    if (!words.EntriesOf(words.Find(pointer.Simplified), &found)) return false;
    simplified = true;
  }
  auto named = [&](const entries::Entry& entry) {
    return simplified ? entry.Simplified == pointer.Simplified : entry.Traditional == pointer.Traditional;
  };
  for (bool anyCase : {false, true}) {
    for (const entries::Entry& entry : found) {
      if (named(entry) && (pointer.Pinyin.empty() || SamePinyin(entry.Pinyin, pointer.Pinyin, anyCase))) {
        *out = entry;
        return true;
      }
    }
  }
  return false;
}

size_t Characters(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); count++) NextUtf8(text, &at);
  return count;
}

// The first senses of the word a pointer names, joined by "; ", at most about PointedSensesLength characters;
// "" when it names no word with senses of its own within PointerHops.
std::string PointedSenses(const Lexicon& words, Pointer pointer) {
  entries::Entry entry;
  for (int hop = 0; hop < PointerHops; hop++) {
    if (!PointedEntry(words, pointer, &entry)) return "";
    std::string out;
    size_t length = 0;
    for (const std::string& sense : entry.Senses) {
      Pointer unused;
      if (IsNote(sense) || ParsePointer(sense, &unused)) continue;
      size_t more = Characters(sense) + (out.empty() ? 0 : 2);
      if (!out.empty() && length + more > PointedSensesLength) break;
      if (out.empty() && more > PointedSensesLength) {
        // A first sense longer than the whole: cut at the last space that fits.
        size_t at = 0, cut = 0;
        for (size_t count = 0; at < sense.size() && count < PointedSensesLength; count++) {
          if (sense[at] == ' ') cut = at;
          NextUtf8(sense, &at);
        }
        return sense.substr(0, cut ? cut : at) + "...";
      }
      if (!out.empty()) out += "; ";
      out += sense;
      length += more;
    }
    if (!out.empty()) return out;
    // Only pointers again: follow the first one.
    bool next = false;
    for (const std::string& sense : entry.Senses)
      if (!IsNote(sense) && ParsePointer(sense, &pointer)) {
        next = true;
        break;
      }
    if (!next) return "";
  }
  return "";
}

// Whether a name's entry is a place's: a sense with a word of places, or one that points to a place's name.
bool IsPlace(const entries::Entry& entry) {
  static constexpr std::string_view PlaceWords[] = {
      "city",      "county",     "province", "river",  "mountain", "mountains", "mt",     "mount",   "district",
      "prefecture", "township",  "town",     "village", "island",  "islands",   "lake",   "region",  "municipality",
      "capital",   "suburb",     "port",     "peninsula", "sea",   "bay",       "valley", "state",   "country",
      "taiwan"};
  static constexpr std::string_view PlaceEnds[] = {"市", "區", "区", "縣", "县", "鄉", "乡", "省", "鎮", "镇",
                                                   "村", "州", "山", "河", "江", "湖", "島", "岛", "灣", "湾",
                                                   "港", "峽", "峡", "嶺", "岭", "峰", "海"};
  for (const std::string& sense : entry.Senses) {
    std::string word;
    for (size_t at = 0; at <= sense.size(); at++) {
      char c = at < sense.size() ? sense[at] : ' ';
      if (std::isalpha(static_cast<unsigned char>(c))) {
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        continue;
      }
      if (std::find(std::begin(PlaceWords), std::end(PlaceWords), word) != std::end(PlaceWords)) return true;
      word.clear();
    }
    Pointer pointer;
    if (ParsePointer(sense, &pointer)) {
      for (std::string_view end : PlaceEnds) {
        std::string_view form = pointer.Traditional;
        if (form.size() > end.size() && form.compare(form.size() - end.size(), end.size(), end) == 0) return true;
      }
    }
  }
  return false;
}

// The words after which a character is counted or pointed at, and shows its classifier senses first.
constexpr char CountingWords[] = "<number> 這 那 哪 每 幾 各 某 該 此 整 多少 好幾";

bool OneCharacter(std::string_view word) {
  size_t at = 0;
  if (word.empty()) return false;
  NextUtf8(word, &at);
  return at == word.size();
}

}  // namespace

const ReadingRule* RuleForUse(const std::vector<entries::Entry>& entries, std::string_view word,
                              std::string_view before, std::string_view after) {
  if (!OneCharacter(word)) return nullptr;
  // The rules of each character, in the table's order.
  static const std::unordered_map<std::string_view, std::vector<const ReadingRule*>> byCharacter = [] {
    std::unordered_map<std::string_view, std::vector<const ReadingRule*>> index;
    for (const ReadingRule& rule : ReadingRules()) index[rule.Character].push_back(&rule);
    return index;
  }();
  // The first rule in the table's order among those of the word's traditional forms: itself, and those its
  // entries say it is the simplified form of.
  const ReadingRule* found = nullptr;
  std::optional<Side> previous, next;
  auto first = [&](std::string_view form) {
    auto rules = byCharacter.find(form);
    if (rules == byCharacter.end()) return;
    if (!previous) {
      previous = SideOf(before, true);
      next = SideOf(after, false);
    }
    for (const ReadingRule* rule : rules->second) {
      if (found && found < rule) break;
      if (Meets(rule->Before, *previous, true) && Meets(rule->After, *next, false)) {
        found = rule;
        break;
      }
    }
  };
  first(word);
  for (const entries::Entry& entry : entries) {
    if (entry.Simplified == word && entry.Traditional != word && OneCharacter(entry.Traditional))
      first(entry.Traditional);
  }
  return found;
}

void OrderForUse(const Lexicon& words, std::vector<entries::Entry>* entries, std::string_view word,
                 std::string_view before, std::string_view after) {
  if (entries->empty()) return;
  bool one = OneCharacter(word);
  const ReadingRule* rule = one ? RuleForUse(*entries, word, before, after) : nullptr;
  std::optional<Side> previous;
  auto follows = [&](const char* words) {
    if (!previous) previous = SideOf(before, true);
    return Meets(Neighbour{Neighbour::Is, words}, *previous, true);
  };
  // A character counted or pointed at is a classifier: its classifier senses first (三台, 這本).
  bool counted = one && follows(CountingWords);
  std::optional<bool> afterPlace;
  std::vector<int> ranks;
  ranks.reserve(entries->size());
  for (entries::Entry& entry : *entries) {
    bool selected = rule && entry.Pinyin == rule->Reading;
    bool bound = one && AllBound(entry);
    bool pointer = PointsOnly(entry);
    bool name = IsName(entry);
    // A place's name after a word of going or being somewhere stands with the common words, even when it
    // only points to the place's full name (大同: see 大同市).
    if (name && !afterPlace) afterPlace = follows("<place>");
    bool place = name && *afterPlace && IsPlace(entry);
    if (pointer) {
      for (std::string& sense : entry.Senses) {
        Pointer target;
        if (!ParsePointer(sense, &target)) continue;
        std::string senses = PointedSenses(words, target);
        if (!senses.empty()) sense += ": " + senses;
      }
    }
    bool classifier = counted && std::any_of(entry.Senses.begin(), entry.Senses.end(), IsClassifier);
    if (classifier || (one && !bound && std::any_of(entry.Senses.begin(), entry.Senses.end(), IsBound))) {
      // Moving bound forms back would bring a dated sense forward (較: "(literary) to dispute"): those go after
      // the bound forms.
      bool freeing = one && !bound;
      auto kind = [&](const std::string& sense) {
        if (classifier && IsClassifier(sense)) return 0;
        if (IsNote(sense)) return 4;
        if (freeing && IsBound(sense)) return 2;
        return freeing && IsDated(sense) ? 3 : 1;
      };
      std::stable_sort(entry.Senses.begin(), entry.Senses.end(),
                       [&](const std::string& a, const std::string& b) { return kind(a) < kind(b); });
    }
    // The rules in the order they hold: the selected reading first, then a counted word's classifiers, then
    // the typed form's own entries before other forms' (those that share its simplified form: 圣 for 聖), then
    // pointers after senses of their own, names after common words (bound forms alone among these: 機 before
    // the surname Ji), bound forms alone after free senses.
    bool otherForm = entry.Traditional != word;
    ranks.push_back((selected ? 0 : 64) + (counted && !classifier ? 32 : 0) + (otherForm ? 16 : 0) +
                    (pointer && !place ? 4 : 0) + (name && !place ? 2 : 0) + (bound ? 1 : 0));
  }
  if (std::is_sorted(ranks.begin(), ranks.end())) return;
  std::vector<size_t> order(ranks.size());
  for (size_t i = 0; i < order.size(); i++) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ranks[a] < ranks[b]; });
  std::vector<entries::Entry> sorted;
  sorted.reserve(order.size());
  for (size_t i : order) sorted.push_back(std::move((*entries)[i]));
  *entries = std::move(sorted);
}

const std::string& UseContexts::Of(KeyNumber key, std::string_view word, std::string_view before,
                                   std::string_view after) {
  context_.clear();
  auto found = known_.find(key);
  if (found == known_.end()) {
    Word known;
    std::vector<entries::Entry> entries;
    words_.EntriesOf(key, &entries);
    known.One = OneCharacter(word);
    for (entries::Entry& entry : entries) {
      known.Name = known.Name || IsName(entry);
      if (known.One) known.Forms.push_back(entries::Entry{entry.Traditional, entry.Simplified, "", {}, ""});
    }
    found = known_.emplace(key, std::move(known)).first;
  }
  const Word& known = found->second;
  if (!known.One && !known.Name) return context_;
  std::optional<Side> previous;
  auto follows = [&](const char* words) {
    if (!previous) previous = SideOf(before, true);
    return Meets(Neighbour{Neighbour::Is, words}, *previous, true);
  };
  if (known.One) {
    const ReadingRule* rule = RuleForUse(known.Forms, word, before, after);
    context_ += rule ? std::to_string(rule - ReadingRules().data()) : "-";
    context_ += follows(CountingWords) ? 'c' : '-';
  }
  if (known.Name) context_ += follows("<place>") ? 'p' : '-';
  return context_;
}

}  // namespace lexicon
