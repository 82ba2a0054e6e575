// SPDX-License-Identifier: MIT
// The page's colours: the system's window colours, the five tone colours (tones 1 to 4 and the neutral tone) and
// Jyutping's six, from the reader's settings over defaults that read well on a light and on a dark window.
#ifndef GLOSSETS_PAGE_COLOURS_H
#define GLOSSETS_PAGE_COLOURS_H

#include <string>
#include <string_view>
#include <vector>

#include "../platform/settings.h"
#include "../platform/win32.h"

namespace page {

constexpr int ToneCount = 5;  // tones 1 to 4, then the neutral tone (CC-CEDICT's 5)
constexpr int JyutpingToneCount = 6;  // Cantonese tones 1 to 6
struct Palette {
  bool Dark = false;
  COLORREF Background, Text, Quiet, Tint, Selection, SelectionText;
  COLORREF Tones[ToneCount];
  COLORREF JyutpingTones[JyutpingToneCount];
};
// The defaults: each has a contrast of at least 4.5:1 on its window (white, and #202020 for the dark one).
extern const COLORREF LightTones[ToneCount];
extern const COLORREF DarkTones[ToneCount];
extern const COLORREF LightJyutpingTones[JyutpingToneCount];
extern const COLORREF DarkJyutpingTones[JyutpingToneCount];
// The contrast ratio of two colours, 1 to 21, by their relative luminance.
double Contrast(COLORREF a, COLORREF b);
// A window colour darker than the middle grey is a dark theme's.
bool IsDark(COLORREF background);
// "#rrggbb" (any case); false for anything else.
bool ParseColour(std::string_view text, COLORREF* colour);
// The tone colours for a light or a dark window: the defaults, each replaced by settings.ini's [colours] (light)
// or [dark colours] tone1 ... tone5; a bad value keeps the default and goes into *problems.
void ToneColours(const Settings& settings, bool dark, COLORREF tones[ToneCount], std::vector<std::string>* problems);
// Jyutping's tone colours the same way, from jyutping1 ... jyutping6.
void JyutpingColours(const Settings& settings, bool dark, COLORREF tones[JyutpingToneCount],
                     std::vector<std::string>* problems);
// a over b by percentOfB of b.
COLORREF Mix(COLORREF a, COLORREF b, int percentOfB);
// The palette of the system's window colours and the settings' tones (pane.cpp: it asks the system).
Palette SystemPalette(const Settings& settings, std::vector<std::string>* problems);

}  // namespace page

#endif
