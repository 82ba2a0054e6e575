// gui_fixture FOLDER: writes the desktop tests' data files into FOLDER, for the Xvfb session.
#include <cstdio>

#include "../fixture/fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: gui_fixture FOLDER\n");
    return 2;
  }
  std::string error;
  if (!gui::WriteFixture(argv[1], &error)) {
    fprintf(stderr, "gui_fixture: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
