// SPDX-License-Identifier: MIT
// The settings file: sections, keys and values, comments, and the lines that cannot be read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/settings.h"

namespace {

// Checks the settings parser on text held in memory, then the reading of settings.ini from the
// folder that XDG_DATA_HOME names. Both give a Settings whose Find takes a section and a key and
// returns null when there is no such value.
TEST(Settings, TakesSectionsKeysAndValuesApartAndNamesTheLinesItCannotRead) {
  Settings settings = ParseSettings(
      "\xEF\xBB\xBF; the reader's colours\r\n"
      "[Colours]\r\n"
      "  Tone1 =  #aa0000  \r\n"
      "tone2=#00aa00\n"
      "# a comment\n"
      "[broken\n"
      "no value here\n"
      "= #123456\n"
      "[other]\n"
      "tone1 = elsewhere\n"
      "[colours]\n"
      "tone2 = #0000aa");
  // Written as [Colours] and Tone1: neither name's case matters to Find.
  ASSERT_NE(settings.Find("colours", "TONE1"), nullptr);
  EXPECT_EQ(settings.Find("colours", "tone1")->Value, "#aa0000");
  EXPECT_EQ(settings.Find("colours", "tone1")->Line, 3);
  EXPECT_EQ(settings.Find("colours", "tone2")->Value, "#0000aa");  // the later one holds
  EXPECT_EQ(settings.Find("other", "tone1")->Value, "elsewhere");
  EXPECT_EQ(settings.Find("colours", "tone3"), nullptr);
  EXPECT_EQ(settings.Problems, (std::vector<std::string>{"settings.ini, line 6: a section's name is written [name]",
                                                          "settings.ini, line 7: a line is written key = value",
                                                          "settings.ini, line 8: a line is written key = value"}));
  EXPECT_TRUE(ParseSettings("").Values.empty());
}

TEST(Settings, ReadsTheFileOfTheUsersDataFolderAndNothingWithoutIt) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("settings-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "glossets");
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  EXPECT_TRUE(ReadSettings().Values.empty());
  // The unnamed stream closes at the end of this statement, so the text is in the file before
  // ReadSettings opens it.
  std::ofstream(folder / "glossets" / "settings.ini") << "[colours]\ntone3 = #123456\n";
  Settings settings = ReadSettings();
  ASSERT_NE(settings.Find("colours", "tone3"), nullptr);
  EXPECT_EQ(settings.Find("colours", "tone3")->Value, "#123456");
  unsetenv("XDG_DATA_HOME");
  std::filesystem::remove_all(folder);
}

}  // namespace
