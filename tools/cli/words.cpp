// SPDX-License-Identifier: MIT
// --all and --json over the reader's dictionary: each headword, sign or run of other text of a line on a line
// (or as an object) of its own, words with their whole entries, the typed form's first.
#include <nlohmann/json.hpp>

#include <unordered_map>

#include "codepages/codepage.h"
#include "gloss.h"

namespace cli {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string Json(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// A JSON string of text that is valid UTF-8 (the line's own, as decoded), written straight: the members that
// every piece has are the output's bulk.
void AppendJsonString(std::string* out, std::string_view text) {
  static const char Hex[] = "0123456789abcdef";
  *out += '"';
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      *out += '\\';
      *out += c;
    } else if (byte < 0x20) {
      *out += "\\u00";
      *out += Hex[byte >> 4];
      *out += Hex[byte & 15];
    } else {
      *out += c;
    }
  }
  *out += '"';
}

// The known words for --json, and what each word typed was found to be, so that its forms are looked up once.
const keep::KnownWords* Known = nullptr;
std::unordered_map<std::string, bool> KnownTyped;

bool KnownOf(const std::string& typed, const lexicon::Lexicon& words) {
  if (!Known || Known->Count() == 0) return false;
  auto found = KnownTyped.find(typed);
  if (found != KnownTyped.end()) return found->second;
  bool known = Known->IsKnown(typed, &words);
  KnownTyped.emplace(typed, known);
  return known;
}

}  // namespace

void UseKnownWords(const keep::KnownWords* known) {
  Known = known;
  KnownTyped.clear();
}

std::string WordForm(const std::vector<entries::Entry>& found, const std::string& typed, const Options& options,
                     const lexicon::Cantonese* jyutping) {
  if (!options.Json) {
    std::string head = found.empty() ? typed : found.front().Simplified.empty() ? found.front().Traditional
                                                                                  : found.front().Simplified;
    std::string cantonese = jyutping ? lexicon::JyutpingText(*jyutping, true) : "";
    return "    " + head + ' ' + entries::FormatEntries(found, typed, options.Style, cantonese) + '\n';
  }
  nlohmann::ordered_json readings = nlohmann::ordered_json::array();
  for (const entries::Entry& entry : found) {
    nlohmann::ordered_json glosses = nlohmann::ordered_json::array();
    for (const std::string& sense : entry.Senses) glosses.push_back(entries::StyleReadingsInText(sense, options.Style));
    nlohmann::ordered_json reading = {{"traditional", entry.Traditional}, {"simplified", entry.Simplified}};
    if (options.Style != entries::ReadingStyle::None)
      reading["pinyin"] = entries::StyleReading(entry.Pinyin, options.Style);
    reading["glosses"] = std::move(glosses);
    readings.push_back(std::move(reading));
  }
  std::string head = found.empty() ? typed : found.front().Simplified;
  std::string out = ",\"headword\":" + Json(head) + ",\"readings\":" + Json(readings);
  if (options.Jyutping) {
    nlohmann::ordered_json cantonese;  // null for none
    if (jyutping && !jyutping->Readings.empty())
      cantonese = {{"readings", jyutping->Readings}, {"built", jyutping->Built}};
    out += ",\"jyutping\":" + Json(cantonese);
  }
  return out + "}\n";
}

