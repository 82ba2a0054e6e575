// glossets-cli's options: long and short forms, values attached or apart, and the checks between them.
#include "options.h"

namespace cli {

namespace {

const char Help[] =
    "Usage: glossets-cli [OPTION]... [FILE]...\n"
    "Glosses Chinese text in English: each word with its dictionary line, its readings and meanings.\n"
    "Reads each FILE in turn, or standard input when no FILE is given or FILE is -, as UTF-8 text\n"
    "(a byte-order mark at its start is dropped). A simplified character is read as its traditional\n"
    "form only where Big5 lacks it: 来 as 來 and 发 as 發, but 后 and 干 are Big5 characters of their\n"
    "own, so 后来 and 干净 are read as 后來 and 干淨.\n"
    "\n"
    "Without --all it does what the desktop program does with copied text: it glosses the start of\n"
    "the text, about ten characters, and prints the results as the window shows them.\n"
    "\n"
    "  -a, --all               gloss the whole text, line by line, each word as typed with the\n"
    "                          whole entries of its line, those of the form typed first\n"
    "  -j, --json              like --all, one JSON object per word and one word per line\n"
    "  -p, --pinyin=STYLE      readings with tone marks (marks, the default), tone numbers\n"
    "                          (numbers) or in zhuyin (zhuyin); goes with --all or --json\n"
    "  -s, --single=WORD       list every dictionary line for WORD, a word of the results\n"
    "      --select=START:END  list every dictionary line for bytes START to END of the results\n"
    "                          (as --raw prints them)\n"
    "      --romaji            show the results with Japanese kana in Latin letters\n"
    "  -b, --big5              the text is Big5, not UTF-8\n"
    "      --raw               print the results' own bytes (GB 2312, CR LF line ends, tone numbers)\n"
    "  -d, --data=DIR          read the dictionary and the tables from DIR\n"
    "  -h, --help              show this help and exit\n"
    "  -V, --version           show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  the text was glossed\n"
    "  1  a data file or a text could not be read, memory could not be obtained, or the output\n"
    "     could not be written\n"
    "  2  the command line was wrong, the --single word is not in the results, or standard input\n"
    "     is a folder\n"
    "\n"
    "Examples:\n"
    "  echo 中華民國的學生 | glossets-cli\n"
    "  glossets-cli --all article.txt\n"
    "  glossets-cli --json --pinyin=numbers article.txt\n";

bool ParseRange(const std::string& text, int* start, int* end) {
  size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  auto number = [](const std::string& s, int* out) {
    if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    *out = std::stoi(s);
    return *out <= 65535;
  };
  return number(text.substr(0, colon), start) && number(text.substr(colon + 1), end) && *start <= *end;
}

// Each option: its long name, its short letter (0: none), and whether it takes a value.
struct KnownOption {
  const char* Long;
  char Short;
  bool TakesValue;
};
constexpr KnownOption KnownOptions[] = {
    {"help", 'h', false},   {"version", 'V', false}, {"all", 'a', false},    {"json", 'j', false},
    {"pinyin", 'p', true},  {"single", 's', true},   {"select", 0, true},    {"romaji", 0, false},
    {"big5", 'b', false},   {"raw", 0, false},       {"data", 'd', true},
};

}  // namespace

const char* HelpText() { return Help; }

Parsed ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error) {
  bool pinyinGiven = false;
  bool optionsEnd = false;
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& arg = args[i];
    if (optionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
      options->Files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnd = true;
      continue;
    }
    // One or more options in this argument: --name, --name=value, -x, -xVALUE, -xy.
    size_t at = 1;
    while (at < arg.size()) {
      const KnownOption* known = nullptr;
      std::string shown, value;
      bool hasValue = false;
      if (arg[1] == '-') {
        std::string name = arg.substr(2);
        size_t equals = name.find('=');
        if (equals != std::string::npos) {
          value = name.substr(equals + 1);
          name.resize(equals);
          hasValue = true;
        }
        for (const KnownOption& s : KnownOptions)
          if (name == s.Long) known = &s;
        shown = "--" + name;
        at = arg.size();
      } else {
        for (const KnownOption& s : KnownOptions)
          if (s.Short == arg[at]) known = &s;
        shown = std::string("-") + arg[at];
        at++;
        if (known && known->TakesValue && at < arg.size()) {
          value = arg.substr(at);
          hasValue = true;
          at = arg.size();
        }
      }
      if (!known) {
        *error = "unknown option " + shown;
        return Parsed::Error;
      }
      if (known->TakesValue && !hasValue) {
        if (i + 1 >= args.size()) {
          *error = shown + " needs a value";
          return Parsed::Error;
        }
        value = args[++i];
      } else if (!known->TakesValue && hasValue) {
        *error = shown + " takes no value";
        return Parsed::Error;
      }
      std::string name = known->Long;
      if (name == "help") return Parsed::Help;
      if (name == "version") return Parsed::Version;
      if (name == "all") {
        options->All = true;
      } else if (name == "json") {
        options->Json = options->All = true;
      } else if (name == "big5") {
        options->Big5 = true;
      } else if (name == "raw") {
        options->Raw = true;
      } else if (name == "romaji") {
        options->Actions.push_back(Action{Action::Romaji, 0, 0, {}});
      } else if (name == "pinyin") {
        if (!entries::ParseReadingStyle(value, &options->Style)) {
          *error = shown + " takes marks, numbers or zhuyin";
          return Parsed::Error;
        }
        pinyinGiven = true;
      } else if (name == "data") {
        if (value.empty()) {
          *error = shown + " needs a folder";
          return Parsed::Error;
        }
        options->DataDir = value;
      } else if (name == "select") {
        Action action{Action::Select, 0, 0, {}};
        if (!ParseRange(value, &action.Start, &action.End)) {
          *error = shown + " needs START:END, byte positions from 0 to 65535 with START <= END";
          return Parsed::Error;
        }
        options->Actions.push_back(action);
      } else if (name == "single") {
        if (value.empty()) {
          *error = shown + " needs a word";
          return Parsed::Error;
        }
        options->Actions.push_back(Action{Action::Single, 0, 0, value});
      }
    }
  }
  if (options->All && !options->Actions.empty()) {
    *error = std::string(options->Json ? "--json" : "--all") + " goes with no other command";
    return Parsed::Error;
  }
  if (options->Json && options->Raw) {
    *error = "--json and --raw do not go together";
    return Parsed::Error;
  }
  if (pinyinGiven && (!options->All || options->Raw)) {
    *error = "--pinyin goes with --all or --json, and not with --raw";
    return Parsed::Error;
  }
  return Parsed::Run;
}

}  // namespace cli
