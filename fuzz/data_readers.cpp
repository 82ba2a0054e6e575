// SPDX-License-Identifier: MIT
// Fuzz target: the data builder's readers on random bytes: CC-CEDICT lines, the Unihan fields, the tarball,
// gzip and bzip2 readers, the source list and the expansion table. A refusal is a SourceError, nothing else.
#include <bzlib.h>
#include <zlib.h>

#include <cstring>

#include "harness.h"
#include "pinned/pinned.h"
#include "tools/data/mapping.h"

namespace {

// Compressing the bytes and reading them back gives the bytes.
void RoundTrips(std::string_view bytes) {
  // Bzip2 can grow data it cannot pack; its documented bound is one percent plus 600 bytes over
  // the input. For 1000 bytes this gives 1000 + 10 + 600 = 1610.
  std::vector<char> packed(bytes.size() + bytes.size() / 100 + 600);
  // Goes in as the buffer's capacity and comes back as the packed length, so only that much is
  // read back.
  unsigned packedSize = static_cast<unsigned>(packed.size());
  fuzz::Require(BZ2_bzBuffToBuffCompress(packed.data(), &packedSize, const_cast<char*>(bytes.data()),
                                         static_cast<unsigned>(bytes.size()), 1, 0, 0) == BZ_OK,
                "bzip2 packs the bytes");
  fuzz::Require(pinned::Bunzip2Bytes(std::string_view(packed.data(), packedSize)) == bytes, "bzip2 reads back");

  z_stream stream{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
  // wrapper.
  fuzz::Require(deflateInit2(&stream, 1, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK, "zlib starts");
  // deflateBound needs the initialised stream, since the bound depends on its settings. With that
  // much room a single deflate call with Z_FINISH can reach the end of the stream.
  std::vector<unsigned char> gz(deflateBound(&stream, bytes.size()) + 32);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = gz.data();
  stream.avail_out = static_cast<uInt>(gz.size());
  fuzz::Require(deflate(&stream, Z_FINISH) == Z_STREAM_END, "gzip packs the bytes");
  size_t gzSize = gz.size() - stream.avail_out;
  deflateEnd(&stream);
  fuzz::Require(pinned::GunzipBytes(std::string_view(reinterpret_cast<char*>(gz.data()), gzSize)) == bytes,
                "gzip reads back");
}

}  // namespace

// The first byte picks the reader; the rest is its input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The selector byte must exist, and size - 1 below would wrap round at zero.
  if (size == 0) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    // Remainders 0 to 7 have their own case and 8 falls to the default; a first byte of 13 gives
    // 4, the bzip2 reader.
    switch (data[0] % 9) {
      case 0: {
        datagen::CedictText cedict = datagen::ParseCedict(bytes);
        fuzz::Require(cedict.malformed <= cedict.read, "malformed lines are among the lines read");
        // Relies on the check above: with more malformed lines than read ones the difference would
        // be negative and the cast would make it huge.
        fuzz::Require(cedict.entries.size() == static_cast<size_t>(cedict.read - cedict.malformed),
                      "every line read is an entry or malformed");
        for (const auto& entry : cedict.entries) fuzz::Require(!entry.glosses.empty(), "an entry has a gloss");
        break;
      }
      case 1: {
        datagen::UnihanData unihan;
        datagen::ReadUnihanVariants(bytes, &unihan);
        for (const auto& [ch, variants] : unihan.simplified)
          for (char32_t v : variants) fuzz::Require(ch <= 0x10FFFF && v != 0 && v <= 0x10FFFF, "variants are code points");
        break;
      }
      case 2: {
        datagen::UnihanData unihan;
        datagen::ReadUnihanReadings(bytes, &unihan);
        for (const auto& [ch, reading] : unihan.reading) {
          fuzz::Require(!reading.empty() && reading.back() >= '1' && reading.back() <= '5', "a reading ends in its tone");
        }
        break;
      }
      case 3:
        // The result is dropped here and in the next two cases: what is tested is that the call
        // returns or throws a SourceError.
        pinned::TarMember(bytes, datagen::CedictMember);
        break;
      case 4:
        pinned::Bunzip2Bytes(bytes);
        break;
      case 5:
        pinned::GunzipBytes(bytes);
        break;
      case 6: {
        for (const auto& source : pinned::ParseSourceList(bytes))
          fuzz::Require(source.sha256.size() == 64, "a pinned source has a whole checksum");
        break;
      }
      case 7: {
        std::string body = datagen::CedictBody(bytes);
        // The two searches differ only when the input holds at least two backquotes, so a body may
        // contain one only then.
        fuzz::Require(body.find('`') == std::string::npos || bytes.find('`') != bytes.rfind('`'), "the body is between backquotes");
        datagen::ToneNumberPinyin(bytes);
        break;
      }
      default:
        for (const auto& [ch, euc] : datagen::ParseExpansions(bytes))
          fuzz::Require(euc.size() <= datagen::SupplementStringMax, "an expansion fits a supplement string");
        break;
    }
  } catch (const pinned::SourceError&) {
  }
  // Stands outside the try block, so a SourceError while reading back freshly packed bytes is not
  // swallowed as a refusal. The limit counts the selector byte, so at most 4095 bytes are packed.
  if (size <= 4096 && data[0] % 9 == 4) RoundTrips(bytes);
  return 0;
}
