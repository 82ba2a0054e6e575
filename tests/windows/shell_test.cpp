// SPDX-License-Identifier: MIT
// The shell on the Windows backend, in process: the real window, panes and clipboard, under the ANSI code
// page that the run asks for (GLOSSETS_CODE_PAGE), with the data files of the working folder.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "codepages/codepage.h"
#include "engine/engine.h"
#include "keep/keep.h"
#include "page/pane.h"
#include "platform/files.h"
#include "platform/frame.h"
#include "platform/keys.h"
#include "platform/userfiles.h"
#include "platform/windows/native.h"
#include "romaji/romaji.h"
#include "reader/reader.h"
#include "shell/shell.h"
#include "tools/common/datafolder.h"
#include "tools/windows/datafolder.h"

namespace {

std::wstring Wide(std::string_view utf8) {
  std::u16string wide = Utf8ToUtf16(utf8);
  return std::wstring(wide.begin(), wide.end());
}

std::string Narrow(const std::wstring& wide) {
  return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A pane's text as the reader sees it, in UTF-8 with LF line breaks.
std::string Shown(HWND pane) {
  std::string out;
  for (wchar_t unit : WindowText(pane))
    if (unit != L'\r') AppendUtf8(out, unit);
  return out;
}

// Another program copies text: the clipboard holds it as Unicode, owned by no window of ours.
void CopyText(const std::string& utf8) {
  std::wstring text = Wide(utf8);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

// Runs what the queue holds, the posted commands and the clipboard's updates among them, for a while.
void Pump(int milliseconds = 100) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  MSG message;
  do {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  } while (std::chrono::steady_clock::now() < until);
}

void Command(int command) {
  SendMessageW(MainWindow, WM_COMMAND, command, 0);
  Pump(20);
}

std::vector<HWND> Panes() {
  std::vector<HWND> panes;
  for (HWND child = GetWindow(MainWindow, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) panes.push_back(child);
  return panes;
}

class WindowsShell : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (MainWindow) return;
    HINSTANCE instance = RegisterModule(&ShellResources);
    InstallReaderView(&EntriesReaderView);
    ASSERT_TRUE(InitApplication(instance));
    ASSERT_TRUE(InitInstance(instance, SW_SHOWNORMAL));
    Pump();
  }
  // The window as glossets.exe opens it, the reader view installed; the tests of ResultsText turn it off.
  void SetUp() override {
    Command(CmdClearAll);
    if (ReaderViewShown()) Command(CmdReaderView);
  }
};

// The reader view on, as the window starts.
class WindowsReaderView : public WindowsShell {
 protected:
  void SetUp() override {
    Command(CmdClearAll);
    if (!ReaderViewShown()) Command(CmdReaderView);
    Command(CmdToneMarks);
  }
};

TEST_F(WindowsShell, RunsUnderTheCodePageAsked) {
  const char* page = getenv("GLOSSETS_CODE_PAGE");
  if (!page) GTEST_SKIP() << "no code page asked";
  EXPECT_EQ(GetACP(), static_cast<UINT>(atoi(page)));
}

TEST_F(WindowsShell, WindowHasTheTitleAndTheClientArea) {
  EXPECT_EQ(Narrow(WindowText(MainWindow)), "Glossets(C>E) demo");
  RECT client;
  GetClientRect(MainWindow, &client);
  EXPECT_EQ(client.right, 660);
  EXPECT_EQ(client.bottom, 440);
}

// The menu comes from the resource script that glossets-rc made of the shell's resource table: every item in
// its place, with its key beside it where the key table has one.
TEST_F(WindowsShell, MenuIsTheResourceTables) {
  HMENU bar = GetMenu(MainWindow);
  ASSERT_NE(bar, nullptr);
  wchar_t title[64];
  GetMenuStringW(bar, 0, title, 64, MF_BYPOSITION);
  EXPECT_EQ(Narrow(title), "&File");
  HMENU file = GetSubMenu(bar, 0);
  const MENURES& menu = ShellResources.Menus[0];
  const std::vector<std::string> shown = {"Get Glossets\tCtrl+G", "Get All Glossets\tCtrl+Shift+G", "Follow Clipboard",
                                          "Single Definition\tCtrl+D", "Clear All", "", "About\tF1", "Exit\tCtrl+Q"};
  int items = 0;  // the File popup's, which follow its title up to the one marked MF_END
  while (items + 1 < menu.ItemCount && !(menu.Items[items].Flags & MF_END)) items++;
  ASSERT_EQ(items, static_cast<int>(shown.size()));
  ASSERT_EQ(GetMenuItemCount(file), items);
  for (int i = 0; i < items; i++) {
    const MENUITEMRES& item = menu.Items[i + 1];
    SCOPED_TRACE(item.Text);
    wchar_t text[64] = L"";
    GetMenuStringW(file, i, text, 64, MF_BYPOSITION);
    EXPECT_EQ(Narrow(text), shown[i]);
    if (!(item.Flags & MF_SEPARATOR)) {
      EXPECT_EQ(GetMenuItemID(file, i), item.Id);
    }
  }
}

// What the copied text gives in the ResultsPane: Chinese copied as Unicode arrives as Big5 whatever the
// system's code page, simplified characters read as their traditional forms.
TEST_F(WindowsShell, GetGlossetsShowsEachWordWithItsLine) {
  struct Case {
    const char* Copied;
    std::vector<const char*> Lines;
  };
  const Case cases[] = {
      {"中華民國的學生用電腦",
       {"中华民国    中华民国 [Zhong1 hua2 Min2 guo2] /Republic of China/", "学生    学生 [xue2 sheng5] /student/schoolchild/",
        "电脑    电脑 [dian4 nao3] /computer/CL:台[tai2]/"}},
      {"学生", {"学生    学生 [xue2 sheng5] /student/schoolchild/"}},
      {"電腦", {"电脑    电脑 [dian4 nao3] /computer/CL:台[tai2]/"}},
      {"カタカナ", {"カ          NOMATCH  タ          NOMATCH  カ          NOMATCH  ナ          NOMATCH"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Copied);
    CopyText(c.Copied);
    Command(CmdGetGlossets);
    ASSERT_NE(ResultsPane, nullptr);
    std::string shown = Shown(ResultsPane);
    for (const char* line : c.Lines) EXPECT_NE(shown.find(line), std::string::npos) << shown;
    EXPECT_EQ(shown.find('?'), std::string::npos) << shown;
  }
}

TEST_F(WindowsShell, EmptyClipboardGivesAnEmptyPane) {
  CopyText("");
  Command(CmdGetGlossets);
  ASSERT_NE(ResultsPane, nullptr);
  EXPECT_EQ(Shown(ResultsPane), "");
}

TEST_F(WindowsShell, GetAllGlossetsGoesPastTheStart) {
  CopyText("中華民國的學生用電腦，臺北的天氣很好。");
  Command(CmdGetGlossets);
  EXPECT_EQ(Shown(ResultsPane).find("天气"), std::string::npos);
  Command(CmdGetAllGlossets);
  EXPECT_NE(Shown(ResultsPane).find("天气    天气 [tian1 qi4]"), std::string::npos) << Shown(ResultsPane);
}

// Selects the word that starts a line of the ResultsPane, as the reader would with the mouse.
void SelectWord(const std::string& word) {
  std::wstring text = WindowText(ResultsPane);
  std::wstring wanted = Wide(word);
  size_t at = 0;
  if (text.compare(0, wanted.size() + 1, wanted + L" ") != 0) {
    at = text.find(L"\n" + wanted + L" ");
    ASSERT_NE(at, std::wstring::npos) << word;
    at++;
  }
  SendMessageW(ResultsPane, EM_SETSEL, at, at + wanted.size());
}

TEST_F(WindowsShell, SingleDefinitionLooksUpTheSelectedWord) {
  struct Case {
    const char* Selected;
    const char* Line;
  };
  // The later words stand after line ends of three bytes (CR CR LF) that the pane shows as one break.
  const Case cases[] = {
      {"中华民国", "中华民国 [Zhong1 hua2 Min2 guo2] /Republic of China/"},
      {"学生", "学生 [xue2 sheng5] /student/schoolchild/"},
      {"电脑", "电脑 [dian4 nao3] /computer/CL:台[tai2]/"},
  };
  CopyText("中華民國的學生用電腦");
  Command(CmdGetGlossets);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Selected);
    SelectWord(c.Selected);
    Command(CmdSingleDefinition);
    ASSERT_NE(SinglePane, nullptr);
    EXPECT_NE(Shown(SinglePane).find(c.Line), std::string::npos) << Shown(SinglePane);
  }
  EXPECT_EQ(Panes().size(), 2u);  // one ResultsPane, one SinglePane
}

