// SPDX-License-Identifier: MIT
// gui_fixture FOLDER: writes the tests' standard data files into FOLDER, for the Xvfb session.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "support/fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: gui_fixture FOLDER\n");
    return 2;
  }
  try {
    std::filesystem::path target = std::filesystem::absolute(argv[1]);
    fixture::DataDir data;
    fixture::WriteStandardData(data);
    std::filesystem::create_directories(target);
    std::filesystem::copy(data.Path(), target,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  } catch (const std::exception& failure) {
    fprintf(stderr, "gui_fixture: %s\n", failure.what());
    return 1;
  }
  return 0;
}
