// SPDX-License-Identifier: MIT
// glossets-cli's options: long and short forms, values attached or apart, and the checks between them.
#include "options.h"

#include <utility>

namespace cli {

namespace {

// Turns a command line into a filled Options, or into a verdict to stop with help, the version or
// an error text. ParseOptions drives a loop: OptionWords picks the next option out of the words
// and looks it up in the KnownOptions table, and that entry's action writes into the caller's
// Options through a shared Reading. Words that are not options land in Options::Files as they are
// passed. Rules that involve several options wait for CheckTogether, which runs once the words are
// used up, so the order in which options are typed does not matter to them. The help text is kept
// by hand apart from the table, so a change to one needs the same change in the other.
const char Help[] =
    "Usage: glossets-cli [OPTION]... [FILE]...\n"
    "Glosses Chinese text in English: each word with its dictionary line, its readings and meanings.\n"
    "Reads each FILE in turn, or standard input when no FILE is given or FILE is -, as UTF-8 text\n"
    "(a byte-order mark at its start is dropped); a text with a UTF-16 byte-order mark, or with a\n"
    "zero at every other byte of its start, is read as UTF-16. A simplified character is read as its\n"
    "traditional form only where Big5 lacks it: 来 as 來 and 发 as 發, but 后 and 干 are Big5\n"
    "characters of their own, so 后来 and 干净 are read as 后來 and 干淨.\n"
    "\n"
    "By default it prints the word list of the whole text as the window's reader view shows it after\n"
    "Get All Glossets: each word as typed, one to a line, with its readings (tone marks) and senses.\n"
    "\n"
    "      --plain             print the results of Get Glossets as the window shows them with\n"
    "                          Reader View off: the start of the text, about ten characters, each\n"
    "                          word with its dictionary line (GB 2312 characters, tone numbers)\n"
    "  -a, --all               gloss the whole text, line by line, each word as typed with the\n"
    "                          whole entries of its line, those of the form typed first\n"
    "  -j, --json              like --all, one JSON object per word and one word per line\n"
    "  -p, --pinyin=STYLE      readings with tone marks (marks, the default), tone numbers\n"
    "                          (numbers), in zhuyin (zhuyin) or none at all (none); goes with\n"
    "                          the word list, --all or --json\n"
    "      --jyutping          each word's Cantonese reading in Jyutping, in braces after its\n"
    "                          Mandarin reading ({hok6 saang1}; all its readings with --all and\n"
    "                          --json), \"*\" before one built from its characters' readings;\n"
    "                          goes with the word list, --all or --json\n"
    "      --user-words=FILE   your own words for the word list, --all and --json (none: no\n"
    "                          file): entries in CC-CEDICT's line syntax, shown first, and\n"
    "                          splits (words apart by spaces); by default my-words.txt in your\n"
    "                          data folder\n"
    "      --known=FILE        the words you know (none: no file), by default known.txt in\n"
    "                          your data folder: the word list shows each on one short line,\n"
    "                          --json tells it (\"known\"), --export leaves it out\n"
    "      --export=FORMAT     print the new words of the texts (those not known), each once\n"
    "                          with its first sentence, as flashcards: anki (Anki's text\n"
    "                          import) or csv\n"
    "      --mark-known=WORD   mark WORD known (in all its forms) in the known words' file;\n"
    "                          several may be given, apart by commas\n"
    "      --unmark-known=WORD WORD is no longer known, in any of its forms\n"
    "      --save=WORD         keep WORD in saved.tsv in your data folder, with its reading,\n"
    "                          first senses, the first sentence of the texts it stands in and\n"
    "                          the text's name (clipboard for standard input)\n"
    "  -s, --single=WORD       list every dictionary line for WORD, a word of the results of\n"
    "                          --plain\n"
    "      --select=START:END  list every dictionary line for bytes START to END of the results\n"
    "                          of --plain (as --raw prints them)\n"
    "      --romaji            show the results of --plain with Japanese kana in Latin letters\n"
    "  -b, --big5              the text is Big5, not UTF-8\n"
    "      --raw               print the bytes of --plain's results (GB 2312, CR LF line ends)\n"
    "  -d, --data=DIR          read the dictionary and the tables from DIR; without it they are\n"
    "                          looked for in the working folder, the folder that GLOSSETS_DATA\n"
    "                          names, then the program's own data folder\n"
    "  -h, --help              show this help and exit\n"
    "  -V, --version           show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  the text was glossed\n"
    "  1  a data file or a text could not be read, memory could not be obtained, or the output\n"
    "     or a file of the words you keep could not be written\n"
    "  2  the command line was wrong, the --single word is not in the results, or standard input\n"
    "     is a folder\n"
    "\n"
    "Examples:\n"
    "  echo 中華民國的學生 | glossets-cli\n"
    "  echo 中華民國的學生 | glossets-cli --plain\n"
    "  glossets-cli --all article.txt\n"
    "  glossets-cli --json --pinyin=numbers article.txt\n"
    "  glossets-cli --pinyin=none --jyutping article.txt\n"
    "  glossets-cli --mark-known=的,是,一個\n"
    "  glossets-cli --export=anki article.txt > article-cards.txt\n";

// Splits at the first colon, so a second one ends up in the right half and fails the digit test.
// "12:40" gives 12 and 40, "7:7" is accepted, "40:12" is refused. The outputs may already be
// written when the result is false, so a caller must not use them then.
bool ParseRange(const std::string& text, int* start, int* end) {
  size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  auto number = [](const std::string& s, int* out) {
    // The digit test refuses signs and blanks, and the limit of five characters keeps std::stoi
    // from throwing on an overflow. It counts leading zeros too: "00012" is 12, but "000012" is
    // refused.
    if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    *out = std::stoi(s);
    // Five digits still reach 99999, so the upper bound needs its own test.
    return *out <= 65535;
  };
  return number(text.substr(0, colon), start) && number(text.substr(colon + 1), end) && *start <= *end;
}

// Words apart by commas (or blanks), each once, in order; false when there is none.
bool ParseWords(const std::string& value, std::vector<std::string>* words) {
  bool any = false;
  size_t at = 0;
  // The bound is <= so that an empty value, or one ending in a comma, gets a last pass with an
  // empty word, which is skipped. For "a,b" the position goes 0, 2, 4 and the loop ends, as 4 is
  // past the size of 3.
  while (at <= value.size()) {
    size_t end = value.find_first_of(", \t", at);
    if (end == std::string::npos) end = value.size();
    std::string word = value.substr(at, end - at);
    if (!word.empty()) {
      // Set before the search for duplicates: a value that only repeats a word already in the list
      // still counts as having one, and its option is not refused.
      any = true;
      bool seen = false;
      // The list also holds the words of earlier uses of the same option, so a word repeated
      // across two --save options is kept once too.
      for (const std::string& had : *words) seen = seen || had == word;
      if (!seen) words->push_back(word);
    }
    at = end + 1;
  }
  return any;
}

// The options as read so far, and what the checks between them need beside: whether --pinyin was given.
struct Reading {
  // The caller's object, not owned; the actions write straight into it.
  Options* Opts;
  // Needed because the style alone cannot tell an explicit --pinyin=marks from the default, and
  // CheckTogether must refuse the first beside --plain.
  bool PinyinGiven = false;
};

// The options that choose the readings of the word list, --all and --json: none other goes with them.
bool ReadingsGoWith(const Options& options) { return !options.Raw && (options.All || WordList(options)); }

// What an option does with its value (empty for one that takes none), `shown` naming it as typed: Run goes on
// to the next option, Error stops with *error set, Help and Version stop there.
using OptionAction = Parsed (*)(const std::string& shown, const std::string& value, Reading* reading,
                                std::string* error);

// Sets the message and yields the verdict in one expression, so that an action or a check can
// refuse in a single return.
Parsed Refuse(std::string* error, std::string reason) {
  *error = std::move(reason);
  return Parsed::Error;
}

// Each option: its long name, its short letter (0: none), whether it takes a value, and its action.
struct KnownOption {
  // Without the leading dashes. It is compared whole, so a shortened name such as --pin is
  // unknown.
  const char* Long;
  char Short;
  bool TakesValue;
  // A plain function pointer, so the lambdas in the table can capture nothing; whatever they need
  // comes in through the Reading.
  OptionAction Act;
};
// Names and letters must stay unique: the lookups in OptionWords::Read do not stop at a match, so
// a later entry would win over an earlier one.
constexpr KnownOption KnownOptions[] = {
    {"help", 'h', false, [](const std::string&, const std::string&, Reading*, std::string*) { return Parsed::Help; }},
    {"version", 'V', false,
     [](const std::string&, const std::string&, Reading*, std::string*) { return Parsed::Version; }},
    {"all", 'a', false,
     [](const std::string&, const std::string&, Reading* r, std::string*) {
       r->Opts->All = true;
       return Parsed::Run;
     }},
    {"json", 'j', false,
     [](const std::string&, const std::string&, Reading* r, std::string*) {
       // --json switches on All as well, so the checks on All cover both options; they look at
       // Json only to name the right one in the message.
       r->Opts->Json = r->Opts->All = true;
       return Parsed::Run;
     }},
    {"pinyin", 'p', true,
     [](const std::string& shown, const std::string& value, Reading* r, std::string* error) {
       if (!entries::ParseReadingStyle(value, &r->Opts->Style))
         return Refuse(error, shown + " takes marks, numbers, zhuyin or none");
       // Reached only with a valid style. When --pinyin is given twice, the later style replaces
       // the earlier one.
       r->PinyinGiven = true;
       return Parsed::Run;
     }},
    {"jyutping", 0, false,
     [](const std::string&, const std::string&, Reading* r, std::string*) {
       r->Opts->Jyutping = true;
       return Parsed::Run;
     }},
    {"single", 's', true,
     [](const std::string& shown, const std::string& value, Reading* r, std::string* error) {
       // An empty value can get here, from "--single=" or from an empty word after -s; OptionWords
       // passes it on as a value that was given.
       if (value.empty()) return Refuse(error, shown + " needs a word");
       // Appended, so several --single, --select and --romaji options keep the order in which they
       // were typed.
       r->Opts->Actions.push_back(Action{Action::Single, 0, 0, value});
       return Parsed::Run;
     }},
    {"select", 0, true,
     [](const std::string& shown, const std::string& value, Reading* r, std::string* error) {
       Action action{Action::Select, 0, 0, {}};
       // Parsed into a local Action that joins the list only on success, so a refused range leaves
       // no half-filled entry behind.
       if (!ParseRange(value, &action.Start, &action.End))
         return Refuse(error, shown + " needs START:END, byte positions from 0 to 65535 with START <= END");
       r->Opts->Actions.push_back(action);
       return Parsed::Run;
     }},
    {"romaji", 0, false,
     [](const std::string&, const std::string&, Reading* r, std::string*) {
       // An entry in the list rather than a flag, which keeps its place among the --single and
       // --select commands around it.
       r->Opts->Actions.push_back(Action{Action::Romaji, 0, 0, {}});
       return Parsed::Run;
     }},
    {"big5", 'b', false,
     [](const std::string&, const std::string&, Reading* r, std::string*) {
       r->Opts->Big5 = true;
       return Parsed::Run;
     }},
    {"plain", 0, false,
     [](const std::string&, const std::string&, Reading* r, std::string*) {
       r->Opts->Plain = true;
       return Parsed::Run;
     }},
    {"raw", 0, false,
     [](const std::string&, const std::string&, Reading* r, std::string*) {
       r->Opts->Raw = true;
       return Parsed::Run;
     }},
    {"user-words", 0, true,
     [](const std::string& shown, const std::string& value, Reading* r, std::string* error) {
       if (value.empty()) return Refuse(error, shown + " needs a file, or none");
       r->Opts->OwnWords = value;
       return Parsed::Run;
     }},
    {"known", 0, true,
     [](const std::string& shown, const std::string& value, Reading* r, std::string* error) {
       if (value.empty()) return Refuse(error, shown + " needs a file, or none");
       // The word none is stored as it stands; CheckTogether compares against it later.
       r->Opts->Known = value;
       return Parsed::Run;
     }},
    {"export", 0, true,
     [](const std::string& shown, const std::string& value, Reading* r, std::string* error) {
       // The match is exact, so "CSV" is refused. A stored format is therefore not empty, and
       // CheckTogether takes a non-empty Export as the sign that the option was given.
       if (value != "anki" && value != "csv") return Refuse(error, shown + " takes anki or csv");
       r->Opts->Export = value;
       return Parsed::Run;
     }},
    {"mark-known", 0, true,
     [](const std::string& shown, const std::string& value, Reading* r, std::string* error) {
       // Repeated options add to one list. A value of separators alone, such as ",", has no word
       // and is refused.
       if (!ParseWords(value, &r->Opts->MarkKnown)) return Refuse(error, shown + " needs a word");
       return Parsed::Run;
     }},
    {"unmark-known", 0, true,
     [](const std::string& shown, const std::string& value, Reading* r, std::string* error) {
       if (!ParseWords(value, &r->Opts->UnmarkKnown)) return Refuse(error, shown + " needs a word");
       return Parsed::Run;
     }},
    {"save", 0, true,
     [](const std::string& shown, const std::string& value, Reading* r, std::string* error) {
       if (!ParseWords(value, &r->Opts->Save)) return Refuse(error, shown + " needs a word");
       return Parsed::Run;
     }},
    {"data", 'd', true,
     [](const std::string& shown, const std::string& value, Reading* r, std::string* error) {
       if (value.empty()) return Refuse(error, shown + " needs a folder");
       r->Opts->DataDir = value;
       return Parsed::Run;
     }},
};

// One option as typed: its entry, its name as typed (for the messages) and its value.
struct GivenOption {
  // Points into the KnownOptions table; null until a lookup succeeds.
  const KnownOption* Known = nullptr;
  // Holds the dashes and the name but not the value: "--pinyin" for --pinyin=x and "-p" for -px.
  std::string Shown;
  std::string Value;
};

// The words of the command line, one option at a time, the files between them set aside: --name,
// --name=value, -x, -xVALUE, -x VALUE, and letters grouped as -xy; after "--" every word is a file, and "-"
// (standard input) is one anywhere.
class OptionWords {
 public:
  // Keeps a reference to the words and a pointer to the file list, so both must outlive this
  // object.
  OptionWords(const std::vector<std::string>& args, std::vector<std::string>* files) : args_(args), files_(files) {}
  enum class Next { Option, End, Error };
  // The next option into *given; Error with *error set for one that is unknown or has a value where it
  // takes none, or none where it takes one.
  Next Read(GivenOption* given, std::string* error) {
    // Skipped while a group of letters is half read: after the a of -ab, letter_ is 2 and the next
    // call goes on with b in the same word.
    while (letter_ == 0) {
      if (word_ >= args_.size()) return Next::End;
      const std::string& arg = args_[word_];
      // An empty word counts as a file; testing for it before arg[0] keeps that access in range.
      if (filesOnly_ || arg == "-" || arg.empty() || arg[0] != '-') {
        files_->push_back(arg);
        word_++;
      } else if (arg == "--") {
        // The "--" itself is dropped, not stored as a file.
        filesOnly_ = true;
        word_++;
      } else {
        // Ends the loop without moving word_. A word that gets here starts with "-" and is not "-"
        // alone, so arg[1] below exists.
        letter_ = 1;
      }
    }
    const std::string& arg = args_[word_];
    // The caller passes the same GivenOption each time, so what the last option left in it must be
    // cleared.
    given->Known = nullptr;
    given->Value.clear();
    // Kept apart from Value, because "--known=" does give a value, an empty one, and must not take
    // the next word instead.
    bool hasValue = false;
    if (arg[1] == '-') {
      std::string name = arg.substr(2);
      // Only the first "=" splits, so --data=a=b names the folder "a=b".
      size_t equals = name.find('=');
      if (equals != std::string::npos) {
        given->Value = name.substr(equals + 1);
        // Cut before the lookup and before Shown is built, so neither sees the value.
        name.resize(equals);
        hasValue = true;
      }
      for (const KnownOption& known : KnownOptions)
        if (name == known.Long) given->Known = &known;
      given->Shown = "--" + name;
      // A long name uses up its whole word, so the shared step below moves on to the next one.
      letter_ = arg.size();
    } else {
      for (const KnownOption& known : KnownOptions)
        if (known.Short == arg[letter_]) given->Known = &known;
      given->Shown = std::string("-") + arg[letter_];
      letter_++;
      // The rest of the word is the value of a letter that takes one.
      if (given->Known && given->Known->TakesValue && letter_ < arg.size()) {
        // In -pnumbers the value is "numbers". An "=" is not special after a letter: -d=x gives
        // "=x".
        given->Value = arg.substr(letter_);
        hasValue = true;
        letter_ = arg.size();
      }
    }
    // Must come before a separate value is fetched: word_ then already stands on the word after
    // the option.
    if (letter_ >= arg.size()) {
      letter_ = 0;
      word_++;
    }
    if (!given->Known) {
      *error = "unknown option " + given->Shown;
      return Next::Error;
    }
    // The next word is taken whatever it looks like, so "-d --all" reads a folder named "--all".
    // For "-ap none", a is returned first, then p ends its word and takes "none".
    if (given->Known->TakesValue && !hasValue) {
      if (word_ >= args_.size()) {
        *error = given->Shown + " needs a value";
        return Next::Error;
      }
      // Stepping past the value keeps the next call from reading it as a file or an option.
      given->Value = args_[word_++];
    } else if (!given->Known->TakesValue && hasValue) {
      *error = given->Shown + " takes no value";
      return Next::Error;
    }
    return Next::Option;
  }

