// SPDX-License-Identifier: MIT
// Window keys: the one table of keys for the main window's commands, which every backend with a keyboard binds.
#ifndef GLOSSETS_PLATFORM_KEYS_H
#define GLOSSETS_PLATFORM_KEYS_H

// What a key does besides posting a command: the backend's own actions.
enum class KeyAction { Command, OpenMenu, ZoomIn, ZoomOut, ZoomReset };

// A key in a portable notation ("Ctrl+Shift+G", "F1", "Ctrl+="): it posts WM_COMMAND with Command to the
// window, or runs the backend's Action when it has one. A key with both has a menu item whose command the
// backend carries out itself (the zoom of the panes' text, which the program leaves to the backend): item and
// key run the Action.
struct KeyBinding {
  const char* Keys;
  unsigned Command;
  KeyAction Action;
};

// "Clear All" (108) has no key on purpose: it empties the clipboard, so an accident should take the menu.
inline constexpr KeyBinding WindowKeys[] = {
    {"Ctrl+G", 106, KeyAction::Command},        // Get Glossets
    {"Ctrl+Shift+G", 109, KeyAction::Command},  // Get All Glossets
    {"Ctrl+D", 105, KeyAction::Command},        // Single Definition
    {"F1", 102, KeyAction::Command},            // About
    {"Ctrl+Q", 101, KeyAction::Command},        // Exit
    {"Ctrl+R", 107, KeyAction::Command},        // the romaji pane, which has no menu item
    {"Ctrl+K", 130, KeyAction::Command},        // Known
    {"Ctrl+S", 131, KeyAction::Command},        // Save Word
    {"F10", 0, KeyAction::OpenMenu},
    {"Ctrl+=", 115, KeyAction::ZoomIn},     // Larger Text
    {"Ctrl++", 0, KeyAction::ZoomIn},       // the same key with Shift, and the keypad's plus
    {"Ctrl+-", 116, KeyAction::ZoomOut},    // Smaller Text
    {"Ctrl+0", 117, KeyAction::ZoomReset},  // Normal Size
};

// Zoom of the panes' text, in steps of a fifth, within these bounds; not saved.
constexpr int SmallestZoomStep = -3;
constexpr int LargestZoomStep = 10;
constexpr double ZoomStepFactor = 1.2;

#endif
