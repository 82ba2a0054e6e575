// SPDX-License-Identifier: MIT
// Index builder: finds the indexed positions of a text, sorts them in the search's folded order, writes and checks files.
#include "indexbuild.h"
#include "inside.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Plain ASCII ranges, so the locale has no say and a byte of 0x80 or more is never a letter.
bool IsLetterOrDigit(unsigned char b) { return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

// The text folded twice over, once as seen from even start offsets and once from odd ones, with LF past the end,
// so that comparing two positions is a plain byte comparison of IndexOrderBytes bytes.
struct FoldedText {
  std::vector<unsigned char> FromEven;
  std::vector<unsigned char> FromOdd;

  // Folding depends on a byte's offset within the compared key, so its parity depends on where the
  // comparison starts. Text index 3 is offset 0 when seen from start 3, and FromOdd folds it with
  // (3 + 1) % 2 = 0. The IndexOrderBytes of padding let a comparison from the last byte of the
  // text stay inside the arrays.
  explicit FoldedText(std::string_view text)
      : FromEven(text.size() + IndexOrderBytes, '\n'), FromOdd(text.size() + IndexOrderBytes, '\n') {
    for (size_t j = 0; j < text.size(); j++) {
      auto b = static_cast<unsigned char>(text[j]);
      FromEven[j] = FoldByte(b, static_cast<int>(j % 2));
      FromOdd[j] = FoldByte(b, static_cast<int>((j + 1) % 2));
    }
  }

  // The position must lie in 1 to the text's size: 0 would wrap to a huge unsigned start. Callers
  // check entries from a file before comparing them.
  const unsigned char* At(int32_t position) const {
    size_t start = static_cast<size_t>(position) - 1;
    return (start % 2 == 0 ? FromEven.data() : FromOdd.data()) + start;
  }

  int Compare(int32_t a, int32_t b) const { return memcmp(At(a), At(b), IndexOrderBytes); }
};

// Reads errno, so it must run before any other call that could change it.
std::string SystemError(const std::string& what, const std::string& name) {
  return what + " " + name + ": " + strerror(errno);
}

// Closes a descriptor when it goes out of scope.
struct FileCloser {
  int Descriptor;
  ~FileCloser() {
    if (Descriptor >= 0) close(Descriptor);
  }
};

// A write may take fewer bytes than asked, so the loop goes on from where it ended. On failure
// errno is left for the caller's message.
bool WriteAll(int descriptor, const unsigned char* bytes, size_t count) {
  while (count > 0) {
    ssize_t written = write(descriptor, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

// The temporary file being written, for the stop signals' handler, which removes it and ends the process as
// the signal would have.
char TemporaryPath[4096];
// The handler may interrupt at any instruction, so the flag has the type that the language lets a
// handler share with the code it interrupts.
volatile sig_atomic_t Writing = 0;
constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The signal stays blocked while its own handler runs, so the raised one waits until the handler
// returns and then meets the default action, which ends the process.
void OnStopSignal(int signal) {
  if (Writing) unlink(TemporaryPath);
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  sigaction(signal, &standard, nullptr);
  raise(signal);
}

// While it lives, a stop signal removes the temporary file.
class TemporaryGuard {
 public:
  // The path and the flag are set before the handlers are installed, so a handler never meets a
  // half-written path. A path that does not fit leaves Writing at 0, since the truncated name
  // could be another file's. Both are globals, so only one guard may live at a time.
  explicit TemporaryGuard(const std::string& path) {
    snprintf(TemporaryPath, sizeof TemporaryPath, "%s", path.c_str());
    Writing = path.size() < sizeof TemporaryPath;
    struct sigaction stop = {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    for (size_t i = 0; i < std::size(StopSignals); i++) sigaction(StopSignals[i], &stop, &earlier_[i]);
  }
  ~TemporaryGuard() {
    // Cleared before the earlier handlers return, so a signal that arrives in between removes
    // nothing.
    Writing = 0;
    for (size_t i = 0; i < std::size(StopSignals); i++) sigaction(StopSignals[i], &earlier_[i], nullptr);
  }
  TemporaryGuard(const TemporaryGuard&) = delete;
  TemporaryGuard& operator=(const TemporaryGuard&) = delete;

 private:
  struct sigaction earlier_[std::size(StopSignals)];
};

}  // namespace

std::string IndexFileBytes(const std::vector<int32_t>& entries, int64_t textSize) {
  std::string bytes((entries.size() + 1) * 4, '\0');
  auto put = [&](size_t word, uint32_t value) {
    // Shifts give the low byte first whatever the machine's own order: 258 becomes the bytes 2, 1,
    // 0, 0.
    for (int i = 0; i < 4; i++) bytes[4 * word + i] = static_cast<char>(value >> (8 * i));
  };
  put(0, textSize < 0 ? 0 : IndexStamp(static_cast<int64_t>(entries.size()), textSize));
  for (size_t k = 0; k < entries.size(); k++) put(k + 1, static_cast<uint32_t>(entries[k]));
  return bytes;
}

// Works byte by byte. "ab c" gives 1 and 4; "-x" gives 1, as a line start, and 2, as a run start.
// A position that is both is listed once. The text may not exceed LargestIndexedText, or the cast
// to 32 bits would lose the position.
std::vector<int32_t> IndexPositions(std::string_view text) {
  auto indexed = [&](size_t j) {
    auto b = static_cast<unsigned char>(text[j]);
    // The first byte has none before it and counts as following an LF, so it can start a line.
    auto before = j == 0 ? static_cast<unsigned char>('\n') : static_cast<unsigned char>(text[j - 1]);
    bool lineStart = before == '\n' && b != '\n';
    bool runStart = IsLetterOrDigit(b) && !IsLetterOrDigit(before);
    return lineStart || runStart;
  };
  // Counted first, so that the table is allocated once at its final size.
  size_t count = 0;
  for (size_t j = 0; j < text.size(); j++) count += indexed(j) ? 1 : 0;
  std::vector<int32_t> positions;
  positions.reserve(count);
  for (size_t j = 0; j < text.size(); j++) {
    if (indexed(j)) positions.push_back(static_cast<int32_t>(j + 1));
  }
  return positions;
}

void SortIndexPositions(std::string_view text, std::vector<int32_t>& positions) {
  FoldedText folded(text);
  std::sort(positions.begin(), positions.end(), [&](int32_t a, int32_t b) {
    int order = folded.Compare(a, b);
    // std::sort does not keep equal elements in their order, so the tie on position is what makes
    // the same text give the same index each time.
    return order != 0 ? order < 0 : a < b;
  });
}

int64_t FirstEntryOutOfOrder(std::string_view text, const std::vector<int32_t>& entries) {
  FoldedText folded(text);
  for (size_t k = 0; k < entries.size(); k++) {
    // Must come before the comparison, which would read outside the folded arrays. The entry above
    // has passed this test in the round before.
    if (entries[k] < 1 || static_cast<size_t>(entries[k]) > text.size()) return static_cast<int64_t>(k) + 1;
    // Neighbours suffice, as the order is transitive. Equal folded text passes whatever the order
    // of the positions.
    if (k > 0 && folded.Compare(entries[k - 1], entries[k]) > 0) return static_cast<int64_t>(k) + 1;
  }
  return 0;
}

bool ReadFileForIndex(const std::string& name, std::string* content, std::string* error) {
  // Opened without waiting, so that a FIFO or a device is refused rather than waited on.
  FileCloser file{open(name.c_str(), O_RDONLY | O_NONBLOCK)};
  if (file.Descriptor < 0) {
    *error = SystemError("cannot open", name);
    return false;
  }
  struct stat status;
  if (fstat(file.Descriptor, &status) != 0) {
    *error = SystemError("cannot read the size of", name);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    *error = name + " is not a plain file";
    return false;
  }
  // The file is known to be plain by now, so the reads go back to ordinary waiting mode.
  fcntl(file.Descriptor, F_SETFL, fcntl(file.Descriptor, F_GETFL) & ~O_NONBLOCK);
  if (status.st_size > LargestIndexedText) {
    *error = name + " is over 2 GiB, the most that 32-bit positions reach";
    return false;
  }
  content->assign(static_cast<size_t>(status.st_size), '\0');
  size_t done = 0;
  while (done < content->size()) {
    ssize_t got = read(file.Descriptor, content->data() + done, content->size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *error = SystemError("cannot read", name);
      return false;
    }
    // The file became shorter after its size was taken. The resize below drops the unread zero
    // bytes, which would otherwise pass for text.
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  content->resize(done);
  return true;
}

bool WriteIndexFile(const std::string& name, const std::vector<int32_t>& entries, std::string* error,
                    int64_t textSize) {
  if ((entries.size() + 1) * 4 > static_cast<size_t>(LargestIndexedText)) {
    *error = "the index of " + std::to_string(entries.size()) + " entries would be over 2 GiB";
    return false;
  }
  // The name only gains a suffix, so the temporary file lies in the target's own folder and the
  // rename need not cross file systems.
  std::string temporary = name + ".tmp-XXXXXX";
  std::string bytes = IndexFileBytes(entries, textSize);
  int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) {
    *error = SystemError("cannot create a temporary file for", name);
    return false;
  }
  TemporaryGuard guard(temporary);
  // mkstemp creates the file for its owner alone; this lets other users read the index.
  bool written = fchmod(descriptor, 0644) == 0 &&
                 WriteAll(descriptor, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  // Composed before close, which could overwrite errno.
  if (!written) *error = SystemError("cannot write", temporary);
  // The descriptor is closed in either case. A close can report a write that failed late, but an
  // earlier error keeps its message.
  if (close(descriptor) != 0 && written) {
    written = false;
    *error = SystemError("cannot write", temporary);
  }
  // Reached with a complete file only, so a failure up to here leaves an earlier index under the
  // name as it was.
  if (written && rename(temporary.c_str(), name.c_str()) != 0) {
    written = false;
    *error = SystemError("cannot rename " + temporary + " to", name);
  }
  if (!written) unlink(temporary.c_str());
  return written;
}

bool IndexOutputRefused(const std::string& textName, const std::string& indexName, std::string* error) {
  struct stat output, input;
  if (stat(indexName.c_str(), &output) != 0) return false;  // nothing there yet, or nothing to compare with
  if (S_ISDIR(output.st_mode)) {
    *error = indexName + " is a folder; nothing written";
    return true;
  }
  if (!S_ISREG(output.st_mode)) {
    *error = indexName + " is not a plain file (a device, a FIFO or a socket); nothing written";
    return true;
  }
  // Device and inode together identify a file, and stat follows links, so a symbolic or hard link
  // to the text is caught too.
  if (stat(textName.c_str(), &input) == 0 && input.st_dev == output.st_dev && input.st_ino == output.st_ino) {
    *error = indexName + " is the text " + textName + " itself; nothing written";
    return true;
  }
  return false;
}

bool BuildIndexFile(const std::string& textName, const std::string& indexName, std::string* error) {
  if (IndexOutputRefused(textName, indexName, error)) return false;
  std::string text;
  if (!ReadFileForIndex(textName, &text, error)) return false;
  std::vector<int32_t> positions = IndexPositions(text);
  // Sorting holds two folded copies beside the text, so memory peaks here at over three times the
  // text's size.
  SortIndexPositions(text, positions);
  return WriteIndexFile(indexName, positions, error, static_cast<int64_t>(text.size()));
}

int CheckIndexFile(const std::string& textName, const std::string& indexName, std::string* report) {
  std::string text;
  std::string index;
  if (!ReadFileForIndex(textName, &text, report) || !ReadFileForIndex(indexName, &index, report)) return 2;
  // Word 0 is not an entry, and bytes that do not fill a word are no entry either.
  std::vector<int32_t> entries(index.size() >= 4 ? index.size() / 4 - 1 : 0);
  for (size_t k = 0; k < entries.size(); k++) {
    const auto* w = reinterpret_cast<const unsigned char*>(index.data()) + 4 * (k + 1);
    entries[k] = IndexWord(w);
  }
  uint32_t stamp = index.size() >= 4 ? static_cast<uint32_t>(IndexWord(reinterpret_cast<const unsigned char*>(index.data()))) : 0;
  // Releases the raw bytes before the order check allocates its two folded copies of the text.
  index.clear();
  index.shrink_to_fit();
  // An index without entries finds nothing, and the programs refuse it: so does the check.
  if (entries.empty()) {
    *report = indexName + ": no entries: empty or damaged; build the index again";
    return 1;
  }
  int64_t bad = FirstEntryOutOfOrder(text, entries);
  // An index cut short is still in order, so only the stamp tells: 9 entries left of 10 no longer
  // match the stamp made for 10. A stamp of 0 skips this test.
  if (bad == 0 && stamp != 0 && stamp != IndexStamp(static_cast<int64_t>(entries.size()), static_cast<int64_t>(text.size()))) {
    *report = indexName + ": not the index it was written as: cut short, or made for another text";
    return 1;
  }
  if (bad == 0) {
    *report = indexName + ": " + std::to_string(entries.size()) + " entries, in order";
    return 0;
  }
  // Here bad is at least 1. Entry 1 can fail only by pointing outside the text, so the
  // out-of-order branch has bad at 2 or more and bad - 2 is a valid index.
  int32_t position = entries[static_cast<size_t>(bad - 1)];
  if (position < 1 || static_cast<size_t>(position) > text.size()) {
    *report = indexName + ": entry " + std::to_string(bad) + " (position " + std::to_string(position) +
              ") points outside the text";
  } else {
    *report = indexName + ": entry " + std::to_string(bad) + " (position " + std::to_string(position) +
              ") is out of order: it sorts before entry " + std::to_string(bad - 1) + " (position " +
              std::to_string(entries[static_cast<size_t>(bad - 2)]) + ")";
  }
  return 1;
}
