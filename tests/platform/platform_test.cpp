// SPDX-License-Identifier: MIT
// Layer behaviours the program relies on, over the headless backend.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codepages/codepage.h"
#include "platform/blocks.h"
#include "platform/headless/headless.h"
#include "platform/panetext.h"
#include "platform/win32.h"

namespace {

// Exercises a Windows-style platform layer with no screen: blocks, files, windows, menus, dialogs,
// clipboard and edit panes. A typical test makes a window, acts on it through Windows calls or
// headless input such as typing and scripted keys, then compares return values with what the
// headless side reports. That headless state belongs to the process, so the fixture resets it
// before and after its tests. Window procedures record into globals, which a test must clear
// before it counts on them. The PaneText tests need no window and check directly how shown places
// map to stored bytes or UTF-16 units.
class Layer : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  void TearDown() override { headless::Reset(); }
};

TEST_F(Layer, BlockLocksUnlocksAndFrees) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 100);
  ASSERT_NE(block, nullptr);
  char* address = static_cast<char*>(GlobalLock(block));
  ASSERT_NE(address, nullptr);
  memset(address, 'x', 100);
  EXPECT_EQ(GlobalLock(block), address);  // the address stays the same while the block lives
  EXPECT_TRUE(GlobalUnlock(block));       // still locked once
  // Two locks need two unlocks. The first takes the count from 2 to 1 and answers TRUE, the second
  // takes it to 0 and answers FALSE, so FALSE here means fully unlocked, not failed.
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalLock(block), nullptr);  // a freed handle is refused, not followed
  EXPECT_EQ(headless::LiveBlocks(), 0u);
}

TEST_F(Layer, FaultSwitchFailsTheChosenAllocationOnly) {
  // The number counts allocations from this call on: 2 lets the next one through and fails the one
  // after it. The fault is spent once it has struck, so the third allocation succeeds.
  headless::FailAllocation(2);
  HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 8);
  HGLOBAL second = GlobalAlloc(GMEM_MOVEABLE, 8);
  HGLOBAL third = GlobalAlloc(GMEM_MOVEABLE, 8);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  HGLOBAL handle = nullptr;
  // Set again, the switch counts afresh, so 1 strikes the very next allocation even though three
  // were made before.
  headless::FailAllocation(1);
  EXPECT_EQ(ObtainBlock(GMEM_MOVEABLE, 8, &handle), nullptr);
  EXPECT_EQ(handle, nullptr);
  // ReleaseBlock takes the handle's address because it also sets the handle to null, as the check
  // on first shows.
  ReleaseBlock(&first);
  ReleaseBlock(&third);
  ReleaseBlock(&handle);  // a null handle is passed over
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(headless::LiveBlocks(), 0u);
}

