// SPDX-License-Identifier: MIT
// Flashcards: the saved or new words as notes, written in Anki's text-import format or as CSV.
#include "keep.h"

namespace keep {

namespace {

// Anki's fields are quoted when they hold the separator, a line break or a quote; a quote inside is doubled.
// The first field is quoted too when it starts with "#", which would make the line a comment.
std::string AnkiField(std::string_view text, bool first) {
  bool quoted = text.find_first_of("\t\r\n\"") != std::string_view::npos || (first && text.starts_with("#"));
  if (!quoted) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// RFC 4180: quoted when it holds a comma, a quote or a line break, a quote inside doubled.
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::vector<std::string> FieldsOf(const Note& note, bool html) {
  auto text = [html](std::string_view field) { return html ? HtmlEscape(field) : std::string(field); };
  std::string sentence;
  const Sentence& where = note.Where;
  size_t start = std::min(where.WordStart, where.Text.size());
  size_t length = std::min(where.WordLength, where.Text.size() - start);
  if (html && length > 0)
    sentence = HtmlEscape(where.Text.substr(0, start)) + "<b>" + HtmlEscape(where.Text.substr(start, length)) +
               "</b>" + HtmlEscape(where.Text.substr(start + length));
  else
    sentence = text(where.Text);
  return {text(note.Traditional), text(note.Simplified), text(note.Pinyin), text(note.Zhuyin), text(note.Jyutping),
          text(note.English),     sentence,              text(note.Source), NoteTag};
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

Note NoteOf(const SavedWord& word, const lexicon::Lexicon* words) {
  Note note;
  // The field holds the reading alone: a built one unmarked, as a flashcard field takes it.
  lexicon::Cantonese cantonese;
  for (const std::string* form : {&word.Traditional, &word.Simplified}) {
    lexicon::KeyNumber key = words && !form->empty() ? words->Find(*form) : lexicon::NoKey;
    if (key != lexicon::NoKey && words->Jyutping(key, &cantonese) && !cantonese.Readings.empty()) {
      note.Jyutping = cantonese.Readings.front();
      break;
    }
  }
  note.Traditional = word.Traditional;
  note.Simplified = word.Simplified;
  note.Pinyin = entries::StyleReading(word.Pinyin, entries::ReadingStyle::Marks);
  note.Zhuyin = entries::StyleReading(word.Pinyin, entries::ReadingStyle::Zhuyin);
  note.English = entries::StyleReadingsInText(word.English, entries::ReadingStyle::Marks);
  note.Where.Text = word.Sentence;
  // The word is found in its sentence by either form.
  for (const std::string* form : {&word.Traditional, &word.Simplified}) {
    size_t at = form->empty() ? std::string::npos : word.Sentence.find(*form);
    if (at == std::string::npos) continue;
    note.Where.WordStart = at;
    note.Where.WordLength = form->size();
    break;
  }
  note.Source = word.Source;
  return note;
}

Note NoteOf(const NewWord& word, std::string_view source, const lexicon::Lexicon* words) {
  SavedWord saved = SavedWordOf(word.Entries, word.Typed, word.Where.Text, source, "");
  Note note = NoteOf(saved, words);
  note.Where = word.Where;
  return note;
}

std::string AnkiText(const std::vector<Note>& notes) {
  std::string text = "#separator:tab\n#html:true\n#columns:";
  for (size_t i = 0; i < std::size(NoteColumns); i++) text += (i > 0 ? "\t" : "") + std::string(NoteColumns[i]);
  text += "\n#tags column:" + std::to_string(std::size(NoteColumns)) + "\n";
  for (const Note& note : notes) {
    std::vector<std::string> fields = FieldsOf(note, true);
    for (size_t i = 0; i < fields.size(); i++) text += (i > 0 ? "\t" : "") + AnkiField(fields[i], i == 0);
    text += '\n';
  }
  return text;
}

std::string CsvText(const std::vector<Note>& notes) {
  std::string text = "\xEF\xBB\xBF";
  for (size_t i = 0; i < std::size(NoteColumns); i++) text += (i > 0 ? "," : "") + std::string(NoteColumns[i]);
  text += "\r\n";
  for (const Note& note : notes) {
    std::vector<std::string> fields = FieldsOf(note, false);
    for (size_t i = 0; i < fields.size(); i++) text += (i > 0 ? "," : "") + CsvField(fields[i]);
    text += "\r\n";
  }
  return text;
}

}  // namespace keep
