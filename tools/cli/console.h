// SPDX-License-Identifier: MIT
// Console: the few things of the command line that each platform does its own way (console_*.cpp).
#ifndef GLOSSETS_TOOLS_CLI_CONSOLE_H
#define GLOSSETS_TOOLS_CLI_CONSOLE_H

#include <cstdio>
#include <string>

// Readies the standard streams and gives the arguments in UTF-8; the arguments live as long as the process.
void StartConsole(int* argc, char*** argv);
// Whether standard output is closed: a file the program opens could take its place.
bool OutputClosed();
// Whether standard input was closed at start; the null device then takes its place, so that no file the
// program opens becomes the text. *held is false when even that failed.
bool InputClosedAtStart(bool* held);
// Readies standard input to be read, once the options are known: on Windows, typed console input and piped
// text in the console's code page come as UTF-8 (as Big5 with --big5, piped Big5 as it is).
void ReadyInput(bool big5);
// The keys that end typed input.
const char* EndOfInputKeys();
// Whether a path starts from a root (or a drive) rather than from the working folder.
bool IsAbsolutePath(const std::string& path);
// Files and folders named in UTF-8.
FILE* OpenRead(const std::string& path);
// Whether a file named in UTF-8 exists and may be read, without opening it.
bool MayRead(const std::string& path);
bool EnterFolder(const std::string& path);
// The working folder in UTF-8, or the empty string when it cannot be told.
std::string WorkingFolder();
// The folder that holds the program itself, in UTF-8, or the empty string when it cannot be told.
std::string ProgramFolder();

#endif