// Typed text counts in the bytes that it is encoded to: a GB 2312 character two, a line break two (CR LF),
// a character that GB 2312 lacks one ('?').
TEST_F(WindowsShell, SelectionAfterTypingIsInBytesOfTheTypedText) {
  struct Case {
    const char* Typed;
    size_t Bytes;
  };
  const Case cases[] = {{"你好", 4}, {"ab", 2}, {"\r\n", 2}, {"😀", 1}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    CopyText("中華民國的學生用電腦");
    Command(CmdGetGlossets);
    std::string euc = Utf8ToEuc("学生    学生");
    const char* found = strstr(reinterpret_cast<const char*>(ResultsText), euc.c_str());
    ASSERT_NE(found, nullptr);
    size_t start = static_cast<size_t>(found - reinterpret_cast<const char*>(ResultsText));
    SendMessageW(ResultsPane, EM_SETSEL, 0, 0);
    SendMessageW(ResultsPane, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Wide(c.Typed).c_str()));
    SelectWord("学生");
    DWORD from = 0, to = 0;
    LRESULT both = SendMessageA(ResultsPane, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, start + c.Bytes);
    EXPECT_EQ(to, start + c.Bytes + 4);
    EXPECT_EQ(LOWORD(both), from);
    EXPECT_EQ(HIWORD(both), to);
  }
}

