// SPDX-License-Identifier: MIT
// The desktop program's data folder: the start folder, then GLOSSETS_DATA, then the installed folder, and
// what the empty window says when none holds the files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tools/common/datafolder.h"

namespace {

namespace fs = std::filesystem;

// Makes four folders under the temporary directory and checks which of them the data-folder search
// settles on. Fill puts one-byte files named from DataFileNames into a folder;
// DataFolderCandidates then makes an ordered list from the start folder, the environment value and
// the installed folder, which FindDataFolder searches and TriedFoldersNote puts into words. The
// process id in the root's name keeps parallel runs apart.
class DataFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("glossets-folders-" + std::to_string(getpid()));
    for (const char* name : {"start", "env", "installed", "half"}) fs::create_directories(root_ / name);
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string Folder(const char* name) const { return (root_ / name).string(); }
  // The first `files` names are written, so a count of 4 leaves the name at index 4 absent and the
  // folder incomplete.
  void Fill(const char* name, int files = 5) const {
    for (int i = 0; i < files; i++) std::ofstream(root_ / name / desktop_start::DataFileNames[i]) << "x";
  }
  fs::path root_;
};

TEST_F(DataFolders, TheFirstFolderThatHoldsEveryFileIsTaken) {
  Fill("half", 4);  // kanarom.cnv missing
  Fill("installed");
  struct Case {
    const char* name;
    const char* start;
    const char* environment;  // null: GLOSSETS_DATA not set
    const char* found;        // null: none
  };
  const Case cases[] = {
      {"the start folder when it holds them", "installed", "env", "installed"},
      {"GLOSSETS_DATA before the installed folder", "start", "half", "installed"},
      {"the installed folder last", "start", nullptr, "installed"},
      {"an empty GLOSSETS_DATA is passed over", "start", "", "installed"},
  };
  for (const auto& c : cases) {
    // A named string keeps the c_str() below alive during the call. A null and an empty value both
    // leave it empty; the call still passes nullptr for the first and "" for the second.
    std::string environment = c.environment && *c.environment ? Folder(c.environment) : "";
    auto candidates = desktop_start::DataFolderCandidates(Folder(c.start), c.environment ? environment.c_str() : nullptr,
                                                          Folder("installed"));
    EXPECT_EQ(desktop_start::FindDataFolder(candidates), c.found ? Folder(c.found) : "") << c.name;
  }
  // With env filled too, two folders are complete, so the order decides.
  Fill("env");
  auto candidates = desktop_start::DataFolderCandidates(Folder("start"), Folder("env").c_str(), Folder("installed"));
  EXPECT_EQ(candidates, (std::vector<std::string>{Folder("start"), Folder("env"), Folder("installed")}));
  EXPECT_EQ(desktop_start::FindDataFolder(candidates), Folder("env"));
}

TEST_F(DataFolders, WhenNoneHoldsThemTheNoteNamesEveryFolderTriedOnce) {
  auto candidates = desktop_start::DataFolderCandidates(Folder("start"), Folder("start").c_str(), Folder("half"));
  EXPECT_EQ(desktop_start::FindDataFolder(candidates), "");
  EXPECT_EQ(desktop_start::TriedFoldersNote(candidates),
            "The data files were found in none of: " + Folder("start") + ", " + Folder("half"));
}

}  // namespace
