// SPDX-License-Identifier: MIT
// Shell resources: the string table, the "LEXVAN" menu and the About box template.
#include "inside.h"

namespace {

const STRINGRES Strings[] = {{1, "lexvan"}};

const MENUITEMRES MenuItems[] = {
    {MF_POPUP, 0, "File"},
    {MF_STRING, CmdGetGlossets, "Get Glossets"},
    {MF_STRING, CmdGetAllGlossets, "Get All Glossets"},
    {MF_STRING, CmdFollowClipboard, "Follow Clipboard"},
    {MF_STRING, CmdSingleDefinition, "Single Definition"},
    {MF_STRING, CmdClearAll, "Clear All"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, CmdAbout, "About"},
    {MF_STRING | MF_END, CmdExit, "Exit"},
    {MF_POPUP, 0, "View"},
    {MF_STRING, CmdReaderView, "Reader View"},
    {MF_STRING | MFT_RADIOCHECK, CmdPage, "Page"},
    {MF_STRING | MFT_RADIOCHECK, CmdWordList, "Word List"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING | MFT_RADIOCHECK, CmdToneMarks, "Tone Marks"},
    {MF_STRING | MFT_RADIOCHECK, CmdToneNumbers, "Tone Numbers"},
    {MF_STRING | MFT_RADIOCHECK, CmdZhuyin, "Zhuyin"},
    {MF_STRING | MFT_RADIOCHECK, CmdNoReadings, "No Readings"},
    {MF_STRING, CmdJyutping, "Jyutping"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, CmdToneColours, "Tone Colours"},
    {MF_STRING, CmdColourCharacters, "Colour Characters"},
    {MF_STRING, CmdCopyReadings, "Copy Readings"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, CmdLargerText, "Larger Text"},
    {MF_STRING, CmdSmallerText, "Smaller Text"},
    {MF_STRING | MF_END, CmdNormalSize, "Normal Size"},
    {MF_POPUP, 0, "Words"},
    {MF_STRING, CmdKnown, "Known"},
    {MF_STRING, CmdSaveWord, "Save Word"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, CmdSavedWords, "Saved Words..."},
    {MF_STRING, CmdKnownWords, "Known Words..."},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, CmdExportSaved, "Export Saved Words..."},
    {MF_STRING | MF_END, CmdExportNew, "Export New Words of This Text..."},
};

const MENURES Menus[] = {{"LEXVAN", sizeof MenuItems / sizeof MenuItems[0], MenuItems}};

const DLGITEMRES AboutItems[] = {
    {"STATIC", "Glossets", -1, WS_CHILD | WS_VISIBLE | SS_CENTER, -3, 9, 154, 8},
    {"STATIC", "Chinese to English glosses", -1, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 27, 22, 102, 8},
    {"STATIC", "Dictionary: CC-CEDICT", -1, WS_CHILD | WS_VISIBLE | SS_CENTER, 30, 34, 94, 8},
    // The one key that no menu item shows: command 107 has no item.
    {"STATIC", "Ctrl+R: kana as romaji", -1, WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 42, 154, 8},
    // The release that the box describes; the box is 10 units taller for it, and the button 10 units lower.
    {"STATIC", "Version " GLOSSETS_VERSION, -1, WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 51, 154, 8},
    {"BUTTON", "Ok", IDOK, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, 61, 61, 32, 14},
};

const DLGRES Dialogs[] = {
    {2, WS_POPUP | WS_DLGFRAME, 22, 17, 154, 85, sizeof AboutItems / sizeof AboutItems[0], AboutItems}};

// The window class's icon, which InitApplication loads by the program's name (string 1).
const ICONRES Icons[] = {{"LEXVAN", "glossets.ico"}};

}  // namespace

const RESOURCETABLE ShellResources = {1033, 1, Strings, 1, Menus, 1, Dialogs, 1, Icons};