// Text given to a pane later: as Unicode its selection counts UTF-16 units, as GB 2312 bytes it counts bytes.
TEST_F(WindowsShell, PaneTextSetLaterCountsItsOwnWay) {
  CopyText("學生");
  Command(CmdGetGlossets);
  struct Case {
    bool Unicode;
    DWORD Start, End;  // of 学生 after "ab " (control units 3 to 5)
  };
  const Case cases[] = {{true, 3, 5}, {false, 3, 7}, {true, 3, 5}};
  for (const Case& c : cases) {
    if (c.Unicode)
      SetWindowTextW(ResultsPane, Wide("ab 学生").c_str());
    else
      SetWindowTextA(ResultsPane, Utf8ToEuc("ab 学生").c_str());
    EXPECT_EQ(Shown(ResultsPane), "ab 学生");
    SendMessageW(ResultsPane, EM_SETSEL, 3, 5);
    DWORD from = 0, to = 0;
    SendMessageA(ResultsPane, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, c.Start) << c.Unicode;
    EXPECT_EQ(to, c.End) << c.Unicode;
  }
  SetWindowTextA(MainWindow, "Glossets(C>E) demo");  // a title is the system's own
  EXPECT_EQ(Narrow(WindowText(MainWindow)), "Glossets(C>E) demo");
}

TEST_F(WindowsShell, RomajiCommandShowsTheKanaInLatinLetters) {
  CopyText("カタカナ");
  Command(CmdGetGlossets);
  Command(CmdRomanize);
  ASSERT_NE(RomajiPane, nullptr);
  EXPECT_NE(Shown(RomajiPane).find("KA          NOMATCH  TA"), std::string::npos) << Shown(RomajiPane);
}

TEST_F(WindowsShell, ClearAllEmptiesTheClipboardAndRemovesThePanes) {
  CopyText("中華民國的學生用電腦");
  Command(CmdGetGlossets);
  SelectWord("学生");
  Command(CmdSingleDefinition);
  EXPECT_EQ(Panes().size(), 2u);
  Command(CmdClearAll);
  EXPECT_TRUE(Panes().empty());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

bool Checked(UINT item) { return GetMenuState(GetMenu(MainWindow), item, MF_BYCOMMAND) & MF_CHECKED; }

TEST_F(WindowsShell, FollowClipboardGlossesWhatAnotherProgramCopies) {
  ASSERT_FALSE(Checked(CmdFollowClipboard));
  Command(CmdFollowClipboard);
  EXPECT_TRUE(Checked(CmdFollowClipboard));
  CopyText("電腦");
  Pump(1000);
  ASSERT_NE(ResultsPane, nullptr);
  EXPECT_NE(Shown(ResultsPane).find("电脑    电脑"), std::string::npos) << Shown(ResultsPane);
  Command(CmdFollowClipboard);
  EXPECT_FALSE(Checked(CmdFollowClipboard));
  CopyText("學生");
  Pump(500);
  EXPECT_EQ(Shown(ResultsPane).find("学生"), std::string::npos) << Shown(ResultsPane);
}

// The About box, found and answered by a watcher thread while the command runs it modally.
TEST_F(WindowsShell, AboutBoxClosesWithEnterButNotEscape) {
  std::atomic<bool> stayedOpenAfterEscape{false};
  std::vector<std::string> texts;
  std::thread watcher([&] {
    HWND box = nullptr;
    for (int i = 0; i < 200 && !box; i++) {
      Sleep(25);
      HWND found = FindWindowW(L"#32770", nullptr);
      if (found && GetWindow(found, GW_OWNER) == MainWindow) box = found;
    }
    if (!box) return;
    for (HWND item = GetWindow(box, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) texts.push_back(Narrow(WindowText(item)));
    PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
    Sleep(300);
    stayedOpenAfterEscape = IsWindow(box) && IsWindowVisible(box);
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
    Sleep(300);
    if (IsWindow(box)) PostMessageW(box, WM_COMMAND, IDOK, 0);  // so that the test ends whatever happened
  });
  SendMessageW(MainWindow, WM_COMMAND, CmdAbout, 0);
  watcher.join();
  ASSERT_FALSE(texts.empty()) << "no About box came";
  EXPECT_EQ(texts.front(), "Glossets");
  EXPECT_EQ(texts.back(), "Ok");
  EXPECT_TRUE(stayedOpenAfterEscape);
  EXPECT_TRUE(IsWindowEnabled(MainWindow));
}

// The boxes that a command shows, answered with OK by a watcher thread as they come: caption, then text.
std::vector<std::pair<std::string, std::string>> BoxesOf(int command) {
  std::vector<std::pair<std::string, std::string>> boxes;
  std::atomic<bool> done{false};
  std::thread watcher([&] {
    while (!done) {
      HWND box = FindWindowW(L"#32770", nullptr);
      if (!box || GetWindow(box, GW_OWNER) != MainWindow || !IsWindowVisible(box)) {
        Sleep(10);
        continue;
      }
      boxes.emplace_back(Narrow(WindowText(box)), Narrow(WindowText(GetDlgItem(box, 0xFFFF))));
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      while (IsWindow(box) && !done) Sleep(10);
    }
  });
  SendMessageW(MainWindow, WM_COMMAND, command, 0);
  done = true;
  watcher.join();
  return boxes;
}

// Without the data files each file that cannot be opened or measured has its box, owned by the window.
TEST_F(WindowsShell, MissingDataFilesAreReportedInBoxes) {
  wchar_t temporary[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temporary), 0u);
  std::wstring empty = std::wstring(temporary) + L"glossets-no-data";
  CreateDirectoryW(empty.c_str(), nullptr);
  wchar_t start[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, start);
  SetCurrentDirectoryW(empty.c_str());
  CopyText("學生");
  auto boxes = BoxesOf(CmdGetGlossets);
  SetCurrentDirectoryW(start);
  RemoveDirectoryW(empty.c_str());
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"edict", "Cannot open b2j1 index file:"}, {"edict", "Cannot open b2j2 index file:"},
      {"edict", "Cannot open dictionary file:"}, {" ", "Stat() error"},
      {"edict", "Cannot open dictionary index file:"}, {" ", "Stat() error"}};
  EXPECT_EQ(boxes, expected);
}

