// SPDX-License-Identifier: MIT
// Engine benchmarks: index search and both lookups over a generated 100,000-line dictionary, and the index builder.
//
// The dictionary is written to a temporary folder (or to $GLOSSETS_BENCH_DIR, which is then kept) in the layout
// of the real one: "HEADWORD [pinyin] /gloss/gloss/" in GB 2312 with CR LF. Counters give pages read per call.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/counters.h"
#include "engine/engine.h"
#include "support/fixture.h"
#include "engine/indexbuild.h"

namespace {

// Times the engine's searches on made-up data, so a run needs no real dictionary. Generator makes
// random headwords and lines; BenchDictionary writes them out, builds the index, opens the result
// and keeps the headwords and text windows from which the index and longest-match benchmarks take
// their keys. The benchmarks reach it through Dictionary(), which builds it on the first call and
// makes its folder the current directory, so the relative file names hold from then on. Keys and
// results pass through the engine's globals SearchKey, MatchLine and SingleText, and page counts
// are differences of PagesRead.
constexpr int DictionaryLines = 100000;

// Drawn evenly and without regard to the character, so a line's reading has the right form but
// does not belong to its headword.
const char* const Syllables[] = {"a",    "ai",  "an",   "bai",  "ban",   "bao",  "bei",   "ben",   "bi",  "bian",
                                 "bu",   "cai", "chan", "chang", "chen", "cheng", "chi",  "chu",   "da",  "dai",
                                 "dan",  "dao", "de",   "di",   "dian",  "dong", "du",    "er",    "fa",  "fang",
                                 "fen",  "gao", "ge",   "gong", "guo",   "hai",  "han",   "hao",   "he",  "hua",
                                 "ji",   "jia", "jian", "jin",  "jing",  "ka",   "kai",   "kan",   "li",  "lian",
                                 "ma",   "men", "mi",   "min",  "na",    "ni",   "pei",   "qi",    "qian", "ren",
                                 "shi",  "shu", "ta",   "tai",  "tian",  "wo",   "xi",    "xian",  "yi",  "zhong"};

// Gloss words, most frequent first; drawn with weights 1/rank.
const char* const Words[] = {
    "to", "the", "of", "a", "and", "in", "(literary)", "be", "person", "used", "to make", "one", "old", "water",
    "surname", "variant", "big", "small", "see", "for", "with", "place", "name", "heart", "mind", "time", "day",
    "year", "good", "bad", "people", "country", "state", "government", "city", "river", "mountain", "tree", "flower",
    "horse", "dog", "cat", "fish", "bird", "red", "white", "black", "green", "blue", "yellow", "hand", "foot", "head",
    "eye", "mouth", "door", "gate", "road", "way", "method", "thing", "matter", "business", "work", "study", "learn",
    "teach", "school", "book", "write", "read", "speak", "say", "talk", "language", "word", "character", "sound",
    "music", "song", "dance", "play", "game", "sport", "ball", "run", "walk", "go", "come", "return", "arrive",
    "leave", "enter", "exit", "open", "close", "begin", "end", "stop", "continue", "change", "move", "turn", "fall",
    "rise", "grow", "die", "live", "eat", "drink", "sleep", "wake", "sit", "stand", "lie", "think", "know", "feel",
    "love", "hate", "fear", "hope", "wish", "want", "need", "must", "can", "may", "will", "should", "very", "too",
    "also", "only", "just", "still", "already", "again", "often", "never", "always", "sometimes", "here", "there",
    "this", "that", "these", "those", "what", "which", "who", "where", "when", "why", "how", "all", "some", "many",
    "few", "more", "most", "less", "least", "first", "last", "next", "other", "same", "different", "new", "young",
    "long", "short", "high", "low", "wide", "narrow", "thick", "thin", "heavy", "light", "fast", "slow", "early",
    "late", "hot", "cold", "warm", "cool", "dry", "wet", "clean", "dirty", "rich", "poor", "strong", "weak", "hard",
    "soft", "easy", "difficult", "true", "false", "right", "wrong", "left", "east", "west", "south", "north",
    "Buddhism", "Taoism", "Confucius", "dynasty", "emperor", "official", "army", "soldier", "war", "peace", "law",
    "rule", "order", "system", "society", "economy", "market", "trade", "money", "price", "cost", "tax", "bank",
    "company", "factory", "machine", "tool", "computer", "network", "science", "chemistry", "physics", "medicine",
    "disease", "doctor", "hospital", "body", "blood", "bone", "skin", "hair", "clothes", "hat", "shoe", "house",
    "room", "table", "chair", "bed", "window", "wall", "floor", "roof", "kitchen", "food", "rice", "tea", "wine",
    "meat", "vegetable", "fruit", "sugar", "salt", "oil", "fire", "wind", "rain", "snow", "cloud", "sky", "sun",
    "moon", "star", "earth", "sea", "lake", "island", "field", "forest", "stone", "metal", "gold", "silver", "iron",
    "wood", "paper", "cloth", "silk", "glass", "color", "shape", "size", "number", "quantity", "measure word",
    "classifier", "abbr.", "idiom", "fig.", "lit.", "Tw", "pr.", "onom.", "interj.", "archaic", "dialect",
};

// The fixed seed makes runs comparable: the same draws in the same order give the same dictionary.
// The standard leaves the method of discrete_distribution open, so another standard library may
// give another text. A new draw put before existing ones changes the lines that follow.
struct Generator {
  std::mt19937 Random{20240611};
  std::vector<double> CharWeights;
  std::discrete_distribution<int> CharPick;
  std::discrete_distribution<int> WordPick;

