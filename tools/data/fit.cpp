// SPDX-License-Identifier: MIT
// Fitting a dictionary line into what the panes hold: free senses first, then usage notes, examples, long senses.
#include "fit.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace datagen {

std::string LineText(const Line& line) {
  std::string text = line.headword;
  for (const std::string& form : line.simplified) text += " " + form;
  for (const Reading& reading : line.readings) {
    text += " [" + reading.pinyin + "] /";
    for (const Sense& sense : reading.senses) text += sense.text + "/";
  }
  return text;
}


namespace {

template <size_t N>
bool StartsWithOneOf(std::string_view text, const std::string_view (&leads)[N]) {
  return std::any_of(std::begin(leads), std::end(leads), [&](std::string_view lead) { return text.starts_with(lead); });
}

// Sense classes for fitting a line. Grammatical senses tell how a word is used, marked ones belong to an old or
// regional language; "(bound form)" and "(Tw)" are neither, since the readers are in Taiwan.
bool IsGrammaticalSense(std::string_view text) {
  for (std::string_view lead : {"classifier", "used", "(used", "(after"}) {
    if (text.starts_with(lead)) return true;
  }
  return false;
}

// The labels of a sense from an old or regional language.
constexpr std::string_view MarkedLabels[] = {"(literary)", "(archaic)", "(old)", "(dialect)", "(obsolete)"};

bool IsMarkedSense(std::string_view text) { return StartsWithOneOf(text, MarkedLabels); }

constexpr std::string_view Ellipsis = "...";

// The longest start of a sense that fits in room bytes with "..." after it, ending after a whole word; "" when
// not even its first word fits.
std::string CutAfterWord(const std::string& text, size_t room) {
  if (room <= Ellipsis.size()) return "";
  size_t keep = room - Ellipsis.size();
  size_t cut = std::string::npos;
  for (size_t space = text.find(' '); space != std::string::npos && space <= keep; space = text.find(' ', space + 1))
    cut = space;
  if (cut == std::string::npos || cut == 0) return "";
  return text.substr(0, cut) + std::string(Ellipsis);
}

// A sense cut at a character boundary, after a word where one ends in its second half, so that a line keeps
// something of its first sense whatever its length.
std::string CutAnywhere(const std::string& sense, size_t room) {
  size_t keep = room > Ellipsis.size() ? room - Ellipsis.size() : 0;
  size_t boundary = 0, space = 0;
  for (size_t i = 0; i < keep;) {
    size_t width = static_cast<unsigned char>(sense[i]) >= 0x80 ? 2 : 1;
    if (i + width > keep) break;
    if (sense[i] == ' ') space = i;
    i += width;
    boundary = i;
  }
  if (space > boundary / 2) boundary = space;
  return sense.substr(0, boundary) + std::string(Ellipsis);
}

// The earlier fitting, by the senses' places, kept to count the lines that FitLine writes otherwise. Within a
// reading the first sense stays first, grammatical senses come next, the others follow in order, marked senses
// last. Senses are then taken by need: the first reading's first three, one sense of each later reading, the
// first reading's others, the later readings' others, and last the readings made only of surnames and pointers.
// A sense that does not fit is cut after a word, marked "...", when at least a word of it fits; a pointer is kept
// whole or not at all.
void FitByPlace(Line& line, DictionaryCounts& counts) {
  for (Reading& reading : line.readings) {
    if (reading.senses.size() < 2) continue;
    auto rank = [](const Sense& sense) { return IsMarkedSense(sense.text) ? 2 : IsGrammaticalSense(sense.text) ? 0 : 1; };
    std::stable_sort(reading.senses.begin() + 1, reading.senses.end(),
                     [&](const Sense& a, const Sense& b) { return rank(a) < rank(b); });
  }
  auto onlyPointers = [](const Reading& reading) {
    return std::all_of(reading.senses.begin(), reading.senses.end(), [](const Sense& sense) { return sense.pointer; });
  };
  std::vector<std::pair<size_t, size_t>> order;  // (reading, sense) by need
  const size_t readings = line.readings.size();
  auto take = [&](size_t r, size_t from, size_t to) {
    for (size_t i = from; i < std::min(to, line.readings[r].senses.size()); ++i) order.emplace_back(r, i);
  };
  take(0, 0, 3);
  for (size_t r = 1; r < readings; ++r) {
    if (!onlyPointers(line.readings[r])) take(r, 0, 1);
  }
  take(0, 3, SIZE_MAX);
  for (size_t r = 1; r < readings; ++r) {
    if (!onlyPointers(line.readings[r])) take(r, 1, SIZE_MAX);
  }
  for (size_t r = 1; r < readings; ++r) {
    if (onlyPointers(line.readings[r])) take(r, 0, SIZE_MAX);
  }

  auto headBytes = [&] {
    size_t bytes = line.headword.size();
    for (const std::string& form : line.simplified) bytes += 1 + form.size();
    return bytes;
  };
  auto readingBytes = [&](size_t r) { return line.readings[r].pinyin.size() + 5; };  // " [" pinyin "] /"
  // The first sense, whole or cut: the other forms of the headword go first when it does not fit with them.
  const std::string& first = line.readings[0].senses[0].text;
  while (!line.simplified.empty() && headBytes() + readingBytes(0) + first.size() + 1 > LineBytesMax)
    line.simplified.pop_back();
  std::vector<std::vector<std::string>> kept(readings);
  for (size_t r = 0; r < readings; ++r) kept[r].resize(line.readings[r].senses.size());
  std::vector<std::vector<bool>> has(readings);
  for (size_t r = 0; r < readings; ++r) has[r].assign(line.readings[r].senses.size(), false);
  std::vector<bool> shown(readings, false);
  size_t used = headBytes();
  for (auto [r, i] : order) {
    const std::string& text = line.readings[r].senses[i].text;
    size_t opening = shown[r] ? 0 : readingBytes(r);
    std::string piece = text;
    if (used + opening + text.size() + 1 > LineBytesMax) {
      size_t room = used + opening + 1 < LineBytesMax ? LineBytesMax - used - opening - 1 : 0;
      // A pointer cut before the word it points to says nothing.
      piece = line.readings[r].senses[i].pointer ? "" : CutAfterWord(text, room);
      if (piece.empty() && r == 0 && i == 0) piece = CutAnywhere(text, room);
      if (piece.empty()) {
        ++counts.sensesDropped;
        continue;
      }
      ++counts.sensesCut;
    }
    kept[r][i] = piece;
    has[r][i] = true;
    shown[r] = true;
    used += opening + piece.size() + 1;
  }
  std::vector<Reading> fitted;
  for (size_t r = 0; r < readings; ++r) {
    if (!shown[r]) {
      ++counts.readingsDropped;
      continue;
    }
    Reading reading = line.readings[r];
    reading.senses.clear();
    for (size_t i = 0; i < kept[r].size(); ++i) {
      if (has[r][i]) reading.senses.push_back({kept[r][i], line.readings[r].senses[i].pointer});
    }
    fitted.push_back(std::move(reading));
  }
  line.readings = std::move(fitted);
}

// What a sense is to a line that must be shortened. A free sense says what the word means; a long one would crowd
// the others out; a usage note says how the word is used; the other notes say how it is said, counted or
// written, mark an old or regional language, or send the reader elsewhere.
enum class SenseKind { Free, Long, Usage, Note };

constexpr std::string_view UsageLeads[] = {"used ", "(used ", "often used ", "(often used ", "usually used "};
// Other pronunciations, classifier lists and cross-references.
constexpr std::string_view NoteLeads[] = {"also pr. ", "Taiwan pr. ", "see ",          "CL:",
                                          "also written ", "also called ", "also known as "};

bool IsOtherNote(std::string_view text) {
  if (StartsWithOneOf(text, NoteLeads)) return true;
  // A label of an old or regional language opens a sense or closes it: "acrobatic display (old)".
  for (std::string_view label : MarkedLabels) {
    if (text.starts_with(label)) return true;
    if (text.size() > label.size() && text.ends_with(label) && text[text.size() - label.size() - 1] == ' ') return true;
  }
  return false;
}

// Where the parenthesis opened at open closes; npos when it never does.
size_t ClosingParenthesis(std::string_view text, size_t open) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

bool HoldsExample(std::string_view text) {
  return text.find("as in ") != std::string_view::npos || text.find("e.g. ") != std::string_view::npos ||
         text.find('"') != std::string_view::npos;
}

// A sense without its examples: each parenthesis that holds "as in X", "e.g. X" or a quotation, and a tail from
// ", as in" or ", e.g." on. Parentheses that open the sense ("(after a verb) ...") say when it applies and stay.
// GB 2312 trail bytes are never ASCII, so the text is scanned byte by byte.
std::string WithoutExamples(std::string_view text) {
  // A sense that is one parenthesis, "(used after X, as in Y)", loses the examples within it.
  bool enclosed = text.size() > 2 && text.front() == '(' && ClosingParenthesis(text, 0) == text.size() - 1;
  if (enclosed) text = text.substr(1, text.size() - 2);
  std::string out;
  bool opening = true;  // nothing but parentheses and spaces so far
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '(') {
      size_t close = ClosingParenthesis(text, i);
      size_t end = close == std::string_view::npos ? text.size() : close + 1;
      std::string_view group = text.substr(i, end - i);
      if (!opening && HoldsExample(group)) {
        while (!out.empty() && out.back() == ' ') out.pop_back();
      } else {
        out += group;
      }
      i = end;
      continue;
    }
    std::string_view rest = text.substr(i);
    if (!opening && (rest.starts_with(", as in ") || rest.starts_with(", e.g. ") || rest.starts_with("; e.g. ")))
      break;
    if (text[i] != ' ') opening = false;
    out += text[i++];
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return enclosed && !out.empty() ? "(" + out + ")" : out;
}