// The key table becomes accelerators for the keys that post commands; "+" and "-" stand for two keys each.
TEST_F(WindowsShell, KeysPostTheirCommands) {
  struct Case {
    WORD Key;
    BYTE Modifiers;
    WORD Command;
  };
  const Case cases[] = {{'G', FCONTROL, CmdGetGlossets},
                        {'G', FCONTROL | FSHIFT, CmdGetAllGlossets},
                        {'D', FCONTROL, CmdSingleDefinition},
                        {VK_F1, 0, CmdAbout},
                        {'Q', FCONTROL, CmdExit},
                        {'R', FCONTROL, CmdRomanize},
                        {'K', FCONTROL, CmdKnown},
                        {'S', FCONTROL, CmdSaveWord}};
  std::vector<ACCEL> table = native::CommandAccelerators();
  for (const Case& c : cases) {
    bool found = false;
    for (const ACCEL& accel : table)
      found |= accel.key == c.Key && accel.fVirt == (FVIRTKEY | c.Modifiers) && accel.cmd == c.Command;
    EXPECT_TRUE(found) << c.Command;
  }
  EXPECT_EQ(table.size(), std::size(cases));
}

// Runs the program's message loop over what has been posted so far, ended by a thread message posted after it.
void RunPostedMessages() {
  PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) && !(message.message == WM_APP && !message.hwnd)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// A key pressed in a pane with the modifiers held, taken through the program's message loop.
void PressKey(WORD key, bool control, bool shift) {
  BYTE state[256] = {};
  state[VK_CONTROL] = control ? 0x80 : 0;
  state[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(state);
  PostMessageW(ResultsPane, WM_KEYDOWN, key, 1);
  RunPostedMessages();
  BYTE none[256] = {};
  SetKeyboardState(none);
  Pump(20);
}

LONG PaneFontHeight(HWND pane = ResultsPane) {
  LOGFONTW font = {};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(pane, WM_GETFONT, 0, 0)), sizeof font, &font);
  return std::abs(font.lfHeight);
}

TEST_F(WindowsShell, ZoomKeysScaleThePanesText) {
  CopyText("學生");
  Command(CmdGetGlossets);
  ASSERT_FALSE(native::PaneFontName().empty());
  LONG normal = PaneFontHeight();
  struct Case {
    WORD Key;
    bool Shift;
    int Step;
  };
  const Case cases[] = {{VK_OEM_PLUS, false, 1}, {VK_OEM_PLUS, true, 2}, {VK_ADD, false, 3},
                        {VK_OEM_MINUS, false, 2}, {VK_SUBTRACT, false, 1}, {'0', false, 0}};
  for (const Case& c : cases) {
    PressKey(c.Key, true, c.Shift);
    EXPECT_EQ(native::ZoomStep(MainWindow), c.Step) << c.Key;
  }
  native::ZoomPanes(MainWindow, 1);
  EXPECT_GT(PaneFontHeight(), normal);
  for (int i = 0; i < 20; i++) native::ZoomPanes(MainWindow, -1);
  EXPECT_EQ(native::ZoomStep(MainWindow), SmallestZoomStep);
  EXPECT_LT(PaneFontHeight(), normal);
  native::ZoomPanes(MainWindow, 0);
  EXPECT_EQ(PaneFontHeight(), normal);
  // A new pane takes the window's zoom.
  native::ZoomPanes(MainWindow, 1);
  Command(CmdGetGlossets);
  EXPECT_GT(PaneFontHeight(), normal);
  native::ZoomPanes(MainWindow, 0);
}