 private:
  const std::vector<std::string>& args_;
  std::vector<std::string>* files_;
  size_t word_ = 0;    // the word being read
  size_t letter_ = 0;  // where the next option of that word starts; 0 before the word is begun
  // Once set, it stays set for the rest of the words.
  bool filesOnly_ = false;
};

// The checks between options, once every option is read.
Parsed CheckTogether(const Reading& reading, std::string* error) {
  const Options& options = *reading.Opts;
  // The checks run in order and the first that fails gives the message, so the more specific ones
  // stand behind the broader ones.
  if (options.All && !options.Actions.empty())
    return Refuse(error, std::string(options.Json ? "--json" : "--all") + " goes with no other command");
  if (options.Json && options.Raw) return Refuse(error, "--json and --raw do not go together");
  if (options.All && options.Plain)
    return Refuse(error, std::string(options.Json ? "--json" : "--all") + " and --plain do not go together");
  // The kept words' commands stand alone: a gloss's output would not show what they did.
  bool glosses = options.All || options.Plain || options.Raw || !options.Actions.empty() ||
                 reading.PinyinGiven || options.Jyutping;
  // An export is refused beside commands that change the kept words too, so its output stands by
  // itself.
  if (!options.Export.empty() && (glosses || ChangesKept(options)))
    return Refuse(error, "--export goes with no other command");
  if (ChangesKept(options) && glosses)
    return Refuse(error, "--mark-known, --unmark-known and --save go with no other command");
  // Files are let through when --save is among the options, since it looks for its sentence in the
  // texts.
  if ((!options.MarkKnown.empty() || !options.UnmarkKnown.empty()) && options.Save.empty() && !options.Files.empty())
    return Refuse(error, "--mark-known and --unmark-known take no FILE: the words are given with them");
  // Marking needs a file to write to; --save alone is not stopped here by --known=none.
  if (ChangesKept(options) && options.Known == "none" && (!options.MarkKnown.empty() || !options.UnmarkKnown.empty()))
    return Refuse(error, "--mark-known and --unmark-known need a known words' file, and --known none names none");
  // Beside --export or a kept words' command, --pinyin has already been refused above, so this
  // message is left for --plain, --raw and the commands on results.
  if (reading.PinyinGiven && !ReadingsGoWith(options))
    return Refuse(error, "--pinyin goes with the word list, --all or --json, and not with --plain, --raw or a "
                         "command on the results");
  if (options.Jyutping && !ReadingsGoWith(options))
    return Refuse(error, "--jyutping goes with the word list, --all or --json, and not with --plain, --raw or a "
                         "command on the results");
  return Parsed::Run;
}

}  // namespace

const char* HelpText() { return Help; }

// Lists in *options are added to, not cleared, so it should come in fresh. After Error, Help or
// Version it holds whatever was read up to that point, and *error is set only for Error.
Parsed ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error) {
  Reading reading{options};
  OptionWords words(args, &options->Files);
  GivenOption given;
  for (;;) {
    switch (words.Read(&given, error)) {
      case OptionWords::Next::End:
        // The only way to Parsed::Run, so options are not accepted without the checks between
        // them.
        return CheckTogether(reading, error);
      case OptionWords::Next::Error:
        return Parsed::Error;
      case OptionWords::Next::Option:
        break;
    }
    // Known is not null here, because Read returns Option only after a successful lookup.
    Parsed done = given.Known->Act(given.Shown, given.Value, &reading, error);
    // Help and Version win as soon as they are read: "--help --bogus" shows the help, while
    // "--bogus --help" is an error. Neither goes through CheckTogether.
    if (done != Parsed::Run) return done;
  }
}

}  // namespace cli
