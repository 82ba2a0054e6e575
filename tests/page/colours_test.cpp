// SPDX-License-Identifier: MIT
// The tone colours: the defaults' contrast on a light and a dark window, and the settings that replace them.
#include <gtest/gtest.h>

#include "page/colours.h"

namespace {

// Holds the colour tables to a contrast floor, then checks the two functions that lay the user's
// settings over them. ToneColours and JyutpingColours take parsed settings and a dark flag, fill
// an array the caller sizes by the matching count, and report refused values through a list of
// messages. Keys count tones from 1 and the arrays from 0, so tone5 lands in index 4.
TEST(PageColours, DefaultsReadWellOnWhiteAndOnADarkWindow) {
  for (int tone = 0; tone < page::ToneCount; tone++) {
    EXPECT_GE(page::Contrast(page::LightTones[tone], RGB(0xFF, 0xFF, 0xFF)), 4.5) << "tone " << tone + 1;
    EXPECT_GE(page::Contrast(page::DarkTones[tone], RGB(0x20, 0x20, 0x20)), 4.5) << "tone " << tone + 1;
  }
  for (int tone = 0; tone < page::JyutpingToneCount; tone++) {
    EXPECT_GE(page::Contrast(page::LightJyutpingTones[tone], RGB(0xFF, 0xFF, 0xFF)), 4.5) << "jyutping " << tone + 1;
    EXPECT_GE(page::Contrast(page::DarkJyutpingTones[tone], RGB(0x20, 0x20, 0x20)), 4.5) << "jyutping " << tone + 1;
  }
  // Black on white is the top of the WCAG scale, (1 + 0.05) / (0 + 0.05) = 21, so this pins the
  // scale on which 4.5 is the floor.
  EXPECT_NEAR(page::Contrast(RGB(0, 0, 0), RGB(0xFF, 0xFF, 0xFF)), 21.0, 0.01);
  EXPECT_TRUE(page::IsDark(RGB(0x20, 0x20, 0x20)));
  EXPECT_FALSE(page::IsDark(RGB(0xFF, 0xFF, 0xFF)));
}

TEST(PageColours, SettingsReplaceTheDefaultsAndABadValueIsReportedAndKeepsTheDefault) {
  Settings settings = ParseSettings(
      "[colours]\n"
      "tone1 = #102030\n"
      "tone2 = red\n"
      "tone3 = #12345\n"
      "tone4 = #ABCDEZ\n"
      "[dark colours]\n"
      "tone5 = #FfEeDd\n");
  COLORREF light[page::ToneCount], dark[page::ToneCount];
  std::vector<std::string> problems;
  page::ToneColours(settings, false, light, &problems);
  EXPECT_EQ(light[0], RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(light[1], page::LightTones[1]);
  EXPECT_EQ(light[2], page::LightTones[2]);
  EXPECT_EQ(light[3], page::LightTones[3]);
  EXPECT_EQ(light[4], page::LightTones[4]);
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "settings.ini, line 3: tone2 = red is no colour (#rrggbb): the default is kept",
                          "settings.ini, line 4: tone3 = #12345 is no colour (#rrggbb): the default is kept",
                          "settings.ini, line 5: tone4 = #ABCDEZ is no colour (#rrggbb): the default is kept"}));
  // Emptied so that the check below speaks for the dark call alone: the bad values under [colours]
  // must not be reported when the dark ones are read.
  problems.clear();
  page::ToneColours(settings, true, dark, &problems);
  EXPECT_EQ(dark[4], RGB(0xFF, 0xEE, 0xDD));
  EXPECT_EQ(dark[0], page::DarkTones[0]);
  EXPECT_TRUE(problems.empty());
}

TEST(PageColours, JyutpingsSixTonesComeFromTheirOwnKeys) {
  Settings settings = ParseSettings(
      "[colours]\n"
      "tone6 = #010203\n"
      "jyutping1 = #102030\n"
      "jyutping6 = #FFF\n"
      "[dark colours]\n"
      "jyutping6 = #FfEeDd\n");
  COLORREF light[page::JyutpingToneCount], dark[page::JyutpingToneCount];
  std::vector<std::string> problems;
  page::JyutpingColours(settings, false, light, &problems);
  EXPECT_EQ(light[0], RGB(0x10, 0x20, 0x30));
  // Index 5 must hold its default for two reasons: tone6 is not a Jyutping key, and the short form
  // #FFF is refused.
  for (int tone = 1; tone < page::JyutpingToneCount; tone++) EXPECT_EQ(light[tone], page::LightJyutpingTones[tone]);
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "settings.ini, line 4: jyutping6 = #FFF is no colour (#rrggbb): the default is kept"}));
  problems.clear();
  page::JyutpingColours(settings, true, dark, &problems);
  EXPECT_EQ(dark[5], RGB(0xFF, 0xEE, 0xDD));
  EXPECT_EQ(dark[0], page::DarkJyutpingTones[0]);
  EXPECT_TRUE(problems.empty());
  // Mandarin's tones do not read them.
  COLORREF mandarin[page::ToneCount];
  page::ToneColours(settings, false, mandarin, &problems);
  EXPECT_EQ(mandarin[0], page::LightTones[0]);
}

}  // namespace
