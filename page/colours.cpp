// SPDX-License-Identifier: MIT
// The page's colours: the tones' defaults, their contrast, and the settings that replace them.
#include "colours.h"

#include <cmath>
#include <utility>

namespace page {

// Red, orange, green and blue for tones 1 to 4, grey for the neutral tone, dark enough on white and light
// enough on #202020 (no one colour can be both: 4.5:1 on each asks for a luminance below 0.18 and above 0.24).
const COLORREF LightTones[ToneCount] = {RGB(0xC6, 0x28, 0x28), RGB(0xB3, 0x59, 0x00), RGB(0x2E, 0x7D, 0x32),
                                        RGB(0x15, 0x65, 0xC0), RGB(0x61, 0x61, 0x61)};
const COLORREF DarkTones[ToneCount] = {RGB(0xFF, 0x7A, 0x7A), RGB(0xFF, 0xA9, 0x4D), RGB(0x6F, 0xD4, 0x6F),
                                       RGB(0x7F, 0xB2, 0xFF), RGB(0xB8, 0xB8, 0xB8)};
// Cantonese's three level tones (1, 3, 6) and its rising (2, 5) and falling (4) ones: the first four as Mandarin's,
// purple and brown for the low rising and low level tones.
const COLORREF LightJyutpingTones[JyutpingToneCount] = {RGB(0xC6, 0x28, 0x28), RGB(0xB3, 0x59, 0x00),
                                                        RGB(0x2E, 0x7D, 0x32), RGB(0x15, 0x65, 0xC0),
                                                        RGB(0x7B, 0x1F, 0xA2), RGB(0x6D, 0x4C, 0x41)};
const COLORREF DarkJyutpingTones[JyutpingToneCount] = {RGB(0xFF, 0x7A, 0x7A), RGB(0xFF, 0xA9, 0x4D),
                                                       RGB(0x6F, 0xD4, 0x6F), RGB(0x7F, 0xB2, 0xFF),
                                                       RGB(0xD9, 0xA0, 0xFF), RGB(0xD7, 0xB4, 0x9E)};

namespace {

double Luminance(COLORREF colour) {
  auto channel = [](int value) {
    double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(GetRValue(colour)) + 0.7152 * channel(GetGValue(colour)) +
         0.0722 * channel(GetBValue(colour));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

COLORREF Mix(COLORREF a, COLORREF b, int percentOfB) {
  auto mix = [&](int x, int y) { return (x * (100 - percentOfB) + y * percentOfB) / 100; };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

double Contrast(COLORREF a, COLORREF b) {
  double x = Luminance(a), y = Luminance(b);
  if (x < y) std::swap(x, y);
  return (x + 0.05) / (y + 0.05);
}

bool IsDark(COLORREF background) { return Luminance(background) < 0.18; }

bool ParseColour(std::string_view text, COLORREF* colour) {
  if (text.size() != 7 || text[0] != '#') return false;
  int digits[6];
  for (int i = 0; i < 6; i++)
    if ((digits[i] = HexDigit(text[i + 1])) < 0) return false;
  *colour = RGB(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]);
  return true;
}

namespace {

// count colours from the defaults, each replaced by the section's prefix1 ... prefixN.
void ColoursOf(const Settings& settings, bool dark, const char* prefix, const COLORREF* defaults, int count,
               COLORREF* tones, std::vector<std::string>* problems) {
  const char* section = dark ? "dark colours" : "colours";
  for (int tone = 0; tone < count; tone++) {
    tones[tone] = defaults[tone];
    std::string key = prefix + std::to_string(tone + 1);
    const Setting* setting = settings.Find(section, key);
    if (!setting) continue;
    if (!ParseColour(setting->Value, &tones[tone]) && problems)
      problems->push_back(std::string(SettingsFileName) + ", line " + std::to_string(setting->Line) + ": " + key +
                          " = " + setting->Value + " is no colour (#rrggbb): the default is kept");
  }
}

}  // namespace

void ToneColours(const Settings& settings, bool dark, COLORREF tones[ToneCount], std::vector<std::string>* problems) {
  ColoursOf(settings, dark, "tone", dark ? DarkTones : LightTones, ToneCount, tones, problems);
}

void JyutpingColours(const Settings& settings, bool dark, COLORREF tones[JyutpingToneCount],
                     std::vector<std::string>* problems) {
  ColoursOf(settings, dark, "jyutping", dark ? DarkJyutpingTones : LightJyutpingTones, JyutpingToneCount, tones,
            problems);
}

}  // namespace page
