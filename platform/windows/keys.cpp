// SPDX-License-Identifier: MIT
// Windows backend, keys: implements GlossetsGetMessageA. The layer's key table (keys.h) becomes an accelerator
// table for the keys that post a command, and the zoom keys and the View menu's zoom items are the backend's
// own; the message loop takes them before a message is dispatched. F10 and Alt+F open the menu as the system does for every window.
#define GLOSSETS_WINDOWS_BACKEND
#include <cstring>
#include <string>
#include <vector>

#include "../keys.h"
#include "native.h"

namespace {

// The virtual keys that a key of the portable notation stands for ("+" and "-" are on the main keys and the
// keypad alike); with `shifted` for a character typed with Shift on a US keyboard ("+").
struct VirtualKey {
  WORD Key;
  bool Shifted;
};

std::vector<VirtualKey> VirtualKeysOf(const std::string& key) {
  if (key.size() == 1) {
    char c = key[0];
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return {{static_cast<WORD>(c), false}};
    if (c == '=') return {{VK_OEM_PLUS, false}};
    if (c == '+') return {{VK_OEM_PLUS, true}, {VK_ADD, false}};
    if (c == '-') return {{VK_OEM_MINUS, false}, {VK_SUBTRACT, false}};
    return {};
  }
  if (key.size() >= 2 && key[0] == 'F') {
    int n = atoi(key.c_str() + 1);
    if (n >= 1 && n <= 24) return {{static_cast<WORD>(VK_F1 + n - 1), false}};
  }
  return {};
}

// Every binding of the table as accelerator entries, with its action.
struct Binding {
  ACCEL Accel;
  const KeyBinding* Key;
};

std::vector<Binding> Bindings() {
  std::vector<Binding> out;
  for (const KeyBinding& binding : WindowKeys) {
    std::string keys = binding.Keys;
    BYTE flags = FVIRTKEY;
    for (;;) {
      if (keys.rfind("Ctrl+", 0) == 0 && keys.size() > 5) {
        flags |= FCONTROL;
        keys.erase(0, 5);
      } else if (keys.rfind("Shift+", 0) == 0 && keys.size() > 6) {
        flags |= FSHIFT;
        keys.erase(0, 6);
      } else if (keys.rfind("Alt+", 0) == 0 && keys.size() > 4) {
        flags |= FALT;
        keys.erase(0, 4);
      } else {
        break;
      }
    }
    for (VirtualKey key : VirtualKeysOf(keys))
      out.push_back({ACCEL{static_cast<BYTE>(flags | (key.Shifted ? FSHIFT : 0)), key.Key,
                           static_cast<WORD>(binding.Command)},
                     &binding});
  }
  return out;
}

const std::vector<Binding>& AllBindings() {
  static const std::vector<Binding> bindings = Bindings();
  return bindings;
}

HACCEL CommandTable() {
  static HACCEL table = [] {
    std::vector<ACCEL> entries = native::CommandAccelerators();
    return entries.empty() ? nullptr : CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
  }();
  return table;
}

bool Down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Zooms the panes of a top-level window as a zoom action says; false for an action that is no zoom.
bool Zoom(HWND top, KeyAction action) {
  if (action != KeyAction::ZoomIn && action != KeyAction::ZoomOut && action != KeyAction::ZoomReset) return false;
  native::ZoomPanes(top, action == KeyAction::ZoomIn ? 1 : action == KeyAction::ZoomOut ? -1 : 0);
  return true;
}

// Runs a zoom key of the message's top-level window; false when the message is no zoom key.
bool Zoomed(const MSG& message, HWND top) {
  if (message.message != WM_KEYDOWN) return false;
  for (const Binding& binding : AllBindings()) {
    const ACCEL& accel = binding.Accel;
    if (accel.key != message.wParam || Down(VK_CONTROL) != ((accel.fVirt & FCONTROL) != 0) ||
        Down(VK_SHIFT) != ((accel.fVirt & FSHIFT) != 0) || Down(VK_MENU) != ((accel.fVirt & FALT) != 0))
      continue;
    if (Zoom(top, binding.Key->Action)) return true;
  }
  return false;
}

// Runs a zoom command that a View menu item posted (the key table binds it to its zoom); false for any other
// message. The menu posts its commands, so the loop meets them before the shell would.
bool ZoomCommand(const MSG& message, HWND top) {
  if (message.message != WM_COMMAND || message.lParam != 0 || LOWORD(message.wParam) == 0) return false;
  for (const KeyBinding& binding : WindowKeys) {
    if (binding.Command == LOWORD(message.wParam)) return Zoom(top, binding.Action);
  }
  return false;
}

}  // namespace

namespace native {

std::vector<ACCEL> CommandAccelerators() {
  std::vector<ACCEL> entries;
  for (const Binding& binding : AllBindings())
    if (binding.Key->Action == KeyAction::Command) entries.push_back(binding.Accel);
  return entries;
}

}  // namespace native

BOOL GlossetsGetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
  for (;;) {
    BOOL got = GetMessageA(message, window, filterMin, filterMax);
    if (got <= 0 || !message->hwnd) return got;
    if (message->message == WM_COMMAND && ZoomCommand(*message, GetAncestor(message->hwnd, GA_ROOT))) continue;
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) return got;
    HWND top = GetAncestor(message->hwnd, GA_ROOT);
    if (!top || !IsWindowEnabled(top)) return got;
    if (CommandTable() && TranslateAcceleratorW(top, CommandTable(), message)) continue;
    if (Zoomed(*message, top)) continue;
    return got;
  }
}