// A window of the program's own class, as the page is: the font each WM_SETFONT gave it.
LONG ProbeFontHeight = 0;
LRESULT CALLBACK FontProbe(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFONT) {
    LOGFONTW font = {};
    GetObjectW(reinterpret_cast<HFONT>(wParam), sizeof font, &font);
    ProbeFontHeight = std::abs(font.lfHeight);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowsShell, ZoomSendsThePanesFontToWindowsOfProgramClasses) {
  CopyText("學生");
  Command(CmdGetGlossets);
  WNDCLASSA probeClass = {};
  probeClass.lpfnWndProc = FontProbe;
  probeClass.hInstance = GetModuleHandleW(nullptr);
  probeClass.lpszClassName = "GlossetsFontProbe";
  RegisterClassA(&probeClass);
  ProbeFontHeight = 0;
  HWND probe = CreateWindowExA(0, "GlossetsFontProbe", "", WS_CHILD, 0, 0, 10, 10, MainWindow, nullptr,
                               probeClass.hInstance, nullptr);
  ASSERT_NE(probe, nullptr);
  LONG normal = PaneFontHeight();
  EXPECT_EQ(ProbeFontHeight, normal);  // once when made
  native::ZoomPanes(MainWindow, 1);
  EXPECT_EQ(ProbeFontHeight, PaneFontHeight());
  EXPECT_GT(ProbeFontHeight, normal);
  native::ZoomPanes(MainWindow, 0);
  EXPECT_EQ(ProbeFontHeight, normal);
  DestroyWindow(probe);
}

TEST_F(WindowsShell, CommandKeysRunTheirCommands) {
  CopyText("學生");
  Command(CmdGetGlossets);
  CopyText("電腦");
  PressKey('G', true, false);  // Get Glossets
  EXPECT_NE(Shown(ResultsPane).find("电脑    电脑"), std::string::npos) << Shown(ResultsPane);
  CopyText("學生");
  PressKey('G', false, false);  // a G typed, no command
  EXPECT_NE(Shown(ResultsPane).find("电脑    电脑"), std::string::npos) << Shown(ResultsPane);
  PressKey('G', true, true);  // Get All Glossets
  EXPECT_NE(Shown(ResultsPane).find("学生    学生"), std::string::npos) << Shown(ResultsPane);
}

// The dictionary's files are mapped: the page cache reads their pages where they lie, the same bytes as _lread.
TEST_F(WindowsShell, DictionaryFilesAreReadFromTheirMapping) {
  CopyText("學生");
  Command(CmdGetGlossets);
  for (HFILE file : {DictSlot[0].TextFile, DictSlot[0].IndexFile}) {
    ASSERT_NE(file, HFILE_ERROR);
    const unsigned char* mapped = MappedRange(file, 4096, 64);
    ASSERT_NE(mapped, nullptr);
    unsigned char read[64];
    ASSERT_EQ(_llseek(file, 4096, FILE_BEGIN), 4096);
    ASSERT_EQ(_lread(file, read, sizeof read), sizeof read);
    EXPECT_EQ(memcmp(mapped, read, sizeof read), 0);
    LONG size = _llseek(file, 0, FILE_END);
    EXPECT_NE(MappedRange(file, size - 1, 1), nullptr);
    EXPECT_EQ(MappedRange(file, size - 1, 2), nullptr);  // past the end: read instead
  }
}

// glossets-cli.exe runs on the headless layer: its "Exit" empties its own clipboard, never the reader's.
TEST_F(WindowsShell, CliLeavesTheClipboardAlone) {
  CopyText("學生");
  ASSERT_EQ(_wsystem(L"glossets-cli.exe --data . < NUL > NUL 2>&1"), 0);
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  std::wstring text = data ? static_cast<const wchar_t*>(GlobalLock(data)) : L"";
  if (data) GlobalUnlock(data);
  CloseClipboard();
  EXPECT_EQ(Narrow(text), "學生");
}

