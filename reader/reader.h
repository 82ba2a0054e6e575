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

// Whether the results of a clipboard without text say so ("The clipboard holds no text."), as the window's do
// from the start; the command line, whose input stands for the clipboard, prints nothing for an empty input.
void SayWhenNothingIsCopied(bool say);
// The readings of the results beside the shell's style, for a front whose menu has no items for them: mandarin
// false shows no Mandarin reading ("No Readings"), jyutping true each word's first Jyutping reading after its
// first Mandarin one ("*" before a built one). The start: Mandarin, no Jyutping.
void UseReadings(bool mandarin, bool jyutping);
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
