// SPDX-License-Identifier: MIT
// Index builder: the positions of a dictionary text in the folded order of the index search, and the index file.
#ifndef GLOSSETS_ENGINE_INDEXBUILD_H
#define GLOSSETS_ENGINE_INDEXBUILD_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine.h"

// Entries are ordered over this many bytes of text, the longest key that a search compares.
constexpr int IndexOrderBytes = SearchKeySize;
// Positions are signed 32-bit, and so is the index file's size.
constexpr int64_t LargestIndexedText = LargestPosition;

// The 1-based positions of every non-empty line's start and every start of a run of ASCII letters or digits, ascending.
std::vector<int32_t> IndexPositions(std::string_view text);
// Sorts positions by the folded text at each (IndexOrderBytes bytes, LF past the end), ties by position.
void SortIndexPositions(std::string_view text, std::vector<int32_t>& positions);
// The number (1-based) of the first entry that points outside the text or sorts before the entry above it; 0 if none.
int64_t FirstEntryOutOfOrder(std::string_view text, const std::vector<int32_t>& entries);

// Reads a whole file of at most LargestIndexedText bytes; false with a message in error.
bool ReadFileForIndex(const std::string& name, std::string* content, std::string* error);
// The bytes of an index file: word 0, the stamp of the entry count and textSize (0 for a textSize of -1), then
// the entries, little-endian.
std::string IndexFileBytes(const std::vector<int32_t>& entries, int64_t textSize);
// Writes word 0 and the entries, little-endian, through a temporary file renamed into place at the end. Word 0
// is the stamp of the entry count and textSize, the size of the text the entries point into; with a textSize of
// -1 it is 0, which records nothing.
bool WriteIndexFile(const std::string& name, const std::vector<int32_t>& entries, std::string* error,
                    int64_t textSize = -1);
// Whether an index may not be written as indexName: it is a folder, a device, a FIFO or a socket, or the same
// file as the text (through any path or link); true with a message in error.
bool IndexOutputRefused(const std::string& textName, const std::string& indexName, std::string* error);
// The whole job of `glossets-index TEXTFILE INDEXFILE`; the output is refused first, before anything is read
// or written.
bool BuildIndexFile(const std::string& textName, const std::string& indexName, std::string* error);
// The job of `glossets-index --check`: 0 in order, 1 not in order or not the index that word 0 records, 2 error;
// report is the line to show.
int CheckIndexFile(const std::string& textName, const std::string& indexName, std::string* report);

#endif
