// SPDX-License-Identifier: MIT
// glossets-driver: drives the real glossets.exe from another process. Puts a UTF-8 file's text on the
// clipboard, starts the program, sends it commands in turn (106 when none is named), prints the ResultsPane's
// text as glossets-cli prints a pane (UTF-8, each line break one LF, a last LF), then picks "Exit" and checks
// the exit code. With --places it prints instead the main window's client size and each pane's place in it, in
// pixels, a line each: "client W H", then "pane X Y W H".
// Usage: glossets-driver [--places] PROGRAM TEXT-FILE [COMMAND...]; status 0 when all of it went well.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "codepages/codepage.h"

namespace {

constexpr DWORD WaitMilliseconds = 15000;

std::wstring Wide(const std::string& utf8) {
  std::u16string wide = Utf8ToUtf16(utf8);
  return std::wstring(wide.begin(), wide.end());
}

bool Fail(const char* what) {
  fprintf(stderr, "glossets-driver: %s (error %lu)\n", what, GetLastError());
  return false;
}

bool ReadText(const char* name, std::string* text) {
  FILE* file = fopen(name, "rb");
  if (!file) return Fail("cannot read the text file");
  char buffer[65536];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) text->append(buffer, got);
  fclose(file);
  return true;
}

// Puts the text on the clipboard as another program would, owned by no window of the program.
bool SetClipboardText(const std::wstring& text) {
  if (!OpenClipboard(nullptr)) return Fail("cannot open the clipboard");
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  void* bytes = block ? GlobalLock(block) : nullptr;
  if (bytes) {
    memcpy(bytes, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
  }
  bool set = bytes && SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  return set || Fail("cannot set the clipboard");
}

HWND WaitForWindow(DWORD processId) {
  for (DWORD waited = 0; waited < WaitMilliseconds; waited += 50) {
    for (HWND window = FindWindowW(L"lexvan", nullptr); window; window = FindWindowExW(nullptr, window, L"lexvan", nullptr)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      if (owner == processId) return window;
    }
    Sleep(50);
  }
  return nullptr;
}

std::string PaneText(HWND pane) {
  LRESULT length = SendMessageW(pane, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(SendMessageW(pane, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  std::u16string units;
  for (size_t i = 0; i < text.size(); i++)
    if (text[i] != L'\r' || i + 1 == text.size() || text[i + 1] != L'\n') units += static_cast<char16_t>(text[i]);
  // The reader view's text may hold characters beyond the basic plane, as surrogate pairs.
  std::string out = Utf16ToUtf8(units);
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

// BOOL CALLBACK for EnumChildWindows: each pane's line.
BOOL CALLBACK AddPlace(HWND pane, LPARAM out) {
  RECT place;
  GetWindowRect(pane, &place);
  MapWindowPoints(nullptr, GetParent(pane), reinterpret_cast<POINT*>(&place), 2);
  char line[96];
  snprintf(line, sizeof line, "pane %ld %ld %ld %ld\n", place.left, place.top, place.right - place.left,
           place.bottom - place.top);
  *reinterpret_cast<std::string*>(out) += line;
  return TRUE;
}

std::string Places(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  std::string out = "client " + std::to_string(client.right) + " " + std::to_string(client.bottom) + "\n";
  EnumChildWindows(window, AddPlace, reinterpret_cast<LPARAM>(&out));
  return out;
}

bool Drive(const char* program, const char* textFile, const std::vector<int>& commands, bool places) {
  std::string text;
  if (!ReadText(textFile, &text) || !SetClipboardText(Wide(text))) return false;
  std::wstring commandLine = L"\"" + Wide(program) + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return Fail("cannot start the program");
  bool ok = false;
  HWND window = WaitForWindow(process.dwProcessId);
  if (!window) {
    Fail("the program's window did not come");
    TerminateProcess(process.hProcess, 1);
  } else {
    // Sent, not posted: each call returns once its command has run to its end.
    for (int command : commands) SendMessageW(window, WM_COMMAND, command, 0);
    HWND pane = FindWindowExW(window, nullptr, L"EDIT", nullptr);
    std::string shown = places ? Places(window) : pane ? PaneText(pane) : "";
    fwrite(shown.data(), 1, shown.size(), stdout);
    PostMessageW(window, WM_COMMAND, 101, 0);  // "Exit"
    DWORD code = 1;
    if (WaitForSingleObject(process.hProcess, WaitMilliseconds) != WAIT_OBJECT_0) {
      Fail("the program did not end after Exit");
      TerminateProcess(process.hProcess, 1);
    } else if (!GetExitCodeProcess(process.hProcess, &code) || code != 0) {
      fprintf(stderr, "glossets-driver: the program ended with status %lu\n", code);
    } else {
      ok = pane != nullptr || Fail("the program showed no pane");
    }
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  bool places = argc > 1 && strcmp(argv[1], "--places") == 0;
  if (places) {
    argc--;
    argv++;
  }
  if (argc < 3) {
    fputs("usage: glossets-driver [--places] PROGRAM TEXT-FILE [COMMAND...]\n", stderr);
    return 2;
  }
  _setmode(_fileno(stdout), _O_BINARY);  // LF stays LF
  std::vector<int> commands;
  for (int i = 3; i < argc; i++) commands.push_back(atoi(argv[i]));
  if (commands.empty()) commands.push_back(106);
  return Drive(argv[1], argv[2], commands, places) ? 0 : 1;
}
