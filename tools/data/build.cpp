// SPDX-License-Identifier: MIT
// The whole data build: sources in, the whole set of data files (the notice and the report) out in one switch.
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <map>
#include <unordered_set>

#include "build.h"
#include "engine/indexbuild.h"
#include "entries/entries.h"
#include "lexicon/lexicon.h"
#include "codepages/codepage.h"
#include "romaji/romaji.h"

namespace datagen {

using pinned::Bunzip2Bytes;
using pinned::GunzipBytes;
using pinned::ReadPinnedFile;
using pinned::ReadWholeFile;
using pinned::SourceError;
using pinned::TarMember;

namespace {

namespace fs = std::filesystem;

// The staging folder of the run in progress, for the stop signals' handler: its path, and the names that may
// stand in it. Plain arrays, since the handler may only make plain system calls.
constexpr int MostStagedNames = 32;
// The size counts the closing NUL, so names of up to 63 bytes fit.
constexpr size_t LongestStagedName = 64;
char StagingPath[PATH_MAX];
char StagedNames[MostStagedNames][LongestStagedName];
// Both are volatile sig_atomic_t because the handler reads them while the main flow may be in the
// middle of changing them.
volatile sig_atomic_t StagedCount = 0;
volatile sig_atomic_t Staging = 0;
// The position of a signal here is also its position in StagingFolder's earlier_. SIGKILL cannot
// be caught, which is why RemoveLeftStaging exists.
constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Removes the staging folder and what the run put there, then ends the process as the signal would have.
void OnStopSignal(int signal) {
  if (Staging) {
    int folder = open(StagingPath, O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
      // Names are unlinked relative to the open folder, so the handler needs no path building and
      // no allocation.
      for (int i = 0; i < StagedCount; i++) unlinkat(folder, StagedNames[i], 0);
      close(folder);
    }
    // rmdir takes only an empty folder, so anything still in it stays, and the folder with it.
    rmdir(StagingPath);
  }
  // The signal is blocked while its own handler runs, so the raise below stays pending until the
  // handler returns. The default action then ends the process, and its parent sees a death by that
  // signal, not an ordinary exit.
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  sigaction(signal, &standard, nullptr);
  raise(signal);
}

// The prefix of the staging folders beside an output folder: ".NAME.stage-", then the builder's process number.
std::string StagingPrefix(const fs::path& out) { return "." + out.filename().string() + ".stage-"; }

// Staging folders that an earlier run left beside the output when it was killed outright: those whose process
// is gone are removed.
void RemoveLeftStaging(const fs::path& parent, const fs::path& out) {
  std::error_code error;
  std::string prefix = StagingPrefix(out);
  for (const auto& entry : fs::directory_iterator(parent, error)) {
    std::string name = entry.path().filename().string();
    // rfind with start 0 can match only at the beginning, so this is a prefix test.
    if (name.rfind(prefix, 0) != 0 || !entry.is_directory(error)) continue;
    char* end = nullptr;
    // For an output folder "data", the name ".data.stage-4711-Ab3xYz" gives 4711 and leaves end at
    // the "-" after it. Names without digits there, or with something else after them, are not
    // taken for staging folders. Zero and negative numbers are refused too, since kill would read
    // them as process groups.
    long pid = strtol(name.c_str() + prefix.size(), &end, 10);
    if (end == name.c_str() + prefix.size() || *end != '-' || pid <= 0) continue;
    // Signal 0 delivers nothing and just asks whether the process exists. Only ESRCH proves it
    // gone: EPERM means it runs under another user, and its folder may be in use.
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    fs::remove_all(entry.path(), error);
  }
}

// A fresh folder made beside the output, where the whole set is written; while it lives, a stop signal removes
// it. It removes what was written into it and itself, nothing else, unless it was switched into place.
class StagingFolder {
 public:
  // The folder is made beside the output, not in a temporary directory, because a rename cannot
  // cross file systems. If this constructor throws, Staging is still 0 and no handler has been
  // installed, so there is nothing to undo.
  explicit StagingFolder(const fs::path& out) {
    // A bare name such as "data" has an empty parent path, which stands for the current folder.
    fs::path parent = out.parent_path().empty() ? fs::path(".") : out.parent_path();
    std::error_code error;
    // A failure here is not examined, since mkdtemp then fails as well and that is reported.
    fs::create_directories(parent, error);
    RemoveLeftStaging(parent, out);
    std::string pattern = (parent / (StagingPrefix(out) + std::to_string(getpid()) + "-XXXXXX")).string();
    // The size test keeps room for the NUL in StagingPath. mkdtemp writes the chosen letters over
    // the X's in pattern itself, so path_ may be set only afterwards.
    if (pattern.size() >= sizeof StagingPath || mkdtemp(pattern.data()) == nullptr)
      throw WriteError("cannot make a staging folder beside " + out.string() + "; no data files replaced");
    path_ = pattern;
    // Path and count are filled in before Staging is raised, and the handlers come last, so a
    // signal cannot find a half-written path. These globals describe one folder, so two
    // StagingFolder objects must not live at the same time.
    snprintf(StagingPath, sizeof StagingPath, "%s", pattern.c_str());
    StagedCount = 0;
    Staging = 1;
    struct sigaction stop = {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    for (size_t i = 0; i < std::size(StopSignals); i++) sigaction(StopSignals[i], &stop, &earlier_[i]);
  }
  // Runs on success and also when a WriteError unwinds WriteAllOrNothing, which is how a failed
  // build cleans up. Errors are ignored because a destructor must not throw.
  ~StagingFolder() {
    std::error_code ignored;
    if (switched_) {
      fs::remove_all(path_, ignored);  // the old set, now under the staging name
    } else {
      // After a plain rename into a place that was empty, switched_ is still false, but nothing
      // stands under the staging name any more and these removals find nothing.
      for (const std::string& name : written_) fs::remove_all(path_ / name, ignored);
      fs::remove(path_, ignored);  // only when empty
    }
    // Cleared before the earlier handlers return, so that a signal from here on no longer touches
    // the path.
    Staging = 0;
    for (size_t i = 0; i < std::size(StopSignals); i++) sigaction(StopSignals[i], &earlier_[i], nullptr);
  }
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;

  void Write(const std::string& name, const std::string& bytes) {
    // The name is noted before the file exists; a signal between the two steps then meets a name
    // without a file, not a file without a name.
    Note(name);
    fs::path path = path_ / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may reach the disk only at close, so the stream is tested after it. A full
    // disk could otherwise pass unnoticed.
    out.close();
    if (!out) throw WriteError("cannot write " + path.string() + "; no data files replaced");
  }
  // Copies a file or folder of the old output that is no part of the set, so that the switch keeps it.
  void Carry(const fs::path& from) {
    // The old output is copied, not moved, so it stays whole if a later step fails.
    Note(from.filename().string());
    std::error_code error;
    // Symbolic links are copied as links, not as what they point to.
    fs::copy(from, path_ / from.filename(), fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error) throw WriteError("cannot keep " + from.string() + " (" + error.message() + "); no data files replaced");
  }
  const fs::path& Path() const { return path_; }
  // The folders have traded places: what stands under the staging name now is the old set.
  void Switched() {
    // From here the destructor removes the whole folder instead of the noted names, and the
    // handler has no names left to unlink.
    switched_ = true;
    StagedCount = 0;
  }

 private:
  // Keeps each name twice: in written_ for the destructor, without limit, and in the plain array
  // for the handler, as far as it fits.
  void Note(const std::string& name) {
    written_.push_back(name);
    if (StagedCount < MostStagedNames && name.size() < LongestStagedName) {
      snprintf(StagedNames[StagedCount], LongestStagedName, "%s", name.c_str());
      // Raised only after the name is complete, since the handler reads every slot below the
      // count.
      StagedCount = StagedCount + 1;
    }
  }
  fs::path path_;
  std::vector<std::string> written_;
  bool switched_ = false;
  // What each stop signal did before, put back by the destructor.
  struct sigaction earlier_[std::size(StopSignals)];
};

// The output folder as a whole path without "." or "..", so that its staging folder goes beside it even when it
// is named "." or "..".
fs::path OutputFolder(const std::string& outDir) {
  std::error_code error;
  fs::path out = fs::absolute(fs::path(outDir), error).lexically_normal();
  if (error) out = fs::path(outDir).lexically_normal();
  if (!out.has_filename()) out = out.parent_path();
  return out;
}

// An output that the build must not replace, refused before anything is read or written: one that is no folder
// (a file, a device, a FIFO, a socket), one that has no folder beside it for the staging folder (the root), and
// one that holds the staging folder or lies inside a staging folder, which the switch would move or remove.
void CheckOutputFolder(const std::string& outDir) {
  fs::path out = OutputFolder(outDir);
  std::error_code error;
  fs::file_status status = fs::status(out, error);
  if (fs::exists(status) && !fs::is_directory(status))
    throw WriteError(out.string() + " is not a folder; no data files replaced");
  if (!out.has_parent_path() || out.parent_path() == out || !out.has_filename())
    throw WriteError(out.string() + " has no folder beside it to make the new set in; no data files replaced");
  for (fs::path folder = out.parent_path(); folder.has_filename(); folder = folder.parent_path()) {
    std::string name = folder.filename().string();
    if (name.size() > 1 && name[0] == '.' && name.find(".stage-") != std::string::npos)
      throw WriteError(out.string() + " lies inside the staging folder " + folder.string() +
                       "; no data files replaced");
  }
}

// Every file is written in full into a folder beside outDir first; then that folder takes outDir's place in
// one step, so that outDir always holds one whole set, the old or the new.
void WriteAllOrNothing(const std::string& outDir, const std::vector<std::pair<std::string, std::string>>& files) {
  CheckOutputFolder(outDir);
  fs::path out = OutputFolder(outDir);
  std::error_code error;
  if (fs::exists(fs::symlink_status(out, error)) && !fs::is_directory(fs::symlink_status(out, error)))
    throw WriteError(out.string() + " is not a folder; no data files replaced");
  StagingFolder staging(out);
  for (const auto& [name, bytes] : files) staging.Write(name, bytes);
  bool replacing = fs::is_directory(fs::symlink_status(out, error));
  // The new folder is made private; it takes the old folder's permissions, or those a new folder would get.
  mode_t mask = umask(0);
  umask(mask);
  struct stat old;
  mode_t mode = replacing && stat(out.c_str(), &old) == 0 ? old.st_mode & 07777 : 0777 & ~mask;
  if (chmod(staging.Path().c_str(), mode) != 0)
    throw WriteError("cannot set the permissions of " + staging.Path().string() + "; no data files replaced");
  if (replacing) {
    for (const auto& entry : fs::directory_iterator(out, error)) {
      std::string name = entry.path().filename().string();
      bool inSet = std::any_of(files.begin(), files.end(), [&](const auto& file) { return file.first == name; });
      if (!inSet) staging.Carry(entry.path());
    }
  }
  if (SwitchFolders(staging.Path().c_str(), out.c_str(), replacing) != 0) {
    int reason = errno;
    if (reason == EINVAL || reason == ENOSYS || reason == EOPNOTSUPP)
      throw WriteError("cannot put the new data in place of " + out.string() +
                       " in one step: its file system cannot exchange two folders; no data files replaced");
    throw WriteError("cannot put the new data in place of " + out.string() + " (" + strerror(reason) +
                     "); no data files replaced");
  }
  if (replacing) staging.Switched();
}

// The romaji table to carry, refused when the program would find no record in it or lines of another shape.
std::string RomajiTableBytes(const std::string& path) {
  std::string bytes = ReadWholeFile(path);
  int stray = 0;
  int records = CountRomajiRecords(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<int>(std::min<size_t>(bytes.size(), INT_MAX)), &stray);
  if (records == 0) throw SourceError(path + " holds no romaji records");
  if (stray > 0) throw SourceError(path + ", line " + std::to_string(stray) + ": not a romaji record, comment or section");
  return bytes;
}

}  // namespace

// A plain rename cannot replace a folder that has something in it, hence the exchange, during
// which the output name is never absent.
int SwitchIntoPlace(const char* staged, const char* out, bool exchange) {
  return exchange ? renameat2(AT_FDCWD, staged, AT_FDCWD, out, RENAME_EXCHANGE) : rename(staged, out);
}

FolderSwitch SwitchFolders = SwitchIntoPlace;

namespace {

// A whole of zero or less gives "0.00%" instead of a division by zero; 1 of 3 gives "33.33%".
std::string Percent(int part, int whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f%%", whole > 0 ? 100.0 * part / whole : 0.0);
  return text;
}

// "A4A4 X text" for a Big5 code, its character and what the tables give for it (UTF-8).
std::string CodeText(int number, const CharMapping& mapping) {
  unsigned code = Big5CodeOfNumber(number);
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X ", code);
  std::string text = hex;
  // The high byte is the lead and the low byte the trail: 0xA4A4 splits into 0xA4 and 0xA4. A
  // result of 0 means the code has no character to show.
  char32_t ch = Big5CodeToUnicode(code >> 8, code & 0xFF);
  if (ch == 0) return text + "(undecodable) " + EucToUtf8(mapping.text);
  AppendUtf8(text, ch);
  return text + " " + EucToUtf8(mapping.text);
}

}  // namespace

void ReadWordCounts(std::string_view text, std::unordered_map<std::string, double>* counts, double* total) {
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    size_t gap = line.find_first_of(" \t");
    if (gap == 0 || gap == std::string_view::npos) continue;
    size_t digits = line.find_first_not_of(" \t", gap);
    if (digits == std::string_view::npos) continue;
    char* stop = nullptr;
    std::string number(line.substr(digits, line.find_first_of(" \t\r", digits) - digits));
    double count = std::strtod(number.c_str(), &stop);
    if (stop == number.c_str() || *stop != '\0' || !(count > 0)) continue;
    (*counts)[std::string(line.substr(0, gap))] += count;
    *total += count;
  }
}

namespace {

// A traditional form's share of its simplified form's count, by how frequent Unihan says its characters are.
double FrequencyWeight(std::u32string_view word, const UnihanData& unihan) {
  double weight = 1;
  for (char32_t ch : word) {
    auto found = unihan.frequency.find(ch);
    weight *= found == unihan.frequency.end() ? 1 : double(1 << (6 - std::clamp(found->second, 1, 5)));
  }
  return weight;
}

// The second list counts as this share of the first: it leans Cantonese, so a word found in both keeps the first's.
constexpr double SecondListScale = 0.1;

}  // namespace

std::unordered_map<std::string, int> HeadwordCosts(const CedictText& cedict, const UnihanData& unihan,
                                                   const WordCounts& counts) {
  std::unordered_map<std::string, int> costs;
  if (counts.firstTotal <= 0) return costs;
  // The traditional forms of each simplified form, with their weights.
  std::unordered_map<std::string, std::map<std::string, double>> forms;
  for (const CedictEntry& entry : cedict.entries) {
    std::string traditional, simplified;
    for (char32_t ch : entry.traditional) AppendUtf8(traditional, ch);
    for (char32_t ch : entry.simplified) AppendUtf8(simplified, ch);
    forms[simplified][traditional] = FrequencyWeight(entry.traditional, unihan);
  }
  auto costOf = [&](double count) {
    return std::clamp(static_cast<int>(std::lround(10 * std::log(counts.firstTotal / count))), 1, 255);
  };
  // A word that the dictionary marks as Taiwan's ("(Tw)"), which the first list, made from mainland text, seldom
  // holds or holds as rare, is taken to be at least as common as the first list's words at its upper quartile.
  std::vector<double> wordCounts;
  for (const auto& [word, count] : counts.first)
    if (DecodeUtf8(word).size() > 1) wordCounts.push_back(count);
  double taiwanCount = 0;
  if (!wordCounts.empty()) {
    std::nth_element(wordCounts.begin(), wordCounts.begin() + wordCounts.size() * 3 / 4, wordCounts.end());
    taiwanCount = wordCounts[wordCounts.size() * 3 / 4];
  }
  std::unordered_set<std::string> taiwanWords;
  for (const CedictEntry& entry : cedict.entries) {
    bool taiwan = std::any_of(entry.glosses.begin(), entry.glosses.end(),
                              [](const std::string& gloss) { return gloss.find("(Tw)") != std::string::npos; });
    if (!taiwan) continue;
    std::string traditional;
    for (char32_t ch : entry.traditional) AppendUtf8(traditional, ch);
    taiwanWords.insert(traditional);
  }
  for (const auto& [simplified, traditionals] : forms) {
    auto own = counts.first.find(simplified);
    if (own != counts.first.end())
      costs.emplace(simplified, costOf(taiwanWords.count(simplified) ? std::max(own->second, taiwanCount) : own->second));
    double weights = 0;
    for (const auto& [traditional, weight] : traditionals) weights += weight;
    for (const auto& [traditional, weight] : traditionals) {
      if (costs.count(traditional)) continue;
      auto itself = counts.first.find(traditional);
      double count = itself != counts.first.end()               ? itself->second
                     : own != counts.first.end() && weights > 0 ? own->second * weight / weights
                                                                : 0;
      auto second = counts.second.find(traditional);
      if (count <= 0 && second != counts.second.end() && counts.secondTotal > 0)
        count = second->second / counts.secondTotal * counts.firstTotal * SecondListScale;
      if (taiwanWords.count(traditional)) count = std::max(count, taiwanCount);
      if (count > 0) costs.emplace(traditional, costOf(count));
    }
  }
  return costs;
}

// The longest piece of a headword looked up in the word list when its reading is built.
constexpr size_t LongestListedPiece = 8;

std::unordered_map<std::string, lexicon::Cantonese> HeadwordJyutping(const CedictText& cedict, const UnihanData& unihan,
                                                                     const JyutpingList& words,
                                                                     const JyutpingList& characters) {
  std::unordered_map<std::string, lexicon::Cantonese> jyutping;
  // A character's readings, most weighted first: the character list's, else Unihan's.
  auto readingsOf = [&](char32_t ch) -> const std::vector<std::string>* {
    std::string text;
    AppendUtf8(text, ch);
    auto listed = characters.find(text);
    if (listed != characters.end() && !listed->second.empty()) return &listed->second;
    auto unihanReadings = unihan.cantonese.find(ch);
    return unihanReadings != unihan.cantonese.end() && !unihanReadings->second.empty() ? &unihanReadings->second
                                                                                       : nullptr;
  };
  for (const CedictEntry& entry : cedict.entries) {
    std::string headword;
    for (char32_t ch : entry.traditional) AppendUtf8(headword, ch);
    if (jyutping.count(headword)) continue;
    lexicon::Cantonese cantonese;
    auto word = words.find(headword);
    if (word != words.end()) {
      cantonese.Readings = word->second;
    } else if (entry.traditional.size() == 1 && readingsOf(entry.traditional[0])) {
      cantonese.Readings = *readingsOf(entry.traditional[0]);
    } else {
      auto first = [&](char32_t ch) {
        const std::vector<std::string>* readings = readingsOf(ch);
        return readings ? &readings->front() : nullptr;
      };
      // The longest words of the list within the headword read as the list reads them (銀行家: 銀行's hong4, not
      // 行's first reading), the characters between them each by its most weighted reading.
      std::string built, between;
      bool whole = true;
      auto addBetween = [&] {
        std::string part;
        if (!between.empty() && !lexicon::BuildJyutping(between, first, &part)) return false;
        if (!part.empty()) built += (built.empty() ? "" : " ") + part;
        between.clear();
        return true;
      };
      const std::u32string& text = entry.traditional;
      for (size_t at = 0; at < text.size() && whole;) {
        const std::vector<std::string>* listed = nullptr;
        size_t length = std::min(text.size() - at, LongestListedPiece);
        for (; length >= 2; length--) {
          if (length == text.size()) continue;  // the whole headword is not in the list
          std::string piece;
          for (size_t i = at; i < at + length; i++) AppendUtf8(piece, text[i]);
          auto found = words.find(piece);
          if (found != words.end() && !found->second.empty()) {
            listed = &found->second;
            break;
          }
        }
        if (!listed) {
          AppendUtf8(between, text[at++]);
          continue;
        }
        whole = addBetween();
        built += (built.empty() ? "" : " ") + listed->front();
        at += length;
      }
      if (!whole || !addBetween() || built.empty()) continue;
      cantonese.Readings.push_back(std::move(built));
      cantonese.Built = true;
    }
    jyutping.emplace(std::move(headword), std::move(cantonese));
  }
  return jyutping;
}

// Every entry of the source by its own characters, those of the dictionary's lines in the lines' order (each
// line's readings by use), then the rest in the source's order.
std::string ReaderDictionary(const CedictText& cedict, const DictionaryBuild& dictionary,
                             const std::unordered_map<std::string, int>& costs, int* entryCount,
                             const std::unordered_map<std::string, lexicon::Cantonese>& jyutping,
                             lexicon::JyutpingCounts* counts) {
  std::vector<const CedictEntry*> order;
  std::unordered_set<const CedictEntry*> placed;
  for (const CedictEntry* entry : dictionary.entryOrder)
    if (placed.insert(entry).second) order.push_back(entry);
  for (const CedictEntry& source : cedict.entries)
    if (placed.insert(&source).second) order.push_back(&source);
  std::vector<entries::Entry> all;
  all.reserve(order.size());
  for (const CedictEntry* kept : order) {
    const CedictEntry& source = *kept;
    entries::Entry entry;
    for (char32_t ch : source.traditional) AppendUtf8(entry.Traditional, ch);
    for (char32_t ch : source.simplified) AppendUtf8(entry.Simplified, ch);
    entry.Pinyin = source.pinyin;
    entry.Senses = source.glosses;
    all.push_back(std::move(entry));
  }
  *entryCount = static_cast<int>(all.size());
  return lexicon::MakeLexicon(all, costs, jyutping, counts);
}

BuildReport RunDataBuild(const BuildInputs& inputs, const std::string& outDir) {
  auto started = std::chrono::steady_clock::now();
  CheckOutputFolder(outDir);
  std::string script = TarMember(GunzipBytes(ReadPinnedFile(inputs.tarball.file, inputs.tarball.sha256)), CedictMember);
  CedictText cedict = ParseCedict(CedictBody(script));
  if (cedict.entries.empty()) throw SourceError(std::string(CedictMember) + ": no dictionary entries");
  UnihanData unihan;
  ReadUnihanVariants(Bunzip2Bytes(ReadPinnedFile(inputs.variants.file, inputs.variants.sha256)), &unihan);
  ReadUnihanReadings(Bunzip2Bytes(ReadPinnedFile(inputs.readings.file, inputs.readings.sha256)), &unihan);
  ReadUnihanFrequencies(Bunzip2Bytes(ReadPinnedFile(inputs.dictionaryLike.file, inputs.dictionaryLike.sha256)),
                        &unihan);
  if (unihan.simplified.empty() || unihan.reading.empty()) throw SourceError("Unihan: no variants or readings found");
  std::map<char32_t, std::string> expansions = ParseExpansions(ReadWholeFile(inputs.symbols));
  std::map<char32_t, std::string> standIns;
  if (!inputs.standIns.empty()) standIns = ParseStandIns(ReadWholeFile(inputs.standIns));

  CharMapper mapper(cedict.entries, unihan, expansions, standIns);
  TableBuild tables = BuildTables(mapper);
  TextConverter converter(tables, mapper);
  DictionaryBuild dictionary = BuildDictionary(cedict, unihan, converter);
  std::string notice = inputs.notice.empty() ? "" : ReadWholeFile(inputs.notice);

  BuildReport report;
  report.entriesRead = cedict.read;
  report.entriesMalformed = cedict.malformed;
  report.dictionary = dictionary;
  report.tables = tables;
  report.leftOutEntries = std::move(dictionary.leftOutEntries);
  report.unreachableEntries = std::move(dictionary.unreachableEntries);
  for (int number = 1; number <= TableEntries; ++number) {
    const CharMapping& mapping = tables.entry[number];
    if (mapping.route == Route::Reading) report.readingCodes.push_back(CodeText(number, mapping));
    if (mapping.route == Route::Geta) report.getaCodes.push_back(CodeText(number, mapping));
  }
  WordCounts counts;
  if (!inputs.wordCounts.file.empty())
    ReadWordCounts(ReadPinnedFile(inputs.wordCounts.file, inputs.wordCounts.sha256), &counts.first, &counts.firstTotal);
  if (!inputs.essay.file.empty())
    ReadWordCounts(ReadPinnedFile(inputs.essay.file, inputs.essay.sha256), &counts.second, &counts.secondTotal);
  if (!inputs.wordCounts.file.empty() && counts.first.empty())
    throw SourceError(inputs.wordCounts.file + ": no word counts found");
  std::unordered_map<std::string, int> costs = HeadwordCosts(cedict, unihan, counts);
  JyutpingList jyutpingWords, jyutpingChars;
  if (!inputs.jyutpingWords.file.empty())
    jyutpingWords = ReadJyutpingList(ReadPinnedFile(inputs.jyutpingWords.file, inputs.jyutpingWords.sha256),
                                     inputs.jyutpingWords.file);
  if (!inputs.jyutpingChars.file.empty())
    jyutpingChars = ReadJyutpingList(ReadPinnedFile(inputs.jyutpingChars.file, inputs.jyutpingChars.sha256),
                                     inputs.jyutpingChars.file);
  std::unordered_map<std::string, lexicon::Cantonese> jyutping =
      HeadwordJyutping(cedict, unihan, jyutpingWords, jyutpingChars);
  std::string words = ReaderDictionary(cedict, dictionary, costs, &report.readerEntries, jyutping, &report.jyutping);
  report.costedHeadwords = static_cast<int>(costs.size());
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::vector<std::pair<std::string, std::string>> files = {{"cdicteuc", dictionary.text},
                                                            {entries::EntriesFileName, dictionary.entries},
                                                            {"b2jtab.tbl", tables.big5Table},
                                                            {"suptab.tbl", tables.supplementTable},
                                                            {"data-report.txt", FormatReportFile(report)}};
  if (!inputs.notice.empty()) files.emplace_back("NOTICE-cedict.txt", notice);
  if (!inputs.romaji.empty()) files.emplace_back("kanarom.cnv", RomajiTableBytes(inputs.romaji));
  files.emplace_back(lexicon::LexiconFileName, std::move(words));
  std::vector<int32_t> positions = IndexPositions(dictionary.text);
  SortIndexPositions(dictionary.text, positions);
  files.emplace_back("cdicteuc.xjdx", IndexFileBytes(positions, static_cast<int64_t>(dictionary.text.size())));
  WriteAllOrNothing(outDir, files);
  return report;
}

std::string FormatReport(const BuildReport& r) {
  std::string text;
  text += "CC-CEDICT entries: " + std::to_string(r.entriesRead) + " read, " + std::to_string(r.dictionary.kept) +
          " kept (" + Percent(r.dictionary.kept, r.entriesRead) + "; " +
          Percent(r.dictionary.kept, r.entriesRead - r.dictionary.unreachable - r.entriesMalformed) +
          " of those a Big5 text can reach), " + std::to_string(r.dictionary.unreachable) +
          " left out (a headword character that no Big5 code decodes to; " + std::to_string(r.dictionary.onlyEntries) +
          " such entries kept as the only ones of a headword that Big5 text can reach), " +
          std::to_string(r.dictionary.leftOut) +
          " left out (a headword character without one GB 2312 character), " + std::to_string(r.entriesMalformed) +
          " malformed\n";
  text += "dictionary lines: " + std::to_string(r.dictionary.lines) + ", one per headword (" + std::to_string(r.dictionary.merged) +
          " entries merged into the line of an earlier entry with the same headword; " +
          std::to_string(r.dictionary.multiReading) + " lines with more than one reading)\n";
  text += "first reading of a line set by:";
  for (int rule = 0; rule < OrderRuleCount; ++rule) {
    text += std::string(rule ? ", " : " ") + OrderRuleName(static_cast<OrderRule>(rule)) + " " +
            std::to_string(r.dictionary.orderRule[rule]);
  }
  text += "\nglosses dropped: " + std::to_string(r.dictionary.selfPointers) + " pointing to their own line, " +
          std::to_string(r.dictionary.repeats) + " repeated within a reading (" + std::to_string(r.dictionary.emptyReadings) +
          " readings left with nothing)\n";
  text += "lines shortened to " + std::to_string(LineBytesMax) + " bytes: " + std::to_string(r.dictionary.shortened) + " (" +
          std::to_string(r.dictionary.sensesDropped) + " senses and " + std::to_string(r.dictionary.readingsDropped) + " readings dropped, " +
          std::to_string(r.dictionary.sensesCut) + " senses cut by the limit after a word, marked \"...\"; " +
          std::to_string(r.dictionary.refitted) +
          " of them changed by leaving out usage notes, examples and long senses before free senses)\n";
  text += "reader's dictionary (" + std::string(lexicon::LexiconFileName) + "): " + std::to_string(r.readerEntries) +
          " entries, each by its traditional and its simplified headword; " + std::to_string(r.costedHeadwords) +
          " headwords with a count of use\n";
  const lexicon::JyutpingCounts& j = r.jyutping;
  int headwords = j.Words + j.Characters + j.Built + j.None;
  text += "Jyutping of its " + std::to_string(headwords) + " headwords: " + std::to_string(j.Words) +
          " words with the word list's reading (" + Percent(j.Words, headwords) + "), " + std::to_string(j.Characters) +
          " one-character words with the character list's or Unihan's readings, " + std::to_string(j.Built) +
          " built from their parts, " + std::to_string(j.None) + " with none\n";
  text += "Big5 codes 1 to " + std::to_string(TableEntries) + " by route:";
  for (int route = 0; route < RouteCount; ++route) {
    text += std::string(route ? ", " : " ") + RouteName(static_cast<Route>(route)) + " " +
            std::to_string(r.tables.routeCount[route]);
  }
  text += "\n  of the geta marks: " + std::to_string(r.tables.undecodable) + " undecodable codes, " +
          std::to_string(r.tables.supplementFull) + " for want of supplement room\n";
  text += "Big5 level-1 hanzi (0xA440 to 0xC67E): " + std::to_string(r.tables.level1Mapped) + " of " +
          std::to_string(r.tables.level1Codes) + " mapped to a GB 2312 character (" + Percent(r.tables.level1Mapped, r.tables.level1Codes) +
          ")\n";
  text += "supplement: " + std::to_string(r.tables.supplementNumbers) + " of " + std::to_string(SupplementNumbers) +
          " numbers, " + std::to_string(r.tables.supplementBytes) + " of " + std::to_string(SupplementBytes) +
          " bytes, longest string " + std::to_string(r.tables.longestSupplement) + " of " +
          std::to_string(SupplementStringMax) + " bytes\n";
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", r.seconds);
  text += std::string("run time: ") + seconds + " s\n";
  return text;
}

std::string FormatReportFile(const BuildReport& r) {
  std::string text = FormatReport(r);
  // Appends one section to text; an empty list still gets its title, with the count 0.
  auto list = [&](const std::string& title, const std::vector<std::string>& items) {
    text += "\n" + title + ": " + std::to_string(items.size()) + "\n";
    for (const std::string& item : items) text += "  " + item + "\n";
  };
  list("entries left out, a headword character that no Big5 code decodes to", r.unreachableEntries);
  list("entries left out, a headword character without one GB 2312 character", r.leftOutEntries);
  list("Big5 codes given a reading", r.readingCodes);
  list("Big5 codes given the geta mark", r.getaCodes);
  return text;
}

}  // namespace datagen