// The longest run of a sense's first clauses that fits in room bytes with "..." after it ("point; dot; spot;
// speck" -> "point; dot..."); "" when not even the first one fits. A clause ends at "; " outside parentheses.
std::string CutAfterClause(const std::string& text, size_t room) {
  size_t cut = std::string::npos;
  int depth = 0;
  for (size_t i = 0; i + Ellipsis.size() <= room && i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && depth > 0) --depth;
    if (depth == 0 && text.compare(i, 2, "; ") == 0) cut = i;
  }
  return cut == std::string::npos ? "" : text.substr(0, cut) + std::string(Ellipsis);
}

// A sense cut to fit in room bytes after a word outside a reading's brackets ("X[wu3 yin1]" stays whole), with no
// comma or semicolon before the "..." and at least two words kept ("to..." says nothing), or after its last
// clause that fits when that keeps as much as half the room; "" when neither fits.
std::string CutToFit(const std::string& text, size_t room) {
  std::string clauses = CutAfterClause(text, room);
  if (clauses.size() * 2 >= room || room <= Ellipsis.size()) return clauses;
  size_t cut = 0;
  int brackets = 0;
  for (size_t i = 0; i < text.size() && i + Ellipsis.size() <= room; ++i) {
    if (text[i] == '[') ++brackets;
    if (text[i] == ']' && brackets > 0) --brackets;
    if (text[i] == ' ' && brackets == 0) cut = i;
  }
  std::string piece = text.substr(0, cut);
  while (!piece.empty() && (piece.back() == ',' || piece.back() == ';' || piece.back() == ':')) piece.pop_back();
  if (piece.find(' ') == std::string::npos || piece.size() <= clauses.size()) return clauses;
  return piece + std::string(Ellipsis);
}