TEST_F(Layer, FilesOpenByNameAndReadShortAtTheEnd) {
  auto dir = std::filesystem::temp_directory_path() / ("glossets-layer-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // The working directory belongs to the whole process. It is kept here and put back before the
  // directory is removed, so that later tests do not run inside a deleted one.
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  // The stream is a temporary, closed at the end of this statement, so the ten bytes are in the
  // file before it is opened below.
  std::ofstream("ten.bin") << "0123456789";
  EXPECT_EQ(_lopen("missing.bin", OF_READ), HFILE_ERROR);
  EXPECT_EQ(_lopen(".", OF_READ), HFILE_ERROR);  // a directory is not a file to read
  HFILE file = _lopen("ten.bin", OF_READ);
  ASSERT_NE(file, HFILE_ERROR);
  char buffer[16] = {};
  EXPECT_EQ(_llseek(file, 6, FILE_BEGIN), 6);
  // Asked for 16 bytes at position 6 of 10, the read gives the 4 that are left. The zero-filled
  // buffer supplies the terminator that the string comparison needs.
  EXPECT_EQ(_lread(file, buffer, sizeof buffer), 4u);
  EXPECT_STREQ(buffer, "6789");
  EXPECT_EQ(_lread(file, buffer, sizeof buffer), 0u);
  EXPECT_EQ(_lclose(file), 0);
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}

// A file that changes while open reads what it holds now, and a shrunk one never brings the process down
// (a read from its mapping past the new end would raise SIGBUS).
TEST_F(Layer, FilesThatShrinkOrGrowWhileOpenReadWhatTheyHoldNow) {
  auto dir = std::filesystem::temp_directory_path() / ("glossets-layer-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / "pages.bin";
  std::string pages(5 * 12288, 'x');
  // The 26-letter pattern does not divide 12288 evenly (16 are left over), so blocks start on
  // different letters: the one at 2 * 12288 with 'g', the next with 'w'. A read from the wrong
  // block would therefore be noticed.
  for (size_t i = 0; i < pages.size(); i++) pages[i] = static_cast<char>('a' + i % 26);
  std::ofstream(path, std::ios::binary) << pages;
  HFILE file = _lopen(path.c_str(), OF_READ);
  ASSERT_NE(file, HFILE_ERROR);
  std::vector<char> buffer(12288);
  EXPECT_EQ(_llseek(file, 2 * 12288, FILE_BEGIN), 2 * 12288);
  ASSERT_EQ(_lread(file, buffer.data(), 12288), 12288u);
  EXPECT_EQ(std::string(buffer.data(), 12288), pages.substr(2 * 12288, 12288));
  ASSERT_EQ(_lread(file, buffer.data(), 12288), 12288u);
  EXPECT_EQ(std::string(buffer.data(), 12288), pages.substr(3 * 12288, 12288)) << "a read goes on where the last ended";
  EXPECT_EQ(_llseek(file, 0, FILE_END), 5 * 12288);
  EXPECT_EQ(_llseek(file, -1, FILE_BEGIN), HFILE_ERROR);
  EXPECT_EQ(_llseek(file, 0, 1), HFILE_ERROR) << "an origin other than the start or the end is refused";

  // The file shrinks from 61440 bytes to 100 under the open handle. Seeking past the new end still
  // succeeds and returns the position asked for; it is the read there that gives 0 bytes.
  std::filesystem::resize_file(path, 100);
  EXPECT_EQ(_llseek(file, 3 * 12288, FILE_BEGIN), 3 * 12288);
  EXPECT_EQ(_lread(file, buffer.data(), 12288), 0u);
  EXPECT_EQ(_llseek(file, 0, FILE_BEGIN), 0);
  ASSERT_EQ(_lread(file, buffer.data(), 12288), 100u);
  EXPECT_EQ(std::string(buffer.data(), 100), pages.substr(0, 100));

  std::ofstream(path, std::ios::binary | std::ios::app) << "0123456789";
  EXPECT_EQ(_llseek(file, 95, FILE_BEGIN), 95);
  // The file now holds 110 bytes, so 15 remain from position 95: the last 5 of the old text and
  // the 10 just appended.
  ASSERT_EQ(_lread(file, buffer.data(), 12288), 15u);
  EXPECT_EQ(std::string(buffer.data(), 15), pages.substr(95, 5) + "0123456789");
  EXPECT_EQ(_lclose(file), 0);

  // A file that has grown since it was opened (and mapped) reads on past its first size.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "0123456789";
  file = _lopen(path.c_str(), OF_READ);
  ASSERT_NE(file, HFILE_ERROR);
  // The handle was opened at 10 bytes and the file now has 15. Reading from 8 must cross the old
  // end: "89" from before it and "abcde" from after it make 7 bytes.
  std::ofstream(path, std::ios::binary | std::ios::app) << "abcde";
  EXPECT_EQ(_llseek(file, 8, FILE_BEGIN), 8);
  ASSERT_EQ(_lread(file, buffer.data(), 16), 7u);
  EXPECT_EQ(std::string(buffer.data(), 7), "89abcde");
  EXPECT_EQ(_lclose(file), 0);
  std::filesystem::remove_all(dir);
}

// The handler that guards reads from mappings leaves every other bus error to end the process as before.
TEST(LayerDeathTest, OtherBusErrorsStillEndTheProcess) {
  HFILE file = _lopen("/bin/sh", OF_READ);  // any mapped file installs the handler
  ASSERT_NE(file, HFILE_ERROR);
  // The signal is raised in a child process, so the test itself lives on and can close the file.
  // The child must be ended by SIGBUS itself; a handler that swallowed the signal or exited with a
  // code would fail the check.
  EXPECT_EXIT(raise(SIGBUS), testing::KilledBySignal(SIGBUS), "");
  _lclose(file);
}

// Files that cannot be mapped (empty, or sized 0 like those under /proc) are read through their descriptor.
TEST_F(Layer, FilesThatCannotBeMappedAreRead) {
  HFILE file = _lopen("/proc/self/status", OF_READ);
  ASSERT_NE(file, HFILE_ERROR);
  char buffer[6] = {};
  // Five bytes are read into a buffer of six, which leaves the last zero as the terminator.
  EXPECT_EQ(_lread(file, buffer, 5), 5u);
  EXPECT_STREQ(buffer, "Name:");
  EXPECT_EQ(_lclose(file), 0);
}

// Global because a window procedure is a plain function with no way to reach a test's locals.
// Other tests that use MakeWindow add to it as well, so a test that compares it must clear it
// first.
std::vector<std::string> Seen;

// Records commands and the window's end, then passes every message on to DefWindowProcA. That is
// needed for closing: the default answer to WM_CLOSE destroys the window, which brings WM_DESTROY
// here and so posts the quit message.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) Seen.push_back("command " + std::to_string(LOWORD(wParam)));
  if (message == WM_DESTROY) {
    Seen.push_back("destroy");
    PostQuitMessage(0);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Registers the class as "probe" but creates the window as "Probe", so it also relies on class
// names matching without regard to case. The class names a menu "probe", which matters to a caller
// that passes an instance with menu resources.
HWND MakeWindow(HINSTANCE instance = nullptr) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = RecordingProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "probe";
  windowClass.lpszMenuName = "probe";
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, "Probe", "title", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, nullptr,
                         nullptr, instance, nullptr);
}

TEST_F(Layer, MessagesArriveInOrderAndQuitEndsTheLoopWithItsCode) {
  Seen.clear();
  HWND window = MakeWindow();
  ASSERT_NE(window, nullptr);
  PostMessageA(window, WM_COMMAND, 106, 0);
  PostMessageA(window, WM_COMMAND, 105, 0);
  PostMessageA(window, WM_CLOSE, 0, 0);
  PostMessageA(window, WM_COMMAND, 108, 0);  // reaches no one: the window is gone by then
  MSG message;
  // Starts at a value the quit message does not carry, so the 0 checked below can only have come
  // from the loop's end.
  int code = -1;
  while (true) {
    // GetMessageA returns zero for the quit message, whose wParam holds the code given to
    // PostQuitMessage.
    if (!GetMessageA(&message, nullptr, 0, 0)) {
      code = static_cast<int>(message.wParam);
      break;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(headless::EndedIdle());
  EXPECT_EQ(Seen, (std::vector<std::string>{"command 106", "command 105", "destroy"}));
}

TEST_F(Layer, DestroyWindowTakesTheChildrenWithIt) {
  HWND window = MakeWindow();
  HWND pane = CreateWindowExA(0, "EDIT", "abc", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 0, 630, 300, window,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(headless::Children(window), std::vector<HWND>{pane});
  // Called directly, not through the message loop: the pane must already be gone when this
  // returns, and destroying it again is refused.
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_FALSE(headless::IsWindowAlive(pane));
  EXPECT_FALSE(headless::IsWindowAlive(window));
  EXPECT_FALSE(DestroyWindow(pane));
  EXPECT_EQ(headless::RunUntilIdle(), 0);  // WM_DESTROY posted the quit message
}

TEST_F(Layer, ResourcesFindMenusWithoutRegardToCaseAndCutStrings) {
  // The popup entry opens a submenu that runs up to the entry marked MF_END. Go, the separator and
  // Stop thus lie inside File, which the menu lines below show as "File>Go=7", "File>-" and
  // "File>Stop=8".
  static const MENUITEMRES items[] = {{MF_POPUP, 0, "File"}, {MF_STRING, 7, "Go"}, {MF_SEPARATOR, 0, ""},
                                      {MF_STRING | MF_END, 8, "Stop"}};
  static const MENURES menus[] = {{"PROBE", 4, items}};
  static const STRINGRES strings[] = {{1, "probe-string"}};
  static const RESOURCETABLE table{1033, 1, strings, 1, menus, 0, nullptr};
  HINSTANCE instance = RegisterModule(&table);
  char name[6];
  // The buffer of 6 holds 5 characters and a terminator, so "probe-string" is cut to "probe" and
  // the result counts the 5 without the terminator.
  EXPECT_EQ(LoadStringA(instance, 1, name, sizeof name), 5);
  EXPECT_STREQ(name, "probe");
  EXPECT_EQ(LoadIconA(instance, "probe"), nullptr);
  EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
  // The class asks for menu "probe" while the table names it "PROBE"; the lines below appear only
  // if the two match.
  HWND window = MakeWindow(instance);
  EXPECT_EQ(headless::MenuLines(window), (std::vector<std::string>{"File>Go=7", "File>-", "File>Stop=8"}));
}

TEST_F(Layer, ClipboardHandsOutItsTextAsABlockUntilEmptied) {
  HWND window = MakeWindow();
  // The length is given because a string built from the literal alone would stop at the NUL inside
  // it, and the cut would go untested.
  headless::SetClipboard(std::string("ab\0cd", 5));
  OpenClipboard(window);
  HANDLE data = GetClipboardData(CF_TEXT);
  ASSERT_NE(data, nullptr);
  EXPECT_STREQ(static_cast<char*>(GlobalLock(data)), "ab");  // CF_TEXT ends at its first NUL
  EXPECT_EQ(GlobalSize(data), 3u);                           // and holds nothing after it
  GlobalUnlock(data);
  EmptyClipboard();
  // The clipboard is still open here, so the null comes from its being empty; the last check of
  // this test covers the closed one.
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  CloseClipboard();
  EXPECT_FALSE(headless::Clipboard().has_value());
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // not open
}

TEST_F(Layer, MessageBoxesAreLoggedAndAnsweredOk) {
  HWND window = MakeWindow();
  EXPECT_EQ(MessageBoxA(window, "Stat() error", " ", MB_OK), IDOK);
  ASSERT_EQ(headless::MessageBoxLog().size(), 1u);
  EXPECT_EQ(headless::MessageBoxLog()[0].Owner, window);
  EXPECT_EQ(headless::MessageBoxLog()[0].Text, "Stat() error");
  EXPECT_EQ(headless::MessageBoxLog()[0].Caption, " ");
}

// Ends the dialog for IDOK alone. Another command, such as the cancel that Escape sends, is
// reported as handled but leaves the dialog open, which lets the test below see a script run out.
INT_PTR CALLBACK OkOnlyProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) EndDialog(dialog, IDOK);
  return message == WM_COMMAND || message == WM_INITDIALOG;
}

TEST_F(Layer, DialogsAreAnsweredByScript) {
  static const DLGITEMRES items[] = {{"BUTTON", "Ok", IDOK, WS_CHILD | BS_DEFPUSHBUTTON, 61, 51, 32, 14}};
  static const DLGRES dialogs[] = {{2, WS_POPUP, 22, 17, 154, 75, 1, items}};
  static const RESOURCETABLE table{1033, 0, nullptr, 0, nullptr, 1, dialogs};
  HINSTANCE instance = RegisterModule(&table);
  // Escape does not end this dialog, so the script goes on to Enter, which presses the default
  // button and sends IDOK.
  headless::ScriptDialog({headless::DialogInput::Escape, headless::DialogInput::Enter});
  EXPECT_EQ(DialogBoxParamA(instance, MAKEINTRESOURCEA(2), nullptr, OkOnlyProc, 0), IDOK);
  headless::ScriptDialog({headless::DialogInput::Escape});
  // The script holds only Escape, so its input runs out with the dialog still open. The call then
  // returns -1 instead of waiting, and the log marks this dialog as not ended.
  EXPECT_EQ(DialogBoxParamA(instance, MAKEINTRESOURCEA(2), nullptr, OkOnlyProc, 0), -1);
  ASSERT_EQ(headless::DialogLog().size(), 2u);
  EXPECT_TRUE(headless::DialogLog()[0].Ended);
  EXPECT_FALSE(headless::DialogLog()[1].Ended);
}

// 中 is 0xD6 0xD0 in GB 2312.
struct ShownCase {
  const char* name;
  std::string bytes;
  std::u16string shown;
  // Has one entry more than there are shown places; the last is the text's length in bytes. For
  // "a中b" the places start at bytes 0, 1 and 3, and the end is 4.
  std::vector<size_t> byteAt;  // for every place 0 .. shown.size()
};

TEST(PaneTextMapping, ShownPlacesMapToBytes) {
  // Bytes that show nothing are counted to the place before them: in "a\rb" the b is place 1 but
  // byte 2. CR CR LF is a single place of three bytes, so the character after it moves from byte 1
  // to 4. The byte strings are split after a hex escape where the next letter would otherwise be
  // read as part of it.
  const ShownCase cases[] = {
      {"two-byte characters", "a\xD6\xD0" "b", u"a中b", {0, 1, 3, 4}},
      {"CR LF is one break", "a\r\nb", u"a\nb", {0, 1, 3, 4}},
      {"CR CR LF is one break", "a\r\r\nb", u"a\nb", {0, 1, 4, 5}},
      {"a lone CR shows nothing", "a\rb", u"ab", {0, 2, 3}},
      {"undecodable bytes keep their count", "\xA1" "a\xFF\xFF", u"\uFFFDa\uFFFD\uFFFD", {0, 1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    PaneText text(c.bytes);
    EXPECT_EQ(text.Shown(), c.shown) << c.name;
    for (size_t place = 0; place < c.byteAt.size(); place++) EXPECT_EQ(text.ByteAt(place), c.byteAt[place]) << c.name;
  }
}

TEST(PaneTextMapping, TypingChangesTheBytesItMapsTo) {
  PaneText text("\xD6\xD0\r\r\nx");
  // The arguments are a place, a number of places to remove and the new text. The typed break is
  // stored as CR LF, while the CR CR LF already there keeps its three bytes. The new character
  // then starts at byte 4, after two bytes of 中 and two of the break.
  text.Replace(1, 0, u"\n\u6587?");  // a new break, a character GB 2312 has, an ASCII byte
  EXPECT_EQ(text.Bytes(), "\xD6\xD0\r\n\xCE\xC4?\r\r\nx");
  EXPECT_EQ(text.ByteAt(2), 4u);
  // The character is two UTF-16 units but leaves a single "?" behind, directly before the break,
  // so the next replacement again removes just one place.
  text.Replace(0, 1, u"\U0001F600");  // a character GB 2312 lacks
  EXPECT_EQ(text.Bytes().substr(0, 3), "?\r\n");
  text.Replace(0, 1, u"\u2029");  // the paragraph separator that a widget gives for a line end
  EXPECT_EQ(text.Bytes().substr(0, 4), "\r\n\r\n");
}

TEST_F(Layer, EditPaneSelectionIsInBytesAfterTyping) {
  HWND window = MakeWindow();
  HWND pane = CreateWindowExA(0, "EDIT", "\xD6\xD0\r\nab", WS_CHILD | ES_MULTILINE, 0, 0, 10, 10, window, nullptr,
                              nullptr, nullptr);
  // In bytes, 中 takes 0 and 1 and the break 2 and 3, so 4 to 6 selects "ab". Counted in shown
  // places the same selection would be 2 to 4.
  headless::SelectBytes(pane, 4, 6);
  LRESULT sel = SendMessageA(pane, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(sel), 4);
  EXPECT_EQ(HIWORD(sel), 6);
  headless::TypeInto(pane, 0, 0, "\xE4\xB8\xAD");  // 中 typed at the start
  EXPECT_EQ(headless::PaneBytes(pane), "\xD6\xD0\xD6\xD0\r\nab");
  sel = SendMessageA(pane, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(sel), 2);  // the caret after the typed character
  EXPECT_EQ(HIWORD(sel), 2);
  SendMessageA(pane, EM_SETSEL, 0, -1);
  // Start 0 with end -1 selects everything: two characters of two bytes, the break's two and "ab"
  // make 8.
  EXPECT_EQ(HIWORD(SendMessageA(pane, EM_GETSEL, 0, 0)), 8);
}

TEST_F(Layer, EditPaneSetSelOrdersItsEndsAndKeepsThemInTheText) {
  HWND window = MakeWindow();
  HWND pane = CreateWindowExA(0, "EDIT", "abcdef", WS_CHILD | ES_MULTILINE, 0, 0, 10, 10, window, nullptr, nullptr,
                              nullptr);
  const struct {
    const char* what;
    int start, end;
    DWORD selStart, selEnd;
  } cases[] = {
      {"in order", 2, 4, 2, 4},
      {"reversed", 4, 2, 2, 4},
      {"reversed, the start past the text", 9, 3, 3, 6},
      {"both past the text", 9, 8, 6, 6},
      {"an end of -1 selects to the end", 1, -1, 1, 6},
      {"a start of -1 leaves the caret at the end of the selection before", -1, 5, 3, 3},
  };
  for (const auto& c : cases) {
    // Puts a known selection in place before each case. The case with a start of -1 depends on it:
    // its caret lands on 3, the end of this selection, and its own end of 5 is ignored.
    SendMessageA(pane, EM_SETSEL, 1, 3);
    SendMessageA(pane, EM_SETSEL, static_cast<WPARAM>(c.start), static_cast<LPARAM>(c.end));
    DWORD start = 0, end = 0;
    // With pointers the ends come back as full 32-bit values, instead of packed into the two
    // 16-bit halves of the result.
    SendMessageA(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, c.selStart) << c.what;
    EXPECT_EQ(end, c.selEnd) << c.what;
  }
}

// A Unicode pane's places map to UTF-16 units, its line breaks CR LF as the Windows API holds them.
struct WideCase {
  const char* name;
  std::u16string given;
  std::u16string shown;
  // Can differ from what was given, since breaks are normalized: CR CR LF and a lone LF both
  // become CR LF, and a lone CR is dropped.
  std::u16string held;          // what GetWindowTextW gives back
  // Counted in the held text, not in the given one. "a\r\r\nb" is held as a, CR, LF, b, so b is at
  // unit 3, where the pane of bytes has it at 4.
  std::vector<size_t> unitAt;  // for every place 0 .. shown.size()
};

TEST(PaneTextMapping, UnicodePlacesMapToUnits) {
  const WideCase cases[] = {
      {"characters one unit each", u"a颱b", u"a颱b", u"a颱b", {0, 1, 2, 3}},
      {"CR LF is one break", u"颱\r\n風", u"颱\n風", u"颱\r\n風", {0, 1, 3, 4}},
      {"CR CR LF is one break, held as CR LF", u"a\r\r\nb", u"a\nb", u"a\r\nb", {0, 1, 3, 4}},
      {"a lone LF is one break, held as CR LF", u"a\nb", u"a\nb", u"a\r\nb", {0, 1, 3, 4}},
      {"a lone CR goes", u"\ra\rb", u"ab", u"ab", {0, 1, 2}},
      {"a pair of surrogates is two places", u"\U0002A6A5x", u"\U0002A6A5x", u"\U0002A6A5x", {0, 1, 2, 3}},
      {"breaks all the way", u"\r\n\r\n\r\nz", u"\n\n\nz", u"\r\n\r\n\r\nz", {0, 2, 4, 6, 7}},
  };
  for (const auto& c : cases) {
    // The view type picks the constructor for UTF-16 text; the one for byte strings makes a pane
    // that maps to bytes.
    PaneText text{std::u16string_view(c.given)};
    EXPECT_TRUE(text.Wide()) << c.name;
    EXPECT_EQ(text.Shown(), c.shown) << c.name;
    EXPECT_EQ(text.WindowText(), c.held) << c.name;
    EXPECT_EQ(text.Size(), c.held.size()) << c.name;
    for (size_t place = 0; place < c.unitAt.size(); place++) EXPECT_EQ(text.ByteAt(place), c.unitAt[place]) << c.name;
    // A place beyond the end gives the end of the held text.
    EXPECT_EQ(text.ByteAt(c.shown.size() + 5), c.held.size()) << c.name;
  }
  PaneText typed{std::u16string_view(u"颱\r\n風")};
  typed.Replace(2, 1, u"\n台");  // 風 gives way to a break and a character GB 2312 has as well
  EXPECT_EQ(typed.WindowText(), u"颱\r\n\r\n台");
  // Place 3 is 台: one unit of 颱 and two for each of the two breaks come before it.
  EXPECT_EQ(typed.ByteAt(3), 5u);
  typed.Replace(0, 0, u"\u2029");  // the paragraph separator that a widget gives for a line end
  EXPECT_EQ(typed.WindowText(), u"\r\n颱\r\n\r\n台");
}

TEST_F(Layer, UnicodeTextReplacesAPanesBytesAndIsSelectedInUnits) {
  HWND window = MakeWindow();
  HWND pane = CreateWindowExA(0, "EDIT", "\xD6\xD0", WS_CHILD | ES_MULTILINE, 0, 0, 10, 10, window, nullptr,
                              nullptr, nullptr);
  WCHAR read[16];
  EXPECT_EQ(GetWindowTextLengthW(pane), 1);  // bytes decoded: 中
  EXPECT_EQ(GetWindowTextW(pane, read, 16), 1);
  EXPECT_EQ(std::u16string(read), u"中");
  // Selects the whole text first, so that the empty selection after SetWindowTextW shows that new
  // text resets it.
  headless::SelectBytes(pane, 0, 2);
  ASSERT_TRUE(SetWindowTextW(pane, u"颱風\r\n台风"));
  EXPECT_EQ(SendMessageA(pane, EM_GETSEL, 0, 0), MAKELONG(0, 0));  // new text: nothing selected
  EXPECT_EQ(headless::PaneUtf8(pane), "颱風\r\n台风");
  EXPECT_EQ(headless::PaneBytes(pane), "");
  EXPECT_EQ(GetWindowTextLengthW(pane), 6);
  // Room for 4 units means 3 and a terminator. The cut falls between CR and LF, so half a break
  // can be handed out.
  EXPECT_EQ(GetWindowTextW(pane, read, 4), 3);  // cut to the buffer, terminated
  EXPECT_EQ(std::u16string(read), u"颱風\r");
  EXPECT_EQ(GetWindowTextW(pane, read, 0), 0);  // a buffer of no units is not written
  EXPECT_EQ(std::u16string(read), u"颱風\r");
  SendMessageA(pane, EM_SETSEL, 4, -1);
  DWORD start = 0, end = 0;
  SendMessageA(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 4u);
  EXPECT_EQ(end, 6u);
  headless::TypeInto(pane, 0, 1, "台");  // typed over 颱: the text changes, in units
  EXPECT_EQ(headless::PaneUtf8(pane), "台風\r\n台风");
  headless::CopySelection(pane);
  EXPECT_EQ(headless::Clipboard(), std::nullopt);  // the caret after typing selects nothing
  SendMessageA(pane, EM_SETSEL, 0, 2);
  headless::CopySelection(pane);
  // The selected units reach the clipboard as Big5, although the pane holds UTF-16.
  EXPECT_EQ(headless::Clipboard(), Utf8ToBig5("台風"));
  // A-text makes it a pane of bytes again.
  ASSERT_TRUE(SetWindowTextA(pane, "a\xD6\xD0"));
  EXPECT_EQ(headless::PaneBytes(pane), "a\xD6\xD0");
  SendMessageA(pane, EM_SETSEL, 0, -1);
  EXPECT_EQ(HIWORD(SendMessageA(pane, EM_GETSEL, 0, 0)), 3);
  EXPECT_FALSE(SetWindowTextW(nullptr, u"x"));
}

TEST_F(Layer, ClipboardGivesItsWholeTextAsCopiedInUnicode) {
  HWND window = MakeWindow();
  std::string copied = "台风 " + std::string(30000, 'x');  // longer than any buffer of the intake
  headless::SetClipboardText(copied);
  OpenClipboard(window);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::u16string(static_cast<WCHAR*>(GlobalLock(data))), Utf8ToUtf16(copied));
  // The text is 30007 bytes of UTF-8. 台风 takes 6 of them but only 2 units, hence the 4 taken off;
  // with the terminator that makes 30004 units, or 60008 bytes.
  EXPECT_EQ(GlobalSize(data), (copied.size() - 4 + 1) * sizeof(WCHAR));  // 台风 are one unit each
  GlobalUnlock(data);
  // CF_TEXT is the same text in Big5, a simplified character that Big5 lacks read as traditional (风 as 風).
  EXPECT_EQ(std::string(static_cast<char*>(GlobalLock(GetClipboardData(CF_TEXT)))).substr(0, 4), Utf8ToBig5("台風"));
  EmptyClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
  CloseClipboard();
  headless::SetClipboard(Utf8ToBig5("學生"));  // Big5 alone: the Unicode text is its decoding
  OpenClipboard(window);
  EXPECT_EQ(std::u16string(static_cast<WCHAR*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)))), u"學生");
  CloseClipboard();
}

