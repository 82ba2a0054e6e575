// glossets-cli front: option parsing, line cutting for --all, and a line's gloss as it is printed.
#include "frontend.h"

#include <climits>
#include <cstdio>

#include "annotate/annotate.h"
#include "convert/convert.h"
#include "platform/codepage.h"
#include "platform/panetext.h"

namespace cli {

namespace {

const char Usage[] =
    "usage: glossets-cli [options] < text\n"
    "Glosses traditional Chinese text read from standard input (UTF-8) with its dictionary lines.\n"
    "  --big5              standard input is Big5, not UTF-8\n"
    "  --select START:END  select bytes START to END of the results, then \"Single Definition\"\n"
    "  --single TEXT       select the first TEXT in the results, then \"Single Definition\"\n"
    "  --romaji            rewrite the kana of the results as romaji (command 107)\n"
    "  --all               gloss every line of the input, not only its start\n"
    "  --raw               print the panes' bytes as they are (EUC-CN, CR LF line ends)\n"
    "  --data DIR          read the data files from DIR\n"
    "  --help, --version\n"
    "Exit status: 0 done; 1 a data file or the input could not be read, memory could not be obtained,\n"
    "or the output could not be written; 2 a usage error, a --single text that is not in the results,\n"
    "or a folder as standard input.\n";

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

// A word cut by the end of the line brings the key's NUL along: the text ends there, as in the pane.
void CollectLine(const unsigned char* bytes, int count, void* context) {
  auto* line = static_cast<std::string*>(context);
  for (int i = 0; i < count && bytes[i]; i++) *line += static_cast<char>(bytes[i]);
}

}  // namespace

int UsageError(const std::string& reason) {
  fprintf(stderr, "glossets-cli: %s (see --help)\n", reason.c_str());
  return 2;
}

int ParseOptions(const std::vector<std::string>& args, Options* options) {
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& arg = args[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) return false;
      *out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--help") {
      fputs(Usage, stdout);
      return 0;
    } else if (arg == "--version") {
      printf("glossets-cli %s\n", GLOSSETS_VERSION);
      return 0;
    } else if (arg == "--big5") {
      options->Big5 = true;
    } else if (arg == "--raw") {
      options->Raw = true;
    } else if (arg == "--all") {
      options->All = true;
    } else if (arg == "--romaji") {
      options->Actions.push_back(Action{Action::Romaji, 0, 0, {}});
    } else if (arg == "--data") {
      if (!value(&options->DataDir) || options->DataDir.empty()) return UsageError("--data needs a folder");
      options->HasDataDir = true;
    } else if (arg == "--select") {
      Action action{Action::Select, 0, 0, {}};
      if (!value(&text) || !ParseRange(text, &action.Start, &action.End))
        return UsageError("--select needs START:END, byte positions from 0 to 65535 with START <= END");
      options->Actions.push_back(action);
    } else if (arg == "--single") {
      Action action{Action::Single, 0, 0, {}};
      if (!value(&action.Text) || action.Text.empty()) return UsageError("--single needs a text");
      options->Actions.push_back(action);
    } else {
      return UsageError("unknown option " + arg);
    }
  }
  if (options->All && !options->Actions.empty()) return UsageError("--all goes with no other command");
  return -1;
}

// UTF-8: before the last byte that is not a continuation byte. Big5: after the last character as the
// conversion takes them, walking from the start, since a trail byte may look like ASCII; a possible lead byte
// at the very end waits for the next piece.
size_t CutPoint(const std::string& chunk, bool big5) {
  if (big5) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
    size_t boundary = 0;
    while (boundary + 1 < chunk.size()) boundary += Big5Index(bytes[boundary], bytes[boundary + 1]) > 0 ? 2 : 1;
    bool lead = boundary < chunk.size() && bytes[boundary] >= 0xA1 && bytes[boundary] <= 0xFE;
    return lead ? boundary : chunk.size();
  }
  for (size_t i = chunk.size(); i-- > 1;) {
    if ((static_cast<unsigned char>(chunk[i]) & 0xC0) != 0x80) return i;
  }
  return chunk.size();
}

void LineCutter::Put(int c) {
  if (c != EOF) line_ += static_cast<char>(c);
  if (line_.size() >= LineChunk && c != '\n') {
    size_t cut = CutPoint(line_, big5_);
    take_(line_.substr(0, cut));
    line_.erase(0, cut);
  }
  if ((c == '\n' || c == EOF) && !line_.empty()) {
    take_(line_);
    line_.clear();
  }
}

std::string PaneOutput(const std::string& bytes, bool raw) {
  if (raw) return bytes;
  PaneText text(bytes);
  std::string out;
  for (char16_t unit : text.Shown()) AppendUtf8(out, unit);
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

std::string GlossLine(const std::string& line, bool big5, bool raw) {
  std::string bytes = big5 ? line : Utf8ToBig5(line);
  // One Big5 character can become at most 255 bytes.
  std::vector<unsigned char> converted(bytes.size() * 128 + 2, 0);
  ConvertBig5Text(reinterpret_cast<const unsigned char*>(bytes.c_str()), converted.data(),
                  static_cast<int>(converted.size()));
  std::string annotated;
  AnnotateScan(converted.data(), INT_MAX, CollectLine, &annotated);
  return PaneOutput(annotated, raw);
}

}  // namespace cli