  Generator() {
    std::vector<double> wordWeights;
    for (size_t i = 0; i < std::size(Words); i++) wordWeights.push_back(1.0 / (i + 1));
    WordPick = std::discrete_distribution<int>(wordWeights.begin(), wordWeights.end());
    // The 3,755 level-1 characters of GB 2312, frequent ones first.
    std::vector<double> charWeights;
    // Adding 10 flattens the head of the curve: the first two weights are about 0.079 and 0.072,
    // so the second character comes up nine tenths as often as the first, where a plain rank would
    // give less than half.
    for (int i = 0; i < 3755; i++) charWeights.push_back(1.0 / std::pow(i + 10, 1.1));
    CharPick = std::discrete_distribution<int>(charWeights.begin(), charWeights.end());
  }

  // Gives 0 to n - 1; n must be above zero. The remainder favours low results slightly, which does
  // not matter for an n this small beside the generator's 32-bit range.
  int Below(int n) { return static_cast<int>(Random() % static_cast<unsigned>(n)); }

  // GB 2312 has 94 characters in a row, both bytes counted from 0xA1, and level 1 starts at lead
  // byte 0xB0. Number 0 gives B0 A1, 94 gives B1 A1, and the last, 3754 = 39 * 94 + 88, gives D7
  // F9.
  static std::string Character(int number) {
    std::string c;
    c.push_back(static_cast<char>(0xB0 + number / 94));
    c.push_back(static_cast<char>(0xA1 + number % 94));
    return c;
  }

  std::string Headword() {
    int roll = Below(100);
    // Of 100 rolls, 10 give one character, 55 give two, 20 give three and 15 give four: 64 is
    // still a two-character word, 65 the first with three.
    int length = roll < 10 ? 1 : roll < 65 ? 2 : roll < 85 ? 3 : 4;
    std::string word;
    for (int i = 0; i < length; i++) word += Character(CharPick(Random));
    return word;
  }

  std::string Line(const std::string& headword) {
    std::string line = headword + " [";
    // A character takes two bytes, so a six-byte headword gets three syllables, parted by spaces
    // and each ending in a tone digit from 1 to 5.
    for (size_t i = 0; i < headword.size() / 2; i++) {
      if (i > 0) line += ' ';
      line += Syllables[Below(static_cast<int>(std::size(Syllables)))];
      line += static_cast<char>('1' + Below(5));
    }
    line += "] /";
    int glosses = 1 + Below(4);
    for (int g = 0; g < glosses; g++) {
      int words = 1 + Below(5);
      for (int w = 0; w < words; w++) {
        if (w > 0) line += ' ';
        line += Words[WordPick(Random)];
      }
      // The slash that ends one gloss also opens the next, so two glosses come out as "/old/big
      // river/".
      line += '/';
    }
    return line + "\r\n";
  }
};

struct BenchDictionary {
  std::filesystem::path Folder;
  bool Keep = false;
  std::vector<std::string> Headwords;
  // Texts of 20 bytes that begin with a headword, as the annotation scan passes them.
  std::vector<std::string> Windows;

