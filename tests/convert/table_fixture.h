// SPDX-License-Identifier: MIT
// Test fixtures for the intake: conversion table images built entry by entry, and a scratch working folder.
#ifndef GLOSSETS_TESTS_CONVERT_TABLE_FIXTURE_H
#define GLOSSETS_TESTS_CONVERT_TABLE_FIXTURE_H

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "convert/inside.h"
#include "support/fixture.h"

// Images of "b2jtab.tbl" and "suptab.tbl", as large as the blocks that hold them.
struct TableImage {
  std::vector<unsigned char> Big5 = std::vector<unsigned char>(Big5TableSize, 0);
  std::vector<unsigned char> Supplement = std::vector<unsigned char>(SupplementTableSize, 0);
  int NextString = 2 * SupplementCount;

  // The entry of Big5CharNumber k (1-based).
  void Entry(int k, unsigned char first, unsigned char second) {
    Big5[2 * (k - 1)] = first;
    Big5[2 * (k - 1) + 1] = second;
  }
  // Points supplement j at a raw offset (low byte first).
  void SupplementOffset(int j, int offset) {
    Supplement[2 * j] = static_cast<unsigned char>(offset & 0xFF);
    Supplement[2 * j + 1] = static_cast<unsigned char>(offset >> 8);
  }
  // Stores a NUL-terminated string after the earlier ones and points supplement j at it.
  void SupplementString(int j, const std::string& text) {
    SupplementOffset(j, NextString);
    for (size_t i = 0; i < text.size(); ++i) Supplement[NextString + i] = static_cast<unsigned char>(text[i]);
    Supplement[NextString + text.size()] = 0;
    NextString += static_cast<int>(text.size()) + 1;
  }
  // Makes the conversion read these images directly, without files or blocks.
  void Install() {
    Big5Table = Big5.data();
    SupplementTable = Supplement.data();
  }
  // Writes the files with the bytes the capture reads, or fewer; a negative count writes no file.
  void WriteFiles(int big5Bytes = Big5TableRead, int supplementBytes = SupplementTableRead) const {
    if (big5Bytes >= 0) Write("b2jtab.tbl", Big5, big5Bytes);
    if (supplementBytes >= 0) Write("suptab.tbl", Supplement, supplementBytes);
  }

 private:
  static void Write(const char* name, const std::vector<unsigned char>& bytes, int count) {
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), count);
  }
};

#endif