// Get Glossets and Get All Glossets in the reader view: the words as they were copied, readings in the style
// chosen, signs alone on their lines, whatever the system's code page.
TEST_F(WindowsReaderView, ShowsTheWordsAsCopied) {
  struct Case {
    const char* Copied;
    std::vector<int> Commands;
    std::vector<const char*> Lines;  // lines of the pane, in order, among others
  };
  const Case cases[] = {
      {"中華民國的學生用電腦", {CmdGetGlossets},
       {"中華民國  [Zhōng huá Mín guó] Republic of China", "學生  [xué sheng] student; schoolchild",
        "電腦  [diàn nǎo] computer; CL:臺|台[tái]"}},
      {"臺北的天氣很好。", {CmdGetAllGlossets},
       {"臺北  [Tái běi] Taipei, capital of Taiwan  台北 [Tái běi] Taipei, capital of Taiwan", "天氣  [tiān qì] weather",
        "。"}},
      {"臺北的天氣很好。", {CmdZhuyin, CmdGetAllGlossets}, {"天氣  [ㄊㄧㄢ ㄑㄧˋ] weather"}},
      {"学生", {CmdGetGlossets, CmdToneNumbers}, {"学生  學生 [xue2 sheng5] student; schoolchild"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Copied);
    Command(CmdToneMarks);
    CopyText(c.Copied);
    for (int command : c.Commands) Command(command);
    ASSERT_NE(ResultsPane, nullptr);
    std::string shown = "\n" + Shown(ResultsPane) + "\n";
    size_t at = 0;
    for (const char* line : c.Lines) {
      at = shown.find("\n" + std::string(line) + "\n", at);
      EXPECT_NE(at, std::string::npos) << line << " in\n" << shown;
    }
    EXPECT_EQ(shown.find("NOMATCH"), std::string::npos) << shown;
    EXPECT_EQ(shown.find('?'), std::string::npos) << shown;
  }
}

// The text that the reader selects in the reader view, counted in the control's UTF-16 units, is looked up
// whole and listed in the SinglePane; with nothing selected the pane says so.
TEST_F(WindowsReaderView, SingleDefinitionOfASelection) {
  struct Case {
    const char* Selected;  // the start of a line of the results; empty: nothing selected
    const char* First;     // the SinglePane's first line
  };
  const Case cases[] = {
      {"學生", "學生 [xué sheng] student; schoolchild"},
      {"電腦", "電腦 [diàn nǎo] computer; CL:臺|台[tái]"},
      {"", NothingSelectedText},
  };
  CopyText("中華民國的學生用電腦");
  Command(CmdGetGlossets);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Selected);
    std::wstring text = L"\r\n" + WindowText(ResultsPane);
    std::wstring wanted = Wide(c.Selected);
    size_t at = wanted.empty() ? 0 : text.find(L"\r\n" + wanted + L"  ");
    ASSERT_NE(at, std::wstring::npos);
    SendMessageW(ResultsPane, EM_SETSEL, at, at + wanted.size());
    Command(CmdSingleDefinition);
    ASSERT_NE(SinglePane, nullptr);
    std::string shown = Shown(SinglePane);
    EXPECT_EQ(shown.substr(0, shown.find('\n')), c.First) << shown;
  }
  // A new gloss takes away the SinglePane of the earlier text: the page is left, and the ResultsPane under it.
  Command(CmdGetGlossets);
  EXPECT_EQ(SinglePane, nullptr);
  EXPECT_EQ(Panes().size(), 2u);
  EXPECT_NE(ReaderPagePane(), nullptr);
}

// The keys go to the results after each gloss; Single Definition takes the selection of the pane with the focus,
// a word typed into the lower pane while the results still hold a selection.
TEST_F(WindowsReaderView, TheFocusGoesToTheResultsAndSingleDefinitionTakesItsPane) {
  CopyText("中華民國的學生用電腦");
  for (int command : {CmdGetGlossets, CmdGetAllGlossets}) {
    SetFocus(MainWindow);
    Command(command);
    EXPECT_EQ(GetFocus(), ReaderPagePane()) << command;  // the page, over the ResultsPane
  }
  std::wstring text = L"\r\n" + WindowText(ResultsPane);
  size_t at = text.find(L"\r\n" + Wide("學生") + L"  ");
  ASSERT_NE(at, std::wstring::npos);
  SendMessageW(ResultsPane, EM_SETSEL, at, at + 2);
  Command(CmdSingleDefinition);
  ASSERT_NE(SinglePane, nullptr);
  SetFocus(SinglePane);
  SendMessageW(SinglePane, EM_SETSEL, 0, 0);
  SendMessageW(SinglePane, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>((Wide("電腦") + L" ").c_str()));
  SendMessageW(SinglePane, EM_SETSEL, 0, 2);
  Command(CmdSingleDefinition);
  std::string shown = Shown(SinglePane);
  EXPECT_EQ(shown.substr(0, shown.find('\n')), "電腦 [diàn nǎo] computer; CL:臺|台[tái]") << shown;
  EXPECT_EQ(GetFocus(), SinglePane);
}