// A reading's long first sense cut to room bytes, between characters when no word ends in time.
std::string CutLong(const std::string& text, size_t room) {
  std::string piece = CutToFit(text, room);
  return piece.empty() ? CutAnywhere(text, room) : piece;
}

// Fits a line that is too long by keeping what readers need first: its free senses before its usage notes, long
// senses and other notes, every sense without its examples. Passes in turn: the free senses, the usage notes,
// the long senses, the first free sense left out that can be cut to fit (marked "..."), the other notes. Within
// a pass senses go by need: those of the first reading that has a free sense (its first free sense and the next
// two first), the first free sense of each other reading, then the rest; the readings made only of notes come
// last. A reading opens with its first free sense, so it shows that sense or nothing. A sense is taken whole when
// it fits, a free one else by its first clauses, so that a later short sense may take the room that an earlier
// long one would have needed. A long first free sense is cut to LongSenseBytes, then given what room the free
// senses leave; what room is left at the end goes back to the examples of the senses shown.
void FitByNeed(Line& line, DictionaryCounts& counts) {
  std::erase_if(line.readings, [](const Reading& reading) { return reading.senses.empty(); });
  if (line.readings.empty()) return;
  struct Fitting {
    const std::string& whole;  // the sense as the source has it
    std::string text;   // the sense as a shortened line shows it: without its examples (a note as it is)
    SenseKind kind;
    std::string piece;  // what the line shows; "" while the sense is left out
    bool cut = false;
  };
  const size_t readings = line.readings.size();
  std::vector<std::vector<Fitting>> fit(readings);
  std::vector<size_t> lead(readings, 0);  // the first free sense, or the first one of a reading of notes
  std::vector<bool> hasFree(readings, false);
  for (size_t r = 0; r < readings; ++r) {
    for (const Sense& sense : line.readings[r].senses) {
      std::string text = sense.pointer ? sense.text : WithoutExamples(sense.text);
      SenseKind kind = sense.pointer || IsOtherNote(sense.text) || text.empty() ? SenseKind::Note
                       : StartsWithOneOf(sense.text, UsageLeads)                ? SenseKind::Usage
                       : text.size() > LongSenseBytes                           ? SenseKind::Long
                                                                                : SenseKind::Free;
      if (kind == SenseKind::Note) text = sense.text;
      if ((kind == SenseKind::Free || kind == SenseKind::Long) && !hasFree[r]) {
        hasFree[r] = true;
        lead[r] = fit[r].size();
      }
      fit[r].push_back({sense.text, std::move(text), kind, "", false});
    }
  }
  // The reading that opens the line: the first one with a free sense.
  auto withFree = std::find(hasFree.begin(), hasFree.end(), true);
  const size_t opener = withFree == hasFree.end() ? 0 : static_cast<size_t>(withFree - hasFree.begin());

  std::vector<std::pair<size_t, size_t>> order;  // (reading, sense) by need
  std::vector<std::vector<bool>> queued(readings);
  for (size_t r = 0; r < readings; ++r) queued[r].assign(fit[r].size(), false);
  auto queue = [&](size_t r, size_t i) {
    if (queued[r][i]) return;
    queued[r][i] = true;
    order.emplace_back(r, i);
  };
  auto queueKind = [&](size_t r, SenseKind kind, size_t most) {
    for (size_t i = 0; i < fit[r].size() && most > 0; ++i) {
      if (fit[r][i].kind == kind && !queued[r][i]) {
        queue(r, i);
        --most;
      }
    }
  };
  queue(opener, lead[opener]);
  queueKind(opener, SenseKind::Free, 2);
  for (size_t r = 0; r < readings; ++r) {
    if (r != opener && hasFree[r]) queue(r, lead[r]);
  }
  queueKind(opener, SenseKind::Free, SIZE_MAX);
  for (size_t r = 0; r < readings; ++r) queueKind(r, SenseKind::Free, SIZE_MAX);
  for (size_t r = 0; r < readings; ++r) queueKind(r, SenseKind::Long, SIZE_MAX);
  for (size_t r = 0; r < readings; ++r) {
    if (hasFree[r]) queueKind(r, SenseKind::Usage, SIZE_MAX);
  }
  for (size_t r = 0; r < readings; ++r) {
    if (hasFree[r]) queueKind(r, SenseKind::Note, SIZE_MAX);
  }
  for (size_t r = 0; r < readings; ++r) {
    for (size_t i = 0; i < fit[r].size(); ++i) {
      if (!hasFree[r]) queue(r, i);
    }
  }

  auto headBytes = [&] {
    size_t bytes = line.headword.size();
    for (const std::string& form : line.simplified) bytes += 1 + form.size();
    return bytes;
  };
  std::vector<bool> shown(readings, false);
  size_t used = 0;
  auto opening = [&](size_t r) { return shown[r] ? 0 : line.readings[r].pinyin.size() + 5; };  // " [" pinyin "] /"
  auto fits = [&](size_t r, size_t bytes) { return used + opening(r) + bytes + 1 <= LineBytesMax; };
  auto room = [&](size_t r) { return fits(r, 0) ? LineBytesMax - used - opening(r) - 1 : 0; };
  auto place = [&](size_t r, size_t i, std::string piece, bool cut) {
    used += opening(r) + piece.size() + 1;
    shown[r] = true;
    fit[r][i].piece = std::move(piece);
    fit[r][i].cut = cut;
  };
  auto firstPiece = [&](const Fitting& f) { return f.kind == SenseKind::Long ? CutLong(f.text, LongSenseBytes) : f.text; };

  // The line's first sense, whole or cut: the other forms of the headword go first when it does not fit with them.
  const Fitting& first = fit[opener][lead[opener]];
  std::string piece = firstPiece(first);
  while (!line.simplified.empty() && headBytes() + opening(opener) + piece.size() + 1 > LineBytesMax)
    line.simplified.pop_back();
  used = headBytes();
  if (!fits(opener, piece.size())) piece = CutAnywhere(first.text, room(opener));
  place(opener, lead[opener], piece, piece != first.text);

  // Senses of one kind whole, or a free sense's first clauses, by need. A reading's first free sense goes with
  // the free ones, long or not.
  auto passOf = [&](size_t r, size_t i) { return hasFree[r] && i == lead[r] ? SenseKind::Free : fit[r][i].kind; };
  auto takeWhole = [&](SenseKind kind) {
    for (auto [r, i] : order) {
      const Fitting& f = fit[r][i];
      if (!f.piece.empty() || passOf(r, i) != kind || (!shown[r] && i != lead[r])) continue;
      std::string whole = i == lead[r] ? firstPiece(f) : f.text;
      if (fits(r, whole.size())) {
        place(r, i, whole, whole != f.text);
      } else if (kind == SenseKind::Free || kind == SenseKind::Long) {
        std::string clauses = CutAfterClause(f.text, room(r));
        if (!clauses.empty()) place(r, i, clauses, true);
      }
    }
  };
  takeWhole(SenseKind::Free);
  // A first free sense cut to LongSenseBytes gets what room the free senses left.
  for (auto [r, i] : order) {
    Fitting& f = fit[r][i];
    if (!f.cut) continue;
    size_t bytes = f.piece.size() + (used < LineBytesMax ? LineBytesMax - used : 0);
    std::string grown = f.text.size() <= bytes ? f.text : CutLong(f.text, bytes);
    if (grown.size() <= f.piece.size()) continue;
    used += grown.size() - f.piece.size();
    f.cut = grown != f.text;
    f.piece = std::move(grown);
  }
  takeWhole(SenseKind::Usage);
  takeWhole(SenseKind::Long);
  for (auto [r, i] : order) {
    const Fitting& f = fit[r][i];
    bool freeSense = f.kind == SenseKind::Free || f.kind == SenseKind::Long;
    if (!f.piece.empty() || !freeSense || (!shown[r] && i != lead[r])) continue;
    std::string cut = CutToFit(f.text, room(r));
    if (!cut.empty()) place(r, i, cut, true);
  }
  takeWhole(SenseKind::Note);
  // The room still left goes back to examples, to each sense whose whole text fits.
  for (auto [r, i] : order) {
    Fitting& f = fit[r][i];
    if (f.piece.empty() || f.cut || f.whole.size() <= f.piece.size()) continue;
    if (used + (f.whole.size() - f.piece.size()) > LineBytesMax) continue;
    used += f.whole.size() - f.piece.size();
    f.piece = f.whole;
  }

  std::vector<Reading> fitted;
  for (size_t r = 0; r < readings; ++r) {
    if (!shown[r]) {
      ++counts.readingsDropped;
      counts.sensesDropped += static_cast<int>(fit[r].size());
      continue;
    }
    Reading reading = line.readings[r];
    reading.senses.clear();
    // The reading's first free sense goes first, the others keep their order.
    auto show = [&](size_t i) {
      reading.senses.push_back({fit[r][i].piece, line.readings[r].senses[i].pointer});
      if (fit[r][i].cut) ++counts.sensesCut;
    };
    show(lead[r]);
    for (size_t i = 0; i < fit[r].size(); ++i) {
      if (i == lead[r]) continue;
      if (fit[r][i].piece.empty()) {
        ++counts.sensesDropped;
      } else {
        show(i);
      }
    }
    fitted.push_back(std::move(reading));
  }
  line.readings = std::move(fitted);
}

}  // namespace

void FitLine(Line& line, DictionaryCounts& counts) {
  if (LineText(line).size() <= LineBytesMax) return;
  ++counts.shortened;
  Line byPlace = line;
  DictionaryCounts unused;
  FitByPlace(byPlace, unused);
  FitByNeed(line, counts);
  if (LineText(line) != LineText(byPlace)) ++counts.refitted;
}

}  // namespace datagen
