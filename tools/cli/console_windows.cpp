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

// Standard input. Typed console input is read as UTF-16 (ReadConsoleW), whatever the console's code page, and
// piped text that is not UTF-8 is read in the console's input code page; either way the program reads UTF-8 (or
// Big5 with --big5) from descriptor 0, which becomes a pipe that a thread fills.
namespace {

struct InputFeed {
  HANDLE Source = nullptr;
  int PipeWrite = -1;
  bool Big5 = false;
  UINT Page = 0;
};
InputFeed Feed;

bool WriteAll(int descriptor, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    int wrote = _write(descriptor, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// Typed lines, until Ctrl+Z (then Enter) or the console's end: each line end CR LF becomes LF, as a terminal
// gives it on Linux, and a character cut between two reads (a surrogate pair) is held back.
void FeedTypedInput() {
  std::u16string pending;
  wchar_t buffer[4096];
  DWORD got = 0;
  bool ended = false;
  while (!ended && ReadConsoleW(Feed.Source, buffer, 4096, &got, nullptr) && got > 0) {
    std::u16string typed(reinterpret_cast<const char16_t*>(buffer), got);
    size_t stop = typed.find(u'\x1A');
    if (stop != std::u16string::npos) {
      typed.resize(stop);
      ended = true;
    }
    for (size_t at = 0; (at = typed.find(u"\r\n", at)) != std::u16string::npos;) typed.erase(at, 1);
    pending += typed;
    size_t whole = pending.size();
    if (!ended && whole > 0 && pending[whole - 1] >= 0xD800 && pending[whole - 1] < 0xDC00) whole--;
    std::string text = Utf16ToUtf8(std::u16string_view(pending).substr(0, whole));
    pending.erase(0, whole);
    if (!WriteAll(Feed.PipeWrite, Feed.Big5 ? Utf8ToBig5(text) : text)) break;
  }
  _close(Feed.PipeWrite);
}

// How many of the bytes at the start of text are whole UTF-8 characters, stopping at the first malformed one;
// *cut tells whether what follows is only the start of a character that the next read completes.
size_t ValidUtf8(std::string_view text, bool* cut) {
  size_t at = 0;
  *cut = false;
  while (at < text.size()) {
    auto lead = static_cast<unsigned char>(text[at]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                  : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
    if (length == 0) return at;
    size_t end = std::min(at + length, text.size());
    for (size_t i = at + 1; i < end; i++)
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return at;
    if (at + length > text.size()) {
      *cut = true;
      return at;
    }
    size_t next = at;
    if (NextUtf8(text, &next) == 0xFFFD && text.substr(at, 3) != "\xEF\xBF\xBD") return at;
    at = next;
  }
  return at;
}

// The name that the message gives a code page.
std::string PageName(UINT page) {
  if (page == 950) return "Big5 (code page 950)";
  if (page == 936) return "GBK (code page 936)";
  return "code page " + std::to_string(page);
}

// Whether text looks like Chinese that a code page without it turned into '?': a run of them, or a line of
// nothing else.
bool LooksLikeLostCharacters(std::string_view text) {
  if (text.find("??") != std::string_view::npos) return true;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.find('?') != std::string_view::npos && line.find_first_not_of("? \t\r") == std::string_view::npos)
      return true;
    start = end + 1;
  }
  return false;
}

// Code pages that can write Chinese: text piped through them keeps its characters.
bool WritesChinese(UINT page) { return page == 65001 || page == 950 || page == 936 || page == 54936; }

// Bytes of text in Feed.Page, up to a last character cut between two reads, as UTF-8; *used tells how many
// bytes were taken.
std::string FromPage(std::string_view text, size_t* used) {
  size_t whole = 0;
  for (size_t at = 0; at < text.size();) {
    size_t length = IsDBCSLeadByteEx(Feed.Page, static_cast<BYTE>(text[at])) ? 2 : 1;
    if (at + length > text.size()) break;
    at += length;
    whole = at;
  }
  *used = whole;
  if (whole == 0) return "";
  if (Feed.Page == 950) return Big5ToUtf8(text.substr(0, whole));
  int units = MultiByteToWideChar(Feed.Page, 0, text.data(), static_cast<int>(whole), nullptr, 0);
  if (units <= 0) return std::string(text.substr(0, whole));
  std::u16string wide(static_cast<size_t>(units), u'\0');
  MultiByteToWideChar(Feed.Page, 0, text.data(), static_cast<int>(whole), reinterpret_cast<wchar_t*>(wide.data()),
                      units);
  return Utf16ToUtf8(wide);
}

// How much of the text past its ASCII start decides how it is read.
constexpr size_t DecidingBytes = 256;

// Piped text: UTF-8 passes as it is; text whose first character past ASCII is not UTF-8 is read in the code
// page from there on, which the program says once. Text that arrives as '?' gets a hint, once.
void FeedPipedInput() {
  enum { Undecided, AsUtf8, InPage } reading = Feed.Page == 65001 ? AsUtf8 : Undecided;
  bool hinted = WritesChinese(Feed.Page);
  std::string pending;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(Feed.Source, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    std::string_view block(buffer, got);
    if (!hinted && LooksLikeLostCharacters(block)) {
      fprintf(stderr, "glossets-cli: the text holds '?' where characters may have been lost: %s cannot write "
              "Chinese; run chcp 65001 first, then the command again\n", PageName(Feed.Page).c_str());
      hinted = true;
    }
    pending.append(block);
    if (reading == Undecided) {
      size_t ascii = 0;
      while (ascii < pending.size() && static_cast<unsigned char>(pending[ascii]) < 0x80) ascii++;
      if (ascii < pending.size()) {
        // Decided on up to DecidingBytes: Big5 and GBK pairs can pass for a UTF-8 character or two, not more.
        std::string_view first = std::string_view(pending).substr(ascii, DecidingBytes);
        bool cut = false;
        size_t valid = ValidUtf8(first, &cut);
        if (valid == first.size() || cut) reading = valid > 0 || first.size() >= DecidingBytes ? AsUtf8 : Undecided;
        else reading = InPage;
        if (reading == InPage)
          fprintf(stderr, "glossets-cli: standard input is not UTF-8: read as %s\n", PageName(Feed.Page).c_str());
      }
    }
    std::string out;
    if (reading == InPage) {
      size_t used = 0;
      out = FromPage(pending, &used);
      pending.erase(0, used);
    } else if (reading == AsUtf8) {
      out.swap(pending);
    } else {
      size_t ascii = 0;
      while (ascii < pending.size() && static_cast<unsigned char>(pending[ascii]) < 0x80) ascii++;
      out = pending.substr(0, ascii);
      pending.erase(0, ascii);
    }
    if (!WriteAll(Feed.PipeWrite, out)) break;
  }
  // What is left at the end is written as it came: the program reports what it cannot read.
  WriteAll(Feed.PipeWrite, pending);
  _close(Feed.PipeWrite);
}

}  // namespace

void ReadyInput(bool big5) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(0));
  if (handle == INVALID_HANDLE_VALUE) return;
  DWORD mode;
  bool typed = GetConsoleMode(handle, &mode) != 0;
  // Piped Big5 (--big5) is read as it is; so is a file.
  if (!typed && (big5 || GetFileType(handle) != FILE_TYPE_PIPE)) return;
  HANDLE self = GetCurrentProcess();
  if (!DuplicateHandle(self, handle, self, &Feed.Source, 0, FALSE, DUPLICATE_SAME_ACCESS)) return;
  int pipe[2];
  if (_pipe(pipe, 65536, _O_BINARY | _O_NOINHERIT) != 0) {
    CloseHandle(Feed.Source);
    return;
  }
  Feed.Big5 = big5;
  Feed.Page = GetConsoleCP();
  if (Feed.Page == 0) Feed.Page = GetACP();
  Feed.PipeWrite = pipe[1];
  // The glosses of a typed line show as soon as they are made, not when the input ends.
  if (typed) setvbuf(stdout, nullptr, _IONBF, 0);
  _dup2(pipe[0], 0);
  _close(pipe[0]);
  // Left running at the end: a typed line that nobody reads any more must not hold the program.
  std::thread(typed ? FeedTypedInput : FeedPipedInput).detach();
}

const char* EndOfInputKeys() { return "Ctrl+Z, then Enter"; }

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