// The View menu: "Reader View" checked, the three styles radio items of which one is checked, the zoom items
// with their keys beside them; the zoom items run the backend's zoom when the menu posts them.
TEST_F(WindowsReaderView, ViewMenuChecksItsItemsAndZooms) {
  HMENU bar = GetMenu(MainWindow);
  wchar_t title[64];
  GetMenuStringW(bar, 1, title, 64, MF_BYPOSITION);
  EXPECT_EQ(Narrow(title), "&View");
  HMENU view = GetSubMenu(bar, 1);
  const std::vector<std::string> shown = {"Reader View",  "Page",         "Word List",   "",
                                          "Tone Marks",   "Tone Numbers", "Zhuyin",      "No Readings",
                                          "Jyutping",     "",             "Tone Colours", "Colour Characters", "Copy Readings",
                                          "",             "Larger Text\tCtrl+=", "Smaller Text\tCtrl+-",
                                          "Normal Size\tCtrl+0"};
  ASSERT_EQ(GetMenuItemCount(view), static_cast<int>(shown.size()));
  for (int i = 0; i < static_cast<int>(shown.size()); i++) {
    wchar_t text[64] = L"";
    GetMenuStringW(view, i, text, 64, MF_BYPOSITION);
    EXPECT_EQ(Narrow(text), shown[i]);
  }
  Command(CmdToneNumbers);
  struct Case {
    UINT Item;
    bool Radio, Checked;
  };
  const Case cases[] = {{CmdReaderView, false, true}, {CmdPage, true, true},       {CmdWordList, true, false},
                        {CmdToneMarks, true, false},  {CmdToneNumbers, true, true}, {CmdZhuyin, true, false},
                        {CmdNoReadings, true, false}, {CmdJyutping, false, false}, {CmdToneColours, false, true},
                        {CmdLargerText, false, false}};
  for (const Case& c : cases) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    ASSERT_TRUE(GetMenuItemInfoW(view, c.Item, FALSE, &info));
    EXPECT_EQ((info.fType & MFT_RADIOCHECK) != 0, c.Radio) << c.Item;
    EXPECT_EQ((info.fState & MFS_CHECKED) != 0, c.Checked) << c.Item;
  }
  CopyText("學生");
  Command(CmdGetGlossets);
  // The menu posts its commands; the program's own loop takes them.
  auto pick = [](int command) {
    PostMessageW(MainWindow, WM_COMMAND, command, 0);
    RunPostedMessages();
  };
  // Both panes hold the reader's Unicode text; each step reaches their font at once, not at the next gloss.
  Command(CmdSingleDefinition);
  ASSERT_NE(SinglePane, nullptr);
  std::map<int, LONG> heights = {{0, PaneFontHeight()}};
  ASSERT_GT(heights[0], 0);
  EXPECT_EQ(PaneFontHeight(SinglePane), heights[0]);
  const std::pair<int, int> steps[] = {{CmdLargerText, 1}, {CmdLargerText, 2}, {CmdSmallerText, 1}, {CmdNormalSize, 0}};
  for (auto [command, step] : steps) {
    pick(command);
    EXPECT_EQ(native::ZoomStep(MainWindow), step) << command;
    LONG height = PaneFontHeight();
    if (heights.count(step)) EXPECT_EQ(height, heights[step]) << command;
    else EXPECT_GT(height, heights[step - 1]) << command;
    heights[step] = height;
    EXPECT_EQ(PaneFontHeight(SinglePane), height) << command;
  }
  EXPECT_EQ(Shown(ResultsPane).rfind("學生  [xue2 sheng5]", 0), 0u);  // the commands reached no pane
}

// View > "Jyutping" on Windows' own menu: a check item, off at start; on, the page's words have their Cantonese
// reading in a second row in Jyutping's tone colours, alone with "No Readings".
TEST_F(WindowsReaderView, JyutpingAddsTheCantoneseRowInItsToneColours) {
  HMENU view = GetSubMenu(GetMenu(MainWindow), 1);
  auto checked = [view] {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    return GetMenuItemInfoW(view, CmdJyutping, FALSE, &info) && (info.fState & MFS_CHECKED) != 0;
  };
  EXPECT_FALSE(checked());
  CopyText("學生");
  Command(CmdGetGlossets);
  auto student = [] {
    const page::Document* document = page::DocumentOf(ReaderPagePane());
    if (document)
      for (const page::Paragraph& paragraph : document->Paragraphs)
        for (const page::Run& run : paragraph.Runs)
          if (run.Text == u"學生") return run;
    return page::Run{};
  };
  EXPECT_TRUE(student().Second.Text.empty());
  Command(CmdJyutping);
  EXPECT_TRUE(checked());
  const COLORREF* tones = page::IsDark(GetSysColor(COLOR_WINDOW)) ? page::DarkJyutpingTones : page::LightJyutpingTones;
  page::Run run = student();
  EXPECT_EQ(run.Reading.Text, u"xuésheng");
  EXPECT_EQ(run.Second.Text, u"hok6 saang1");
  ASSERT_EQ(run.Second.Colours.size(), 3u);
  EXPECT_EQ(run.Second.Colours[0].Colour, tones[5]);
  EXPECT_EQ(run.Second.Colours[2].Colour, tones[0]);
  Command(CmdNoReadings);
  EXPECT_EQ(student().Reading.Text, u"hok6 saang1");
  EXPECT_TRUE(student().Second.Text.empty());
  Command(CmdToneMarks);
  Command(CmdJyutping);
  EXPECT_FALSE(checked());
  EXPECT_TRUE(student().Second.Text.empty());
}