std::string GlossWords(const std::string& piece, bool whole, const Options& options, const LinePlace& place,
                       MissingCharacters* missing, const lexicon::Lexicon& words, ShownWords* shown, size_t* taken,
                       lexicon::UseContexts* contexts, std::string* before) {
  // The piece as UTF-8, with the input byte where each character starts (and the end), so that what is taken
  // is told in the input's bytes; malformed bytes are counted and shown as U+FFFD.
  std::string_view input(piece);
  if (whole && !input.empty() && input.back() == '\n') input.remove_suffix(1);
  if (whole && !input.empty() && input.back() == '\r') input.remove_suffix(1);
  std::string text;
  std::vector<size_t> origin;
  text.reserve(input.size());
  origin.reserve(input.size() + 1);
  for (size_t at = 0; at < input.size();) {
    size_t end = CharEnd(piece, at, options.Big5);
    std::string_view bytes = input.substr(at, end - at);
    if (options.Big5) {
      text += Big5ToUtf8(bytes);
    } else {
      size_t next = 0;
      char32_t ch = NextUtf8(bytes, &next);
      if (ch == 0xFFFD && bytes != "\xEF\xBF\xBD") missing->Malformed++;
      if (ch == 0xFFFD) AppendUtf8(text, ch);
      else text += bytes;
    }
    origin.resize(text.size(), at);
    at = end;
  }
  origin.push_back(input.size());

  size_t takenText = 0;
  std::vector<lexicon::Piece> pieces = lexicon::Split(words, text, whole, &takenText);
  size_t glossed = pieces.size();  // the pieces glossed here; the rest only stand beside them
  if (!whole) {
    // The piece is taken up to an input character's start: one that decodes to several (a Big5 pair shown as
    // two signs) is glossed whole with the next piece. The last piece taken waits for the next piece too: its
    // neighbour after it, which the order by use reads, is then one that the rest of the line cannot change.
    // Unless that would leave nothing taken.
    size_t kept = pieces.size(), start = takenText;
    if (kept > 1) start = pieces[--kept].Start;
    while (start > 0 && start < text.size() && origin[start - 1] == origin[start]) start--;
    while (kept > 0 && pieces[kept - 1].Start + pieces[kept - 1].Length > start) start = std::min(start, pieces[--kept].Start);
    if (start > 0) {
      takenText = start;
      glossed = kept;
    }
  }
  *taken = whole ? piece.size() : origin[takenText];

  std::string out;
  // Places count the input's characters, as the line's pieces do: the characters before the one that text byte
  // `to` comes from.
  size_t chars = 0, counted = 0;  // input characters before the one at text byte `counted`
  auto charsTo = [&](size_t to) {
    while (counted < to) {
      size_t from = origin[counted];
      while (counted < to && origin[counted] == from) counted++;
      if (counted < to || origin[counted] != from) chars++;
    }
    return place.CharBase + chars;
  };
  std::string key, fileMember;
  std::vector<entries::Entry> found;
  auto textOf = [&](size_t i) {
    return i < pieces.size() ? std::string_view(text).substr(pieces[i].Start, pieces[i].Length) : std::string_view();
  };
  for (size_t i = 0; i < glossed; i++) {
    const lexicon::Piece& part = pieces[i];
    std::string typed = text.substr(part.Start, part.Length);
    if (!options.Json) {
      if (part.What != lexicon::Piece::Word) {
        std::string_view shownText = Trimmed(typed);
        if (!shownText.empty()) out.append(shownText).append("\n");
        continue;
      }
      out += typed;
    } else {
      out += "{\"text\":";
      AppendJsonString(&out, typed);
      out += ",\"start\":" + std::to_string(charsTo(part.Start));
      out += ",\"end\":" + std::to_string(charsTo(part.Start + part.Length));
      out += ",\"line\":" + std::to_string(place.Line);
      if (place.File) {
        if (fileMember.empty()) fileMember = ",\"file\":" + Json(*place.File);
        out += fileMember;
      }
      if (part.What != lexicon::Piece::Word) {
        out += ",\"match\":null}\n";
        continue;
      }
      out += ",\"match\":";
      AppendJsonString(&out, words.KeyText(part.Key));
      out += KnownOf(typed, words) ? ",\"known\":true" : ",\"known\":false";
    }
    // The pieces around the word, as the order by use reads them: the line's last word before the piece, or
    // its next after the piece, is no neighbour within it.
    std::string_view previous = i > 0 ? textOf(i - 1) : std::string_view(*before);
    std::string_view after = textOf(i + 1);
    key.assign(options.Json ? "J" : "A");
    key += static_cast<char>('0' + static_cast<int>(options.Style));
    key += typed;
    key += '\x1F';
    key += contexts->Of(part.Key, typed, previous, after);
    const std::string* kept = shown ? shown->Find(key) : nullptr;
    if (kept) {
      out += *kept;
      continue;
    }
    words.EntriesOf(part.Key, &found);
    lexicon::OrderForUse(words, &found, typed, previous, after);
    lexicon::Cantonese cantonese;
    bool read = options.Jyutping && words.Jyutping(part.Key, &cantonese);
    std::string form = WordForm(found, typed, options, read ? &cantonese : nullptr);
    out += shown ? shown->Keep(key, std::move(form)) : form;
  }
  if (glossed > 0) before->assign(textOf(glossed - 1));
  return out;
}

}  // namespace cli
