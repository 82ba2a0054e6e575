// SPDX-License-Identifier: MIT
// Console on POSIX systems: arguments and file names are bytes already, the streams need nothing; the program
// finds itself through /proc.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "console.h"

// Hands most questions straight to one system call and keeps no variables of its own between
// calls.
void StartConsole(int*, char***) {}

bool OutputClosed() { return fcntl(STDOUT_FILENO, F_GETFD) == -1; }

// open takes the lowest free descriptor, which is 0 while standard input is closed, so the
// comparison fails only when the open does; *held stays unwritten when input was open.
bool InputClosedAtStart(bool* held) {
  if (fcntl(STDIN_FILENO, F_GETFD) != -1) return false;
  *held = open("/dev/null", O_RDONLY) == STDIN_FILENO;
  return true;
}

void ReadyInput(bool) {}

const char* EndOfInputKeys() { return "Ctrl+D"; }

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

FILE* OpenRead(const std::string& path) { return fopen(path.c_str(), "rb"); }

bool MayRead(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

bool EnterFolder(const std::string& path) { return chdir(path.c_str()) == 0; }

std::string ProgramFolder() {
  std::error_code error;
  // With the error argument a failed read gives an error code instead of throwing.
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

std::string WorkingFolder() {
  std::string folder;
  // Given a null buffer and size 0, getcwd allocates one to fit, which must be freed here once
  // copied.
  if (char* name = getcwd(nullptr, 0)) {
    folder = name;
    free(name);
  }
  return folder;
}
