// SPDX-License-Identifier: MIT
// Pinned sources: reading the files, checking their checksums, unpacking gzip, tar and bzip2, the source list.
#include <bzlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>

#include <cstdint>
#include <iterator>
#include <sstream>

#include "pinned.h"

namespace pinned {

// Reads until read() returns 0 instead of relying on the size fstat reports. Failures come out as
// SourceError, and once the file is open the descriptor is closed before the throw.
std::string ReadWholeFile(const std::string& path) {
  // Opened without waiting, so that a FIFO or a device in a source's place is refused rather than waited on.
  int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) throw SourceError("cannot open " + path);
  struct stat status;
  // The check is made on the open descriptor, not the path, so what is checked is what is then
  // read.
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(file);
    throw SourceError(path + " is not a plain file");
  }
  std::string bytes;
  char block[1 << 16];
  for (;;) {
    ssize_t got = read(file, block, sizeof block);
    // A signal can interrupt read() before it delivers a byte; nothing is lost by asking again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(file);
      throw SourceError("cannot read " + path);
    }
    if (got == 0) break;
    bytes.append(block, static_cast<size_t>(got));
  }
  close(file);
  return bytes;
}

// The checksum is taken over the very bytes that are returned, so the file is not read a second
// time after the check. The comparison is of exact text: an upper-case sha256 is refused.
std::string ReadPinnedFile(const std::string& path, const std::string& sha256) {
  std::string bytes = ReadWholeFile(path);
  std::string actual = Sha256Hex(bytes);
  if (actual != sha256) {
    throw SourceError(path + ": sha256 " + actual + " is not the pinned " + sha256 + "; refusing it");
  }
  return bytes;
}

std::string GunzipBytes(std::string_view gz) {
  z_stream stream{};
  // 16 + MAX_WBITS: gzip header and trailer, checked by zlib.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw SourceError("gzip: cannot start zlib");
  std::string out;
  char buffer[1 << 16];
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
  stream.avail_in = static_cast<uInt>(gz.size());
  int status = Z_OK;
  // inflate gives Z_OK only while it makes progress. When the input runs out early it returns
  // Z_BUF_ERROR, which ends the loop and is refused below.
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    // Only the part filled in this pass is kept: 100000 bytes of output would arrive as 65536 and
    // then 34464.
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) throw SourceError("gzip: the data is truncated or corrupt");
  return out;
}

std::string Bunzip2Bytes(std::string_view bz) {
  bz_stream stream{};
  if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) throw SourceError("bzip2: cannot start libbz2");
  std::string out;
  char buffer[1 << 16];
  stream.next_in = const_cast<char*>(bz.data());
  stream.avail_in = static_cast<unsigned>(bz.size());
  int status = BZ_OK;
  while (status == BZ_OK) {
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    status = BZ2_bzDecompress(&stream);
    out.append(buffer, sizeof buffer - stream.avail_out);
    // Unlike zlib, libbz2 keeps answering BZ_OK when it has no input left, so a truncated file
    // would loop forever. Unused room in the buffer shows that no output is pending; status stays
    // BZ_OK and the check below throws.
    if (status == BZ_OK && stream.avail_in == 0 && stream.avail_out != 0) break;
  }
  BZ2_bzDecompressEnd(&stream);
  if (status != BZ_STREAM_END) throw SourceError("bzip2: the data is truncated or corrupt");
  return out;
}

