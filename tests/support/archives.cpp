// SPDX-License-Identifier: MIT
// Archive fixtures: tar, gzip and bzip2 made with zlib and libbz2.
#include "archives.h"

#include <bzlib.h>
#include <zlib.h>

#include <cstdio>

namespace fixture {

// Builds archives wholly in memory: bytes go in and the finished archive comes back as a string.
// MakeTar's result can be handed to Gzip or Bzip2 for a compressed tar. Both compressors reserve a
// worst-case buffer, compress in one call and cut the buffer to the length produced.
std::string MakeTar(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string tar;
  for (const auto& [name, bytes] : files) {
    std::string header(512, '\0');
    header.replace(0, name.size(), name);
    // Writes width - 1 zero-padded digits and leaves the field's last byte as the NUL of the
    // header's fill: 0644 in width 8 becomes "0000644".
    auto octal = [&](size_t offset, size_t width, unsigned long long value) {
      char text[32];
      std::snprintf(text, sizeof text, "%0*llo", static_cast<int>(width - 1), value);
      header.replace(offset, width - 1, text);
    };
    octal(100, 8, 0644);
    octal(108, 8, 0);
    octal(116, 8, 0);
    octal(124, 12, bytes.size());
    octal(136, 12, 0);
    header[156] = '0';
    header.replace(257, 6, std::string("ustar\0", 6));
    header.replace(263, 2, "00");
    // The checksum counts its own field as spaces, so this comes after the other fields and before
    // the sum.
    header.replace(148, 8, "        ");
    unsigned sum = 0;
    for (char c : header) sum += static_cast<unsigned char>(c);
    char check[8];
    std::snprintf(check, sizeof check, "%06o", sum);
    header.replace(148, 7, std::string(check, 6) + '\0');
    // The outer modulo keeps full blocks unpadded: 700 bytes get 324 zeros, 512 get none.
    tar += header + bytes + std::string((512 - bytes.size() % 512) % 512, '\0');
  }
  return tar + std::string(1024, '\0');
}

std::string Gzip(const std::string& bytes) {
  z_stream stream{};
  // Adding 16 to the window bits makes zlib write a gzip wrapper.
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, bytes.size()) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

std::string Bzip2(const std::string& bytes) {
  std::string out(bytes.size() + bytes.size() / 100 + 700, '\0');
  unsigned length = static_cast<unsigned>(out.size());
  BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
                           9, 0, 0);
  out.resize(length);
  return out;
}

}  // namespace fixture