std::vector<LPARAM> Sizes;

// Records only sizes sent with SIZE_RESTORED. lParam packs the client width in its low half and
// the height in its high half.
LRESULT CALLBACK SizeRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE && wParam == SIZE_RESTORED) Sizes.push_back(lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(Layer, ResizingTheWindowSendsItsClientSizeAndPanesMove) {
  Sizes.clear();
  std::vector<LPARAM>& sizes = Sizes;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = SizeRecorder;
  windowClass.lpszClassName = "sizes";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  HWND window = CreateWindowExA(0, "sizes", "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  headless::ResizeWindow(window, 1000, 700);
  // Exactly one message: neither creating the window nor the resize itself may send a further
  // restored size.
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(LOWORD(sizes[0]), 1000);
  EXPECT_EQ(HIWORD(sizes[0]), 700);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 1000);
  EXPECT_EQ(client.bottom, 700);
  HWND pane = CreateWindowExA(0, "EDIT", "", WS_CHILD, 1, 2, 3, 4, window, nullptr, nullptr, nullptr);
  EXPECT_TRUE(MoveWindow(pane, 15, 0, 954, 477, TRUE));
  auto info = headless::Info(pane);
  ASSERT_TRUE(info);
  EXPECT_EQ(std::vector<int>({info->X, info->Y, info->Width, info->Height}), std::vector<int>({15, 0, 954, 477}));
  EXPECT_FALSE(MoveWindow(nullptr, 0, 0, 1, 1, TRUE));
}

}  // namespace
