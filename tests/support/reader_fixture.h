// SPDX-License-Identifier: MIT
// Reader view fixture: a small dictionary whose lines merge entries of several traditional forms, with its
// entries file, for the reader view's tests on either backend.
#ifndef GLOSSETS_TESTS_READER_FIXTURE_H
#define GLOSSETS_TESTS_READER_FIXTURE_H

#include <string>
#include <vector>

#include "support/fixture.h"

namespace fixture {

// The dictionary (中国, 人, 只 with 隻, 台风 with 臺風 before 颱風, 大学生, 学生, 学生会 whose entry has sixty senses
// more than its line), its "cdictentries", the tables for their characters and the romaji table. Its Jyutping:
// 只 with two readings, 大學生 built, 臺風 and 學生會 without.
void WriteReaderData(const DataDir& dir);
// The sixty senses that 學生會's entry holds past its line, and senses as the reader view joins them.
std::vector<std::string> ManySenses();
std::string Joined(const std::vector<std::string>& senses);

}  // namespace fixture

#endif
