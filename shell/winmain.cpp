// SPDX-License-Identifier: MIT
// Main window: start-up, the message loop, command dispatch, the clearing sequence and the About box.
#include <cstdio>

#include "../annotate/annotate.h"
#include "../convert/convert.h"
#include "../engine/engine.h"
#include "../romaji/romaji.h"
#include "../platform/blocks.h"
#include "inside.h"

HINSTANCE ProgramInstance = nullptr;
char AppName[AppNameSize];
HWND MainWindow = nullptr;
BOOL FollowingClipboard = FALSE;

namespace {

// What the empty window shows, in grey in the middle of its client area.
constexpr char HintText[] = "Copy traditional Chinese text, then choose File > Get Glossets (Ctrl+G).";
constexpr COLORREF HintColor = RGB(0x70, 0x70, 0x70);
// How far below the hint its note stands: a line and a half of the system font.
constexpr int HintNoteDrop = 24;

// The romaji table's loader ends the process when its file cannot be opened, writing why to standard output,
// which a desktop user never sees: the same message is shown in a box first.
void ShowMissingRomajiTable(HWND window) {
  HFILE file = _lopen(RomajiFileName, OF_READ);
  if (file != HFILE_ERROR) {
    _lclose(file);
    return;
  }
  char text[64];
  snprintf(text, sizeof text, "Unable to open: %s", RomajiFileName);
  MessageBoxA(window, text, "edict", MB_OK);
}

void (*DataCheck)(HWND window, int command) = nullptr;

void RunCommand(HWND window, int command) {
  if (DataCheck && (command == CmdGetGlossets || command == CmdGetAllGlossets || command == CmdRomanize))
    DataCheck(window, command);
  switch (command) {
    case CmdGetGlossets:
      CaptureClipboard(window);
      OpenDictionaries(window);
      AnnotateText(window);
      ShowResultsPane(window);
      ShowReaderResults(window, FALSE);
      break;
    case CmdGetAllGlossets:
      CaptureClipboardOrSelection(window);
      OpenDictionaries(window);
      ShowAllResultsPane(window);
      ShowReaderResults(window, TRUE);
      break;
    case CmdFollowClipboard:
      FollowingClipboard = !FollowingClipboard;
      if (FollowingClipboard)
        AddClipboardFormatListener(window);
      else
        RemoveClipboardFormatListener(window);
      CheckMenuItem(GetMenu(window), CmdFollowClipboard, MF_BYCOMMAND | (FollowingClipboard ? MF_CHECKED : MF_UNCHECKED));
      break;
    case CmdSingleDefinition:
      if (!ReaderSingleDefinition(window)) OnSingleDefinition(window);
      break;
    case CmdRomanize:
      ShowMissingRomajiTable(window);
      LoadRomajiTable(window);
      if (!ReaderRomanize(window)) RomanizeResults(window, ResultsText);
      break;
    case CmdClearAll:
      ClearAll(window);
      break;
    case CmdAbout:
      DialogBoxParamA(ProgramInstance, MAKEINTRESOURCEA(2), window, AboutDlgProc, 0);
      break;
    case CmdExit:
      ClearAll(window);
      PostMessageA(window, WM_CLOSE, 0, 0);
      break;
    default:
      RunViewCommand(window, command);
      break;
  }
  // A pane that the romanization made at its fixed place is scaled too on a screen denser than the design's.
  if (ReaderViewShown() || GetDpiForWindow(window) != DesignDpi) PlacePanes(window);
}

// New text that another program put on the clipboard is glossed as though the reader had picked "Get Glossets";
// the program's own changes ("Clear All", text copied out of a pane) are not followed. The update is posted,
// so while a modal box runs it waits for the box to close.
void FollowClipboard(HWND window) {
  if (!FollowingClipboard) return;  // turned off while the update waited
  HWND owner = GetClipboardOwner();
  if (owner && (owner == window || IsChild(window, owner))) return;
  if (IsClipboardFormatAvailable(CF_TEXT)) PostMessageA(window, WM_COMMAND, CmdGetGlossets, 0);
}

}  // namespace

void InstallDataCheck(void (*check)(HWND window, int command)) { DataCheck = check; }

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int showState) {
  if (!previous) InitApplication(instance);
  // Without a main window no command can ever arrive: end at once, and say so by the exit code.
  if (!InitInstance(instance, showState)) return 1;
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

BOOL InitApplication(HINSTANCE instance) {
  LoadStringA(instance, 1, AppName, AppNameSize);
  WNDCLASSA windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WndProc;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, AppName);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszMenuName = AppName;
  windowClass.lpszClassName = AppName;
  return RegisterClassA(&windowClass) != 0;
}

BOOL InitInstance(HINSTANCE instance, int showState) {
  ProgramInstance = instance;
  FollowingClipboard = FALSE;
  MainWindow = CreateWindowExA(0, AppName, "Glossets(C>E) demo", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                               CW_USEDEFAULT, 0, nullptr, nullptr, instance, nullptr);
  if (!MainWindow) return FALSE;
  InitViewMenu(MainWindow);
  ShowWindow(MainWindow, showState);
  UpdateWindow(MainWindow);
  return TRUE;
}

void ClearAll(HWND window) {
  OpenClipboard(window);
  EmptyClipboard();
  CloseClipboard();
  CloseDictionaryFiles();
  ReleaseCacheBlock(0);
  ReleaseBlock(&ResultsTextBlock);
  ResultsText = nullptr;
  ReleaseRomajiFileBuffer();
  ReleaseRomajiText();
  for (int block = 1; block < CacheBlockCount; block++) ReleaseCacheBlock(block);
  ReleaseConversionBlocks();
  // Released here as well, so that memory stays flat however often the commands run.
  ReleaseAnnotatedText();
  ReleaseBlock(&SingleTextBlock);
  SingleText = nullptr;
  ReleaseRomajiTable();
  ReleasePageTables();
  if (ResultsPane) DestroyWindow(ResultsPane);
  if (SinglePane) DestroyWindow(SinglePane);
  if (RomajiPane) DestroyWindow(RomajiPane);
  ClearReaderView();
}

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      BOOL hadPanes = GetWindow(window, GW_CHILD) != nullptr;
      RunCommand(window, LOWORD(wParam));
      // The hint shows while no pane does: a command that adds the first pane or removes the last repaints.
      if (hadPanes != (GetWindow(window, GW_CHILD) != nullptr)) InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    case WM_CLIPBOARDUPDATE:
      FollowClipboard(window);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (!GetWindow(window, GW_CHILD)) {
        RECT client;
        GetClientRect(window, &client);
        SetTextColor(dc, HintColor);
        DrawTextA(dc, HintText, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (HintNote) {
          RECT below = {client.left, client.top + HintNoteDrop, client.right, client.bottom + HintNoteDrop};
          DrawTextA(dc, HintNote, -1, &below, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
      } else {
        PaintSplit(window, dc);
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_SIZE:
      if (ReaderViewShown()) PlacePanes(window);
      return 0;
    case WM_KEYDOWN:
      ReaderKey(window, wParam);
      return 0;
    case WM_HSCROLL:
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      if (SplitMouse(window, message, lParam)) return 0;
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_SETCURSOR:
      if (SplitMouse(window, message, lParam)) return TRUE;
      return DefWindowProcA(window, message, wParam, lParam);
    default:
      if (ReaderPaneMessage(window, message, wParam, lParam)) {
        // A card or a listing may have come or gone.
        InvalidateRect(window, nullptr, TRUE);
        return 0;
      }
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) EndDialog(dialog, IDOK);
      return TRUE;
    default:
      return FALSE;
  }
}