// In the reader view the panes follow the window's size, scaled from their places at 660 x 440; off, they
// stay where they are.
TEST_F(WindowsReaderView, PanesFollowTheWindowsSize) {
  CopyText("學生");
  Command(CmdGetGlossets);
  auto resize = [](int width, int height) {
    RECT frame = {0, 0, width, height};
    AdjustWindowRectEx(&frame, GetWindowLongW(MainWindow, GWL_STYLE), TRUE, GetWindowLongW(MainWindow, GWL_EXSTYLE));
    SetWindowPos(MainWindow, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    Pump(20);
  };
  auto paneRect = [] {
    RECT rect;
    GetWindowRect(ResultsPane, &rect);
    MapWindowPoints(nullptr, MainWindow, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  };
  RECT design = paneRect();
  // Half as large again: within the screen of Wine's null driver (1024 x 768).
  const int width = DefaultClientWidth * 3 / 2, height = DefaultClientHeight * 3 / 2;
  resize(width, height);
  RECT client;
  GetClientRect(MainWindow, &client);
  ASSERT_EQ(client.right, width);
  ASSERT_EQ(client.bottom, height);  // the menu bar stays one line at this width
  RECT scaled = paneRect();
  EXPECT_EQ(scaled.left, design.left * width / DefaultClientWidth);
  EXPECT_EQ(scaled.right, design.right * width / DefaultClientWidth);
  EXPECT_EQ(scaled.top, design.top * height / DefaultClientHeight);
  EXPECT_EQ(scaled.bottom, design.bottom * height / DefaultClientHeight);
  Command(CmdReaderView);  // off: back at its place
  RECT off = paneRect();
  EXPECT_EQ(off.right - off.left, design.right - design.left);
  resize(DefaultClientWidth, DefaultClientHeight);
  Command(CmdReaderView);
}

std::wstring CurrentFolder() {
  std::wstring folder(MAX_PATH, L'\0');
  folder.resize(GetCurrentDirectoryW(MAX_PATH, folder.data()));
  return folder;
}

// The data folder is looked for in the working folder, then GLOSSETS_DATA, then the program's own folder
// (these tests run beside the data files, in the Windows build's folder); a folder holds the data only with
// all five files.
TEST(WindowsDataFolder, IsFoundAsOnLinux) {
  std::wstring start = CurrentFolder();
  wchar_t temporary[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temporary), 0u);
  std::wstring empty = std::wstring(temporary) + L"glossets-no-data";
  std::wstring other = std::wstring(temporary) + L"glossets-other-data";
  std::wstring partial = std::wstring(temporary) + L"glossets-partial-data";
  for (const std::wstring& folder : {empty, other, partial}) CreateDirectoryW(folder.c_str(), nullptr);
  std::vector<std::wstring> made;
  for (const char* name : desktop_start::DataFileNames) {
    made.push_back(other + L"\\" + Wide(name));
    if (std::string(name) != "kanarom.cnv") made.push_back(partial + L"\\" + Wide(name));
  }
  for (const std::wstring& file : made)
    CloseHandle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  struct Case {
    const std::wstring& WorkIn;
    const wchar_t* Variable;  // GLOSSETS_DATA, null for unset
    const std::wstring& Found;
  };
  const Case cases[] = {
      {start, nullptr, start},          // the working folder holds the files
      {other, start.c_str(), other},    // the working folder comes first
      {empty, other.c_str(), other},    // then GLOSSETS_DATA
      {empty, empty.c_str(), start},    // a GLOSSETS_DATA without the files is passed over
      {empty, partial.c_str(), start},  // and one without every file
      {empty, nullptr, start},          // then the program's own folder
  };
  for (const Case& c : cases) {
    SetCurrentDirectoryW(c.WorkIn.c_str());
    SetEnvironmentVariableW(L"GLOSSETS_DATA", c.Variable);
    std::string note;
    EXPECT_EQ(windows_start::EnterDataFolder(&note), Narrow(c.Found));
    EXPECT_EQ(CurrentFolder(), c.Found);
    EXPECT_EQ(note, "");
  }
  SetEnvironmentVariableW(L"GLOSSETS_DATA", nullptr);
  SetCurrentDirectoryW(start.c_str());
  for (const std::wstring& file : made) DeleteFileW(file.c_str());
  for (const std::wstring& folder : {empty, other, partial}) RemoveDirectoryW(folder.c_str());
}

// The kept words on the system's own files: folders made, a file replaced whole once a reader lets go of it,
// and two copies' changes merged under the lock. (Wine writes a name in Chinese only under a UTF-8 locale, which
// the code-page runs do not have: the folder's name is ASCII.)
TEST(WindowsUserFiles, KeptWordsAreReplacedWholeOnceAReaderLetsGo) {
  wchar_t temp[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  std::wstring folder = std::wstring(temp) + L"glossets-kept\\words";
  std::string path = Narrow(folder) + "\\known.txt";
  keep::KnownWords first, second;
  std::vector<std::string> problems;
  std::string problem;
  ASSERT_TRUE(first.Load(path, &problems));
  ASSERT_TRUE(second.Load(path, &problems));
  first.Mark("\xE5\xAD\xB8\xE7\x94\x9F");  // 學生
  ASSERT_TRUE(first.Save(&problems, &problem)) << problem;
  // A reader that holds the file open for a moment does not stop the next write from replacing it.
  HANDLE held = CreateFileW((folder + L"\\known.txt").c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::thread reader([held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    CloseHandle(held);
  });
  second.Mark("\xE7\x9A\x84");  // 的
  EXPECT_TRUE(second.Save(&problems, &problem)) << problem;
  reader.join();
  keep::KnownWords after;
  ASSERT_TRUE(after.Load(path, &problems));
  EXPECT_EQ(after.Words(), (std::vector<std::string>{"\xE5\xAD\xB8\xE7\x94\x9F", "\xE7\x9A\x84"}));
  EXPECT_TRUE(problems.empty());
  for (const wchar_t* name : {L"\\known.txt", L"\\known.txt.lock"}) DeleteFileW((folder + name).c_str());
  RemoveDirectoryW(folder.c_str());
  RemoveDirectoryW((std::wstring(temp) + L"glossets-kept").c_str());
}

}  // namespace
