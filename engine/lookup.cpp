// The two lookups: longest dictionary word at the start of SearchKey, and every line that the key reaches.
#include <cstring>

#include "engine.h"

namespace {

constexpr char NoMatchText[] = "  NOMATCH  ";
constexpr char NoMatchLineText[] = "  NOMATCH  \n";

int32_t PrefixEntries[MaxKeyCharacters];
int KeyWidth;
int KeyLength;
// Outputs of a search step that no lookup reads.
int32_t FoundEntry;
int FoundOffset;
int FoundLength;
// Write position in SingleText, and whether a line's copy has ended at the text limit.
int WritePosition;
bool SingleTextFull;

void SearchStep(int mode, int keyBytes) {
  SearchIndex(mode, CurrentDict, CurrentEntry, keyBytes, SearchKey, &MatchStatus, &FoundEntry, &FoundOffset,
              &FoundLength, MatchLine);
}

// Width, trailing control byte, length, then the prefix searches of one, two, ... characters;
// gives the number of prefix lengths found.
int SearchPrefixes() {
  CurrentDict = 0;
  KeyWidth = SearchKey[0] < 0x7F ? 1 : 2;
  KeyLength = static_cast<int>(strnlen(reinterpret_cast<const char*>(SearchKey), SearchKeySize));
  if (KeyLength > 0 && SearchKey[KeyLength - 1] < 0x20) SearchKey[--KeyLength] = '\0';
  int n = KeyLength / KeyWidth;
  if (n > MaxKeyCharacters) n = MaxKeyCharacters;
  int found = 0;
  for (int k = 1; k <= n; k++) {
    SearchStep(1, k * KeyWidth);
    if (MatchStatus != FoundStatus) break;
    PrefixEntries[k - 1] = FoundEntry;
    found = k;
  }
  return found;
}

bool PassesHeadwordTest() {
  return (MatchLine[0] == SearchKey[0] && MatchLine[1] == SearchKey[1]) ||
         (MatchLine[1] == SearchKey[0] && MatchLine[2] == SearchKey[1]);
}

bool PassesStopTest(int stopLength) { return memcmp(MatchLine, SearchKey, stopLength) == 0; }

// Appends MatchLine without its LF: NUL shows as '1', CR as CR LF. The line whose copy passes the text
// limit ends there, with the character it cut completed, and later lines store nothing.
void AppendMatchLine() {
  if (SingleText == nullptr || SingleTextFull || MatchLine[0] == '\n') return;
  int charEnd = 0;
  for (int i = 0; i < MatchLineSize && MatchLine[i] != '\n'; i++) {
    unsigned char b = MatchLine[i];
    if (i >= charEnd) charEnd = i + CharWidth(b);
    int last = WritePosition;
    if (b == '\r') {
      SingleText[last] = '\r';
      SingleText[++last] = '\n';
    } else {
      SingleText[last] = b == '\0' ? '1' : b;
    }
    if (last > SingleTextLimit) {
      for (int j = i + 1; j < charEnd && j < MatchLineSize && MatchLine[j] >= 0x80; j++) SingleText[++last] = MatchLine[j];
      WritePosition = last;
      SingleTextFull = true;
      return;
    }
    WritePosition = last + 1;
  }
}

}  // namespace

unsigned char* SingleText = nullptr;

void LookupLongest() {
  int found = SearchPrefixes();
  if (found == 0) {
    memcpy(MatchLine, NoMatchText, sizeof NoMatchText);
    return;
  }
  for (int k = found; k >= 1; k--) {
    CurrentEntry = PrefixEntries[k - 1];
    while (!PassesHeadwordTest()) {
      SearchStep(2, k * KeyWidth);
      if (MatchStatus != FoundStatus) break;
      CurrentEntry++;
    }
  }
}

void LookupAll() {
  int found = SearchPrefixes();
  if (found == 0) {
    memcpy(MatchLine, NoMatchLineText, sizeof NoMatchLineText);
    if (SingleText != nullptr) memcpy(SingleText, NoMatchLineText, sizeof NoMatchLineText - 1);
    return;
  }
  int stopLength = KeyLength < StopLength ? KeyLength : StopLength;
  WritePosition = 0;
  SingleTextFull = false;
  // A selected headword shows its own line, which the walk would stop at without storing.
  if (PassesStopTest(stopLength)) AppendMatchLine();
  for (int k = found; k >= 1; k--) {
    CurrentEntry = PrefixEntries[k - 1];
    while (!PassesStopTest(stopLength)) {
      SearchStep(2, k * KeyWidth);
      if (MatchStatus != FoundStatus) break;
      AppendMatchLine();
      CurrentEntry++;
    }
  }
}
