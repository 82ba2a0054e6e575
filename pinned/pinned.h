// SPDX-License-Identifier: MIT
// Pinned sources: the list in data/sources.txt, each file read only when its SHA-256 matches, gzip, bzip2, tar.
#ifndef GLOSSETS_PINNED_PINNED_H
#define GLOSSETS_PINNED_PINNED_H

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pinned {

// A source that is missing, fails its checksum or is not in the expected form; the build stops on it.
struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Sha256Hex(std::string_view bytes);
std::string ReadWholeFile(const std::string& path);
// The file's bytes, after its SHA-256 (lower-case hex) has been checked against sha256.
std::string ReadPinnedFile(const std::string& path, const std::string& sha256);
std::string GunzipBytes(std::string_view gz);
std::string Bunzip2Bytes(std::string_view bz);
// The contents of one regular file of a tar archive.
std::string TarMember(std::string_view tar, std::string_view name);

// One line "source NAME FILE SHA256" of data/sources.txt.
struct PinnedSource {
  std::string name;
  std::string file;
  std::string sha256;
};
std::vector<PinnedSource> ParseSourceList(std::string_view text);
const PinnedSource& FindSource(const std::vector<PinnedSource>& sources, std::string_view name);

}  // namespace pinned

#endif