namespace {

// A tar header field: NUL-terminated or filling its width.
std::string HeaderField(std::string_view header, size_t offset, size_t width) {
  std::string_view field = header.substr(offset, width);
  return std::string(field.substr(0, field.find('\0')));
}

// Leading spaces are skipped and the first other character that is not an octal digit ends the
// number, so "00000001750" and a NUL give 1000. A field without digits gives 0.
uint64_t OctalField(std::string_view header, size_t offset, size_t width) {
  uint64_t value = 0;
  for (char c : header.substr(offset, width)) {
    if (c == ' ' && value == 0) continue;
    if (c < '0' || c > '7') break;
    value = value * 8 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

// The "path" record of a pax extended header, or "".
std::string PaxPath(std::string_view records) {
  // Each record is "LENGTH key=value" and a newline, where LENGTH counts the whole record, its own
  // digits included: "19 path=data/a.txt" with its newline is 19 bytes.
  size_t pos = 0;
  while (pos < records.size()) {
    size_t space = records.find(' ', pos);
    if (space == std::string_view::npos) break;
    size_t length = 0;
    for (size_t i = pos; i < space; ++i) {
      if (records[i] < '0' || records[i] > '9') return "";
      length = length * 10 + static_cast<size_t>(records[i] - '0');
    }
    // A zero length would leave pos where it is and never end the loop.
    if (length == 0 || pos + length > records.size()) return "";
    std::string_view record = records.substr(space + 1, pos + length - space - 1);
    if (record.starts_with("path=")) {
      record.remove_prefix(5);
      if (record.ends_with('\n')) record.remove_suffix(1);
      return std::string(record);
    }
    pos += length;
  }
  return "";
}

}  // namespace

// Walks the archive header by header and returns the first regular file whose full name equals
// name.
std::string TarMember(std::string_view tar, std::string_view name) {
  constexpr size_t Block = 512;
  size_t pos = 0;
  std::string longName;
  while (pos + Block <= tar.size()) {
    std::string_view header = tar.substr(pos, Block);
    if (header.find_first_not_of('\0') == std::string_view::npos) break;  // end-of-archive block
    uint64_t size = OctalField(header, 124, 12);
    char type = header[156];
    size_t dataStart = pos + Block;
    // Compared by subtraction, as dataStart + size could wrap for a huge size; the loop condition
    // keeps dataStart within the archive.
    if (size > tar.size() - dataStart) throw SourceError("tar: a member runs past the end of the archive");
    std::string_view data = tar.substr(dataStart, size);
    std::string memberName = HeaderField(header, 0, 100);
    if (header.substr(257, 5) == "ustar") {
      std::string prefix = HeaderField(header, 345, 155);
      if (!prefix.empty()) memberName = prefix + "/" + memberName;
    }
    // A name from an 'L' or 'x' entry replaces the next header's own, once; left uncleared, it
    // would rename later members too.
    if (!longName.empty()) {
      memberName = longName;
      longName.clear();
    }
    if (type == 'L') {
      longName = std::string(data.substr(0, data.find('\0')));
    } else if (type == 'x') {
      longName = PaxPath(data);
    } else if ((type == '0' || type == '\0') && memberName == name) {
      return std::string(data);
    }
    // Data is padded to whole blocks: a size of 1000 advances 1024, a size of 0 nothing.
    pos = dataStart + (size + Block - 1) / Block * Block;
  }
  throw SourceError("tar: the archive holds no file " + std::string(name));
}

// Blank lines and lines whose first word is not "source" are skipped; a source line with a field
// missing or a checksum not 64 characters long throws.
std::vector<PinnedSource> ParseSourceList(std::string_view text) {
  std::vector<PinnedSource> sources;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string keyword;
    PinnedSource source;
    if (!(words >> keyword) || keyword != "source") continue;
    if (!(words >> source.name >> source.file >> source.sha256) || source.sha256.size() != 64) {
      throw SourceError("source list: malformed line: " + line);
    }
    sources.push_back(source);
  }
  return sources;
}

// The result refers into sources, so the vector must outlive it and stay unchanged. Of two entries
// with one name the first is found.
const PinnedSource& FindSource(const std::vector<PinnedSource>& sources, std::string_view name) {
  for (const PinnedSource& source : sources) {
    if (source.name == name) return source;
  }
  throw SourceError("source list: no source named " + std::string(name));
}

}  // namespace pinned
