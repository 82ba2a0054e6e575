// SPDX-License-Identifier: MIT
// Reader view: the results as a reader reads them, each word of the copied text as it was copied with its
// entries in the chosen reading style, and "Single Definition" of what the reader selects or types.
#ifndef GLOSSETS_READER_H
#define GLOSSETS_READER_H

#include <cstddef>
#include <string>

#include "../shell/shell.h"

// The calls that a window's front installs with InstallReaderView before InitInstance.
extern const ReaderViewCalls EntriesReaderView;
// Lets go of the entries file; the front calls it once the loop has ended (the close box ends it without
// "Clear All").
void CloseReaderView();

// The reader's own words file that the view reads: "" for my-words.txt in the user's data folder (the start), a
// path, or "none" for none.
void UseOwnWordsFile(const std::string& path);

// The known words' file that the view reads (again when it changed) to show each known word on one short line:
// "" for known.txt in the user's data folder (the start), a path, or "none" for none.
void UseKnownWordsFile(const std::string& path);
// The known words that the view reads, for the window's "Known": marked and written through them, a word shows on
// its short line from the next format on. Read at each gloss; changes not yet written stay on top.
namespace keep {
class KnownWords;
}
keep::KnownWords& ReaderKnownWords();

// "Get All Glossets" glosses at most this many characters of the copied text; past them the view's last line
// says how many it glossed.
constexpr size_t ReaderCharacterLimit = 1000000;

#endif
