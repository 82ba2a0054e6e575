// SPDX-License-Identifier: MIT
// Reader view, the page pane's documents: the latest gloss as the page (the copied text with each word's reading
// over it in tone colours), as the word list, and a word's card.
#include <set>
#include <unordered_set>

#include "../codepages/codepage.h"
#include "inside.h"

namespace reader {

namespace {

// Spacing for a pane whose sense text is 16 pixels high; the pane scales it with its font.
constexpr int WordGap = 6;
constexpr int ParagraphSpace = 10;
constexpr int CardIndent = 24;
// The card lists at most this many of the words that begin with its word.
constexpr size_t CardLongerWords = 30;

struct Syllable {
  std::string Numbered;  // as CC-CEDICT writes it ("xue2")
  int Tone;              // 1 to 5, 0 for none
};

std::vector<Syllable> SyllablesOf(std::string_view pinyin) {
  std::vector<Syllable> syllables;
  size_t at = 0;
  while (at < pinyin.size()) {
    size_t end = pinyin.find(' ', at);
    if (end == std::string_view::npos) end = pinyin.size();
    std::string_view syllable = pinyin.substr(at, end - at);
    if (!syllable.empty()) {
      char last = syllable.back();
      syllables.push_back(Syllable{std::string(syllable), last >= '1' && last <= '5' ? last - '0' : 0});
    }
    at = end + 1;
  }
  return syllables;
}

// The first reading and sense of a word: its first entry's, or its dictionary line's without entries.
struct FirstOf {
  std::string Pinyin, Sense;
};
FirstOf FirstReading(const entries::WordEntries& word) {
  if (!word.Entries.empty()) {
    const entries::Entry& entry = word.Entries.front();
    return FirstOf{entry.Pinyin, entry.Senses.empty() ? "" : entry.Senses.front()};
  }
  entries::DictionaryEntry line;
  if (word.Line.empty() || !entries::ParseDictionaryLine(word.Line, &line) || line.Readings.empty()) return FirstOf{};
  const entries::Reading& reading = line.Readings.front();
  return FirstOf{reading.Pinyin, reading.Glosses.empty() ? "" : reading.Glosses.front()};
}

entries::ReadingStyle CardStyle(int style) { return StyleOf(style == StyleNoReadings ? StyleToneMarks : style); }

COLORREF ToneColour(int tone, const PageLook& look) {
  return look.ToneColours && tone >= 1 && tone <= page::ToneCount ? look.Colours.Tones[tone - 1] : look.Colours.Text;
}

// A reading in the style, each syllable in its tone's colour: joined as one word in tone marks and zhuyin (whose
// tone signs end each syllable), apart by spaces in numbers; spaced, every style apart by spaces.
page::Ruby ReadingOf(const std::vector<Syllable>& syllables, const PageLook& look, bool spaced) {
  page::Ruby ruby;
  ruby.Colour = look.Colours.Text;
  entries::ReadingStyle style = CardStyle(look.Style);
  for (size_t s = 0; s < syllables.size(); s++) {
    if (s > 0 && (spaced || style == entries::ReadingStyle::Numbers)) {
      ruby.Text += u' ';
      ruby.Colours.push_back(page::Colouring{1, look.Colours.Text});
    }
    std::u16string text = Utf8ToUtf16(entries::StyleReading(syllables[s].Numbered, style));
    ruby.Colours.push_back(page::Colouring{static_cast<uint32_t>(text.size()), ToneColour(syllables[s].Tone, look)});
    ruby.Text += text;
  }
  return ruby;
}

// A Jyutping reading as the fronts show it ("*" before a built one, see JyutpingText), each syllable in its tone's
// colour; the mark of a built reading in the quiet colour.
page::Ruby JyutpingOf(std::string_view jyutping, const PageLook& look) {
  page::Ruby ruby;
  ruby.Colour = look.Colours.Text;
  ruby.Text = Utf8ToUtf16(jyutping);
  size_t at = 0;
  if (jyutping.starts_with("*")) {
    ruby.Colours.push_back(page::Colouring{1, look.Colours.Quiet});
    at = 1;
  }
  std::vector<int> tones = entries::JyutpingTones(jyutping.substr(at));
  size_t syllable = 0;
  while (at < jyutping.size()) {
    size_t end = jyutping.find(' ', at);
    if (end == std::string_view::npos) end = jyutping.size();
    int tone = syllable < tones.size() ? tones[syllable] : 0;
    COLORREF colour = look.ToneColours && tone >= 1 && tone <= page::JyutpingToneCount
                          ? look.Colours.JyutpingTones[tone - 1]
                          : look.Colours.Text;
    if (end > at) {
      uint32_t units = static_cast<uint32_t>(Utf8ToUtf16(jyutping.substr(at, end - at)).size());
      ruby.Colours.push_back(page::Colouring{units, colour});
      syllable++;
    }
    if (end < jyutping.size()) ruby.Colours.push_back(page::Colouring{1, look.Colours.Text});
    at = end + 1;
  }
  return ruby;
}

page::Run TextRun(std::string_view text, page::Role role, COLORREF colour, int word = -1) {
  page::Run run;
  run.Text = Utf8ToUtf16(text);
  run.Of = role;
  run.Colour = colour;
  run.Word = word;
  return run;
}

// A word of the page: its characters, its reading over them (and its Cantonese one under that, when asked and
// known), a gap before it; a word the reader knows without its reading, in a quieter colour.
page::Run PageWord(const Item& item, const entries::WordEntries* entries, int number, const PageLook& look) {
  page::Run run = TextRun(item.Typed, page::Role::Characters, look.Colours.Text, number);
  run.Gap = WordGap;
  if (!entries) {
    // A sign, or a character without an entry: no word to choose; a sign that ends a clause keeps to its word.
    run.Word = -1;
    run.Gap = 0;
    run.BreakBefore = run.Text.empty() || !page::StartsNoLine(run.Text.front());
    return run;
  }
  const GlossEntries& gloss = EntriesOfGloss();
  size_t distinct = static_cast<size_t>(gloss.Of[static_cast<size_t>(number)]);
  if (distinct < gloss.Known.size() && gloss.Known[distinct]) {
    run.Colour = look.Colours.Quiet;
    return run;
  }
  std::vector<Syllable> syllables = SyllablesOf(FirstReading(*entries).Pinyin);
  if (look.Style != StyleNoReadings) run.Reading = ReadingOf(syllables, look, false);
  if (look.SecondReadings && distinct < gloss.Jyutping.size() && !gloss.Jyutping[distinct].empty()) {
    // Alone when there is no Mandarin row: in the first row's place.
    (run.Reading.Text.empty() ? run.Reading : run.Second) = JyutpingOf(gloss.Jyutping[distinct], look);
  }
  // The characters in their syllables' colours, where each character has one.
  if (look.CharacterColours && look.ToneColours) {
    std::u16string_view text(run.Text);
    std::vector<page::Colouring> colours;
    size_t at = 0;
    for (const Syllable& syllable : syllables) {
      if (at >= text.size()) break;
      uint32_t units = text[at] >= 0xD800 && text[at] <= 0xDBFF && at + 1 < text.size() ? 2 : 1;
      colours.push_back(page::Colouring{units, ToneColour(syllable.Tone, look)});
      at += units;
    }
    if (at == text.size()) run.Colours = std::move(colours);
  }
  return run;
}

const entries::WordEntries* EntriesOfItem(size_t i) {
  const GlossEntries& gloss = EntriesOfGloss();
  if (i >= gloss.Of.size() || gloss.Of[i] < 0) return nullptr;
  const entries::WordEntries& word = gloss.Words[static_cast<size_t>(gloss.Of[i])];
  return word.Entries.empty() && word.Line.empty() ? nullptr : &word;
}

page::Paragraph NoteParagraph(std::string_view text, const PageLook& look) {
  page::Paragraph paragraph;
  paragraph.Runs.push_back(TextRun(text, page::Role::Note, look.Colours.Quiet));
  paragraph.SpaceAfter = ParagraphSpace;
  return paragraph;
}

void Page(const PageLook& look, page::Document* out) {
  const std::vector<Item>& items = GlossItems();
  const GlossEntries& gloss = EntriesOfGloss();
  if (!gloss.Problem.empty())
    out->Paragraphs.push_back(NoteParagraph("(" + gloss.Problem + ": the dictionary's own lines are shown)", look));
  page::Paragraph paragraph;
  paragraph.SpaceAfter = ParagraphSpace;
  auto end = [&] {
    if (!paragraph.Runs.empty()) out->Paragraphs.push_back(std::move(paragraph));
    paragraph = page::Paragraph{};
    paragraph.SpaceAfter = ParagraphSpace;
  };
  for (size_t i = 0; i < items.size(); i++) {
    const Item& item = items[i];
    switch (item.What) {
      case Item::Word:
        paragraph.Runs.push_back(PageWord(item, EntriesOfItem(i), static_cast<int>(i), look));
        break;
      case Item::Text: {
        page::Run run = TextRun(item.Typed, page::Role::Characters, look.Colours.Text);
        run.Gap = WordGap;
        paragraph.Runs.push_back(std::move(run));
        break;
      }
      case Item::Break:
        end();
        break;
      case Item::Note:
        end();
        out->Paragraphs.push_back(NoteParagraph(item.Typed, look));
        break;
    }
  }
  end();
  // The words' distinct forms, new and known, in a line at the end.
  std::set<std::string_view> fresh, known;
  for (size_t i = 0; i < items.size(); i++) {
    const entries::WordEntries* word = items[i].What == Item::Word ? EntriesOfItem(i) : nullptr;
    if (!word || word->Entries.empty()) continue;
    size_t distinct = static_cast<size_t>(gloss.Of[i]);
    (distinct < gloss.Known.size() && gloss.Known[distinct] ? known : fresh).insert(items[i].Typed);
  }
  if (!fresh.empty() || !known.empty())
    out->Paragraphs.push_back(NoteParagraph(std::to_string(fresh.size()) + " new words, " +
                                                std::to_string(known.size()) + " known",
                                            look));
}

// The word list: a line for each word, the word bold and larger than its senses, wrapped lines under the senses;
// a word met before in the text, or known, shows its reading and first sense only, and a sign joins the line
// before it.
void WordList(const PageLook& look, page::Document* out) {
  const std::vector<Item>& items = GlossItems();
  const GlossEntries& gloss = EntriesOfGloss();
  entries::ReadingStyle style = CardStyle(look.Style);
  if (!gloss.Problem.empty())
    out->Paragraphs.push_back(NoteParagraph("(" + gloss.Problem + ": the dictionary's own lines are shown)", look));
  std::vector<bool> met(gloss.Words.size(), false);
  bool afterWord = false;
  for (size_t i = 0; i < items.size(); i++) {
    const Item& item = items[i];
    if (item.What == Item::Break) {
      afterWord = false;
      out->Paragraphs.push_back(page::Paragraph{});
      continue;
    }
    if (item.What != Item::Word) {
      afterWord = false;
      out->Paragraphs.push_back(NoteParagraph(item.Typed, look));
      out->Paragraphs.back().Runs.back().Of = item.What == Item::Note ? page::Role::Note : page::Role::Sense;
      if (item.What == Item::Text) out->Paragraphs.back().Runs.back().Colour = look.Colours.Text;
      continue;
    }
    const entries::WordEntries* word = EntriesOfItem(i);
    if (!word && afterWord) {
      page::Run sign = TextRun(item.Typed, page::Role::Headword, look.Colours.Text);
      sign.Gap = WordGap;
      out->Paragraphs.back().Runs.push_back(std::move(sign));
      continue;
    }
    page::Paragraph paragraph;
    paragraph.HangAtRun = 1;
    paragraph.SpaceAfter = ParagraphSpace / 2;
    paragraph.Runs.push_back(TextRun(item.Typed, page::Role::Headword, look.Colours.Text, static_cast<int>(i)));
    std::string rest;
    size_t distinct = gloss.Of[i] < 0 ? 0 : static_cast<size_t>(gloss.Of[i]);
    bool known = distinct < gloss.Known.size() && gloss.Known[distinct];
    std::string jyutping =
        look.SecondReadings && word && distinct < gloss.Jyutping.size() ? gloss.Jyutping[distinct] : "";
    if (word && (met[distinct] || known)) {
      FirstOf first = FirstReading(*word);
      rest = "[" + entries::StyleReading(first.Pinyin, style) + "] " + (jyutping.empty() ? "" : "{" + jyutping + "} ") +
             entries::StyleReadingsInText(first.Sense, style);
    } else if (word) {
      met[distinct] = true;
      rest = entries::ReaderLine(*word, item.Typed, style, jyutping);
      if (rest.compare(0, item.Typed.size(), item.Typed) == 0) rest.erase(0, item.Typed.size());
      while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    }
    if (!rest.empty()) {
      page::Run senses = TextRun(rest, page::Role::Sense, look.Colours.Text);
      senses.Gap = WordGap * 2;
      paragraph.Runs.push_back(std::move(senses));
    }
    out->Paragraphs.push_back(std::move(paragraph));
    afterWord = word != nullptr;
  }
}

}  // namespace

void PageDocument(BOOL wordList, const PageLook* look, page::Document* out) {
  *out = page::Document{};
  PageLook shown = look ? *look : PageLook{};
  if (wordList) WordList(shown, out);
  else Page(shown, out);
}

// The card: the word as typed; each reading of its own entries in the style with its senses numbered; the entries
// of its other forms; then the words that begin with it, as "Single Definition" lists them.
void WordCard(int number, const PageLook* look, page::Document* out) {
  *out = page::Document{};
  PageLook shown = look ? *look : PageLook{};
  const std::vector<Item>& items = GlossItems();
  if (number < 0 || static_cast<size_t>(number) >= items.size()) return;
  const Item& item = items[static_cast<size_t>(number)];
  entries::ReadingStyle style = CardStyle(shown.Style);
  page::Paragraph head;
  head.Runs.push_back(TextRun(item.Typed, page::Role::Headword, shown.Colours.Text, number));
  head.SpaceAfter = ParagraphSpace / 2;
  const entries::WordEntries* word = EntriesOfItem(static_cast<size_t>(number));
  if (word) {
    // The card's own controls beside the word: whether it is known (a check the reader turns), and keeping it.
    const GlossEntries& gloss = EntriesOfGloss();
    size_t distinct = static_cast<size_t>(gloss.Of[static_cast<size_t>(number)]);
    bool known = distinct < gloss.Known.size() && gloss.Known[distinct];
    page::Run knownControl = TextRun(known ? "[x] Known" : "[ ] Known", page::Role::Sense, shown.Colours.Text,
                                     CardKnownControl);
    knownControl.Gap = CardIndent;
    head.Runs.push_back(std::move(knownControl));
    page::Run saveControl = TextRun("Save Word", page::Role::Sense, shown.Colours.Text, CardSaveControl);
    saveControl.Gap = CardIndent / 2;
    head.Runs.push_back(std::move(saveControl));
  }
  out->Paragraphs.push_back(std::move(head));
  if (!word) {
    out->Paragraphs.push_back(NoteParagraph("No entry holds this text.", shown));
    return;
  }
  auto senses = [&](const std::vector<std::string>& list) {
    for (size_t s = 0; s < list.size(); s++) {
      page::Paragraph sense;
      sense.Indent = CardIndent;
      sense.HangAtRun = 1;
      sense.Runs.push_back(TextRun(std::to_string(s + 1) + ".", page::Role::Sense, shown.Colours.Quiet));
      sense.Runs.back().Gap = CardIndent / 2;
      page::Run text = TextRun(entries::StyleReadingsInText(list[s], style), page::Role::Sense, shown.Colours.Text);
      text.Gap = WordGap;
      sense.Runs.push_back(std::move(text));
      out->Paragraphs.push_back(std::move(sense));
    }
  };
  auto reading = [&](std::string_view pinyin, std::string_view form) {
    page::Paragraph line;
    if (!form.empty()) line.Runs.push_back(TextRun(form, page::Role::Characters, shown.Colours.Text));
    page::Ruby ruby = ReadingOf(SyllablesOf(pinyin), shown, true);
    page::Run run;
    run.Text = ruby.Text;
    run.Colours = ruby.Colours;
    run.Colour = shown.Colours.Text;
    run.Of = page::Role::Sense;
    run.Gap = WordGap;
    line.Runs.push_back(std::move(run));
    out->Paragraphs.push_back(std::move(line));
  };
  std::vector<const entries::Entry*> others;
  for (const entries::Entry& entry : word->Entries) {
    if (entry.Traditional != item.Typed && entry.Simplified != item.Typed) {
      others.push_back(&entry);
      continue;
    }
    reading(entry.Pinyin, "");
    senses(entry.Senses);
  }
  if (word->Entries.empty()) {
    entries::DictionaryEntry line;
    if (entries::ParseDictionaryLine(word->Line, &line))
      for (const entries::Reading& r : line.Readings) {
        reading(r.Pinyin, "");
        senses(r.Glosses);
      }
  }
  // Its Cantonese readings after the Mandarin ones, the first first, in the tone colours.
  lexicon::Cantonese cantonese;
  const lexicon::Lexicon* words = Words(nullptr);
  if (shown.SecondReadings && words && item.Key != lexicon::NoKey && words->Jyutping(item.Key, &cantonese)) {
    page::Paragraph line;
    line.HangAtRun = 1;
    line.Runs.push_back(TextRun("Jyutping", page::Role::Sense, shown.Colours.Quiet));
    for (size_t r = 0; r < cantonese.Readings.size(); r++) {
      page::Ruby ruby = JyutpingOf((r == 0 && cantonese.Built ? "*" : "") + cantonese.Readings[r], shown);
      page::Run run = TextRun("", page::Role::Sense, shown.Colours.Text);
      run.Text = (r + 1 < cantonese.Readings.size() ? ruby.Text + u"," : ruby.Text);
      run.Colours = ruby.Colours;
      if (r + 1 < cantonese.Readings.size()) run.Colours.push_back(page::Colouring{1, shown.Colours.Text});
      run.Gap = WordGap;
      line.Runs.push_back(std::move(run));
    }
    if (cantonese.Built) {
      line.Runs.push_back(TextRun("(built from its characters)", page::Role::Sense, shown.Colours.Quiet));
      line.Runs.back().Gap = WordGap;
    }
    out->Paragraphs.push_back(std::move(line));
  }
  if (!others.empty()) {
    out->Paragraphs.back().SpaceAfter = ParagraphSpace;
    out->Paragraphs.push_back(NoteParagraph("Its other forms", shown));
    for (const entries::Entry* entry : others) {
      reading(entry->Pinyin, entry->Traditional);
      senses(entry->Senses);
    }
  }
  if (!words) return;
  bool more = false;
  std::vector<std::string> longer = ListWords(*words, item.Typed, style, &more);
  std::vector<std::string> kept;
  for (const std::string& line : longer) {
    // Its own lines are shown above.
    if (line.compare(0, item.Typed.size() + 1, item.Typed + " ") == 0) continue;
    if (kept.size() == CardLongerWords) {
      more = true;
      break;
    }
    kept.push_back(line);
  }
  if (kept.empty()) return;
  out->Paragraphs.back().SpaceAfter = ParagraphSpace;
  out->Paragraphs.push_back(NoteParagraph("Words that begin with it", shown));
  out->Paragraphs.back().SpaceAfter = 0;
  for (const std::string& line : kept) {
    page::Paragraph listed;
    listed.Indent = CardIndent;
    listed.Runs.push_back(TextRun(line, page::Role::Sense, shown.Colours.Text));
    out->Paragraphs.push_back(std::move(listed));
  }
  if (more) out->Paragraphs.push_back(NoteParagraph("(more words than these)", shown));
}

}  // namespace reader
