// SPDX-License-Identifier: MIT
// Reader view's inside: the entries file and the texts that the glossing and the listing share.
#ifndef GLOSSETS_READER_INSIDE_H
#define GLOSSETS_READER_INSIDE_H

#include <string>
#include <string_view>
#include <vector>

#include "../entries/entries.h"
#include "../lexicon/lexicon.h"
#include "reader.h"

namespace reader {

// The entries file of the data folder, opened on first use after start or "Clear All"; null when it cannot
// be used, with *problem (when given) saying why, once per opening.
const entries::EntriesFile* Entries(std::string* problem);
void ForgetEntries();
// The reader's dictionary of the data folder, opened as the entries file is; null when it cannot be used, with
// *problem (when given) saying why. Without it the view shows the dictionary's lines, as the entries file has them.
const lexicon::Lexicon* Words(std::string* problem);
// The style that the shell numbers.
entries::ReadingStyle StyleOf(int style);
// Converts Big5 text through the conversion tables as the intake does, into *converted (NUL-terminated; the
// buffers grow as needed and are kept by the caller); origins receives, for each byte of the result, the
// position in big5 of its character. Gives the converted length.
int ConvertForScan(std::string_view big5, std::vector<unsigned char>* converted, std::vector<int>* origins);
// The line that the latest search found (MatchLine), in UTF-8 without its line end.
std::string LineOfMatch();
// The layer's WCHAR is char16_t; on Windows it is the 16-bit wchar_t, the same units under another type.
inline LPCWSTR PaneUnits(const std::u16string& text) { return reinterpret_cast<LPCWSTR>(text.c_str()); }
inline const char16_t* Units(LPCWSTR text) { return reinterpret_cast<const char16_t*>(text); }
// Lines joined by CR LF, as UTF-16 for the pane.
std::u16string PaneText(const std::vector<std::string>& lines);

// The listing of "Single Definition" (define.cpp).
LPCWSTR Define(HWND window, LPCWSTR selected, int length, int style);

}  // namespace reader

#endif
