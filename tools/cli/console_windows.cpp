// SPDX-License-Identifier: MIT
// Console on Windows: the arguments come as UTF-16 from the command line and become UTF-8; the standard
// streams are binary (no LF to CR LF, no end at Ctrl+Z), so files and pipes get the same bytes as on Linux;
// a stream that is a console gets its UTF-8 through WriteConsoleW, which shows every character whatever the
// console's code page. File and folder names go to the system's wide calls.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <thread>
#include <vector>

#include "codepages/codepage.h"
#include "console.h"

namespace {

std::vector<std::string> ArgumentText;
std::vector<char*> Arguments;

std::string Narrow(const wchar_t* text) {
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), wcslen(text)));
}

std::wstring Wide(const std::string& utf8) {
  std::u16string wide = Utf8ToUtf16(utf8);
  return std::wstring(wide.begin(), wide.end());
}

// A stream that is a console: its descriptor becomes a pipe, and a thread writes what comes through to the
// console as UTF-16, holding back a character cut between two reads.
struct ConsoleStream {
  int Descriptor = -1;
  HANDLE Console = nullptr;
  int PipeRead = -1;
  std::thread Writer;
};
ConsoleStream Streams[2];

void WriteToConsole(ConsoleStream* stream) {
  std::string pending;
  char buffer[4096];
  int got;
  while ((got = _read(stream->PipeRead, buffer, sizeof buffer)) > 0) {
    pending.append(buffer, static_cast<size_t>(got));
    size_t whole = pending.size();
    // Back to the start of a last character that is not complete yet (at most three bytes).
    for (size_t back = 1; back <= 3 && back <= pending.size(); back++) {
      unsigned char byte = static_cast<unsigned char>(pending[pending.size() - back]);
      if ((byte & 0xC0) == 0x80) continue;
      int length = byte < 0x80 ? 1 : (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : 4;
      if (static_cast<size_t>(length) > back) whole = pending.size() - back;
      break;
    }
    std::wstring text = Wide(pending.substr(0, whole));
    DWORD written;
    WriteConsoleW(stream->Console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    pending.erase(0, whole);
  }
}

void EndConsoleStreams() {
  fflush(stdout);
  fflush(stderr);
  for (ConsoleStream& stream : Streams) {
    if (!stream.Writer.joinable()) continue;
    _close(stream.Descriptor);  // the writer reads to the end of the pipe
    stream.Writer.join();
  }
}

void ToConsole(ConsoleStream& stream) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(stream.Descriptor));
  DWORD mode;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return;
  // The descriptor's own handle goes when the pipe takes the descriptor's place: the writer keeps a copy.
  HANDLE console = nullptr;
  HANDLE self = GetCurrentProcess();
  if (!DuplicateHandle(self, handle, self, &console, 0, FALSE, DUPLICATE_SAME_ACCESS)) return;
  int pipe[2];
  if (_pipe(pipe, 65536, _O_BINARY | _O_NOINHERIT) != 0) {
    CloseHandle(console);
    return;
  }
  stream.Console = console;
  stream.PipeRead = pipe[0];
  _dup2(pipe[1], stream.Descriptor);
  _close(pipe[1]);
  stream.Writer = std::thread(WriteToConsole, &stream);
}

}  // namespace

void StartConsole(int* argc, char*** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide) {
    for (int i = 0; i < count; i++) ArgumentText.push_back(Narrow(wide[i]));
    LocalFree(wide);
    for (std::string& argument : ArgumentText) Arguments.push_back(argument.data());
    Arguments.push_back(nullptr);
    *argc = count;
    *argv = Arguments.data();
  }
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
  for (int descriptor : {1, 2}) {
    Streams[descriptor - 1].Descriptor = descriptor;
    ToConsole(Streams[descriptor - 1]);
  }
  atexit(EndConsoleStreams);
}

bool OutputClosed() { return _get_osfhandle(1) == -1; }

bool InputClosedAtStart(bool* held) {
  if (_get_osfhandle(0) != -1) return false;
  *held = _open("NUL", _O_RDONLY | _O_BINARY) == 0;
  return true;
}

bool IsAbsolutePath(const std::string& path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
  return path.size() >= 2 && path[1] == ':';
}

FILE* OpenRead(const std::string& path) { return _wfopen(Wide(path).c_str(), L"rb"); }

bool MayRead(const std::string& path) { return _waccess(Wide(path).c_str(), 4) == 0; }

bool EnterFolder(const std::string& path) { return SetCurrentDirectoryW(Wide(path).c_str()) != 0; }

std::string WorkingFolder() {
  DWORD length = GetCurrentDirectoryW(0, nullptr);
  if (length == 0) return "";
  std::wstring folder(length, L'\0');
  folder.resize(GetCurrentDirectoryW(length, folder.data()));
  return Narrow(folder.c_str());
}

std::string ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // cut short: a larger buffer
  }
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? "" : Narrow(path.substr(0, slash).c_str());
}
