// SPDX-License-Identifier: MIT
// Fuzz harness: the program on the headless backend over a fixture data folder, and the checks every target makes.
#ifndef GLOSSETS_FUZZ_HARNESS_H
#define GLOSSETS_FUZZ_HARNESS_H

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <initializer_list>
#include <string>

#include "support/fixture.h"

namespace fuzz {

// The folder the process works in, made once under TMPDIR, or in memory-backed storage where TMPDIR is unset.
const fixture::DataDir& Folder();
// Writes the fuzz fixture data: a dictionary with long, ASCII, kana, CR and NUL lines, tables with
// supplement strings, and the small romaji table.
void WriteFixtureData();
// Aborts, naming what failed to hold, so that libFuzzer records the input.
void Require(bool condition, const char* what);
// A fresh program: the backend forgotten, the class registered, the MainWindow made.
void StartProgram();
// Posts the commands to the MainWindow and runs the loop until idle.
void Run(std::initializer_list<int> commands);
// A data file to open: odd first byte, the rest of the input as it is; even, the sound file cut or not, then with
// bytes changed at the positions the input gives.
std::string DamagedFile(FuzzedDataProvider* input, const std::string& good);
// A buffer holds a NUL within its size (a null buffer passes).
void RequireTerminated(const unsigned char* buffer, size_t size, const char* what);
// Every process-wide text buffer ends within its size.
void RequireBuffersTerminated();
// "Clear All": blocks and windows back to none, the clipboard empty; then the backend's logs are forgotten.
void ClearAllAndCheck();
// The pane's bytes equal the NUL-terminated text of its buffer.
void RequirePaneShows(void* pane, const unsigned char* text, const char* what);

}  // namespace fuzz

#endif