  BenchDictionary() {
    const char* chosen = getenv("GLOSSETS_BENCH_DIR");
    Keep = chosen != nullptr;
    Folder = Keep ? std::filesystem::path(chosen)
                  : std::filesystem::temp_directory_path() / ("glossets-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(Folder);
    // Must come before the first file is written, since the names below and in the benchmarks are
    // relative.
    std::filesystem::current_path(Folder);

    Generator generate;
    std::string text;
    // Every single character of the set has its own line, as in a real dictionary; then compound words.
    for (int c = 0; c < 3755; c++) {
      Headwords.push_back(Generator::Character(c));
      text += generate.Line(Headwords.back());
    }
    // The single characters fill the first 3,755 places, which leaves 96,245 random words. Repeats
    // are not filtered out, so a headword can have several lines.
    while (Headwords.size() < DictionaryLines) {
      Headwords.push_back(generate.Headword());
      text += generate.Line(Headwords.back());
    }
    // The unnamed stream is closed at the end of this statement, so the whole text is in the file
    // before the index builder reads it. Binary mode keeps the CR LF as written.
    std::ofstream("cdicteuc", std::ios::binary) << text;
    std::string error;
    if (!BuildIndexFile("cdicteuc", "cdicteuc.xjdx", &error)) {
      fprintf(stderr, "index: %s\n", error.c_str());
      exit(1);
    }
    for (int i = 0; i < 1000; i++) {
      // A headword has 2 to 8 bytes and grows by two at a time, so the window reaches exactly 20
      // and no character is cut. The filling can by chance continue the headword into a longer
      // one.
      std::string window = Headwords[generate.Below(DictionaryLines)];
      while (window.size() < 20) window += Generator::Character(generate.CharPick(generate.Random));
      Windows.push_back(window.substr(0, 20));
    }
    fprintf(stderr, "dictionary: %d lines, %zu bytes, %jd index entries\n", DictionaryLines, text.size(),
            static_cast<intmax_t>(std::filesystem::file_size("cdicteuc.xjdx") / 4 - 1));
    OpenDictionaries(nullptr);
  }

  ~BenchDictionary() {
    fixture::ClearEngine();
    if (!Keep) std::filesystem::remove_all(Folder);
  }
};

// Built on first use, and the benchmarks call this before their timed loops, so generating and
// indexing are not in the measured time.
BenchDictionary& Dictionary() {
  static BenchDictionary dictionary;
  return dictionary;
}

// Clearing the whole buffer first keeps the tail of a longer former key out of a shorter one; the
// copy stops one byte early so that a zero remains at the end.
void SetKey(const std::string& key) {
  memset(SearchKey, 0, SearchKeySize);
  memcpy(SearchKey, key.data(), std::min<size_t>(key.size(), SearchKeySize - 1));
}

// The caller reads PagesRead right before its loop and passes it in; 500 pages over 1,000
// iterations show as 0.5.
void CountPages(benchmark::State& state, int64_t before) {
  state.counters["pages/call"] =
      benchmark::Counter(static_cast<double>(PagesRead - before), benchmark::Counter::kAvgIterations);
}

void BM_SearchIndex(benchmark::State& state) {
  auto& d = Dictionary();
  // Starts at zero on each call, so keys come in dictionary order: a run under 3,756 iterations
  // searches for single characters alone, and a longer one goes on to the compounds and then wraps
  // round.
  size_t i = 0;
  int status, offset, length;
  int32_t entry;
  int64_t before = PagesRead;
  for (auto _ : state) {
    const std::string& word = d.Headwords[i++ % d.Headwords.size()];
    SearchIndex(FindFirstMode, 0, 0, static_cast<int>(word.size()), reinterpret_cast<const unsigned char*>(word.data()), &status,
                &entry, &offset, &length, MatchLine);
    benchmark::DoNotOptimize(status);
  }
  CountPages(state, before);
}

// Warm: a few keys whose pages stay resident. Spread: keys all over the dictionary through the shared cache.
void BM_LookupLongest(benchmark::State& state, size_t keys) {
  auto& d = Dictionary();
  // An untimed pass over the same keys brings their pages in before the count starts. The number
  // of keys must lie between 1 and the size of Windows.
  for (size_t k = 0; k < keys; k++) {
    SetKey(d.Windows[k]);
    LookupLongest();
  }
  size_t i = 0;
  int64_t before = PagesRead;
  for (auto _ : state) {
    SetKey(d.Windows[i++ % keys]);
    LookupLongest();
    benchmark::DoNotOptimize(MatchLine[0]);
  }
  CountPages(state, before);
}

// Reopens the dictionaries before each lookup with the clock stopped. Pages are summed around the
// lookup alone instead of through CountPages, which would also take in any that the reopening
// reads.
void BM_LookupLongestCold(benchmark::State& state) {
  auto& d = Dictionary();
  size_t i = 0;
  int64_t pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    OpenDictionaries(nullptr);
    SetKey(d.Windows[i++ % d.Windows.size()]);
    int64_t before = PagesRead;
    state.ResumeTiming();
    LookupLongest();
    pages += PagesRead - before;
  }
  state.counters["pages/call"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kAvgIterations);
}

// A two-character headword that begins with the most frequent character.
std::string CommonChineseWord() {
  // Takes the first match in dictionary order, so the choice stays the same while the generated
  // text does. Four bytes are two characters.
  for (const auto& word : Dictionary().Headwords) {
    if (word.size() == 4 && word.compare(0, 2, Generator::Character(0)) == 0) return word;
  }
  return Generator::Character(0);
}

void BM_LookupAll(benchmark::State& state, std::string key) {
  Dictionary();
  // The word is picked here and not at registration, which runs before main and would build the
  // dictionary even for runs that do not need it.
  if (key.empty()) key = CommonChineseWord();
  std::vector<unsigned char> single(SingleTextSize);
  int64_t before = PagesRead;
  for (auto _ : state) {
    // Clearing the result buffer is part of the measured time, by the same amount for each key.
    std::fill(single.begin(), single.end(), 0);
    SingleText = single.data();
    SetKey(key);
    LookupAll();
    benchmark::DoNotOptimize(single[0]);
  }
  // The buffer belongs to this function, so the global must let go of it before the vector is
  // freed.
  SingleText = nullptr;
  CountPages(state, before);
}

void BM_BuildIndex(benchmark::State& state) {
  auto& d = Dictionary();
  // About 10 MB of text: the generated dictionary written out again and again.
  std::string one;
  {
    std::string error;
    ReadFileForIndex("cdicteuc", &one, &error);
  }
  std::string text;
  while (text.size() < 10'000'000) text += one;
  std::ofstream("big", std::ios::binary) << text;
  // Gives back the 10 MB before the timed build, so that the benchmark's own copy does not add to
  // memory use during it.
  text.clear();
  text.shrink_to_fit();
  for (auto _ : state) {
    std::string error;
    if (!BuildIndexFile("big", "big.xjdx", &error)) state.SkipWithError(error.c_str());
  }
  state.counters["text MB"] = static_cast<double>(std::filesystem::file_size("big")) / 1e6;
  state.counters["index MB"] = static_cast<double>(std::filesystem::file_size("big.xjdx")) / 1e6;
  // In a folder that the user chose, the large text and its index stay for inspection; a temporary
  // one drops them here, ahead of its own removal.
  if (!d.Keep) {
    std::filesystem::remove("big");
    std::filesystem::remove("big.xjdx");
  }
}

BENCHMARK(BM_SearchIndex);
// Runs the whole function five times, warming pass included, and prints just the statistics over
// the five.
BENCHMARK_CAPTURE(BM_LookupLongest, warm, size_t{1})->Repetitions(5)->DisplayAggregatesOnly();
// 1,000 is the number of windows that BenchDictionary makes; a larger value would index past them.
BENCHMARK_CAPTURE(BM_LookupLongest, spread, size_t{1000});
BENCHMARK(BM_LookupLongestCold);
BENCHMARK_CAPTURE(BM_LookupAll, chinese_word, std::string())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookupAll, english_word, std::string("the"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookupAll, single_letter, std::string("a"))->Unit(benchmark::kMillisecond);
// One fixed iteration stops the library from calling the function again with growing counts, which
// would write the large text anew each time.
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
