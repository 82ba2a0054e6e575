// SPDX-License-Identifier: MIT
// Search memo: the outcomes of recent mode-1 searches, shared by the index search and the dictionary files.
#ifndef GLOSSETS_ENGINE_MEMO_H
#define GLOSSETS_ENGINE_MEMO_H

#include <cstdint>

// Gives a remembered search's outcome exactly as the search left it (status, the found entry, offset, length
// and line, and CurrentEntry); false when the key has not been searched lately.
bool RecallSearch(int dict, int keyLength, const unsigned char* key, int* status, int32_t* entryNumber,
                  int* lineOffset, int* lineLength, unsigned char* line);
// Keeps the outcome that a search has just left, pushing out the search used longest ago when full.
void RememberSearch(int dict, int keyLength, const unsigned char* key, int status, int32_t entryNumber,
                    int lineOffset, int lineLength, const unsigned char* line);
// Empties the memo; the dictionary files call it whenever what a search would read may have changed.
void ForgetSearches();

#endif
