// SPDX-License-Identifier: MIT
// Popup menus: the program's own, built item by item, run by the backend where the pointer is.
#include <map>

#include "inside.h"

namespace {

// A popup's handle is a multiple of four plus two, apart from windows (multiples of four) and menu bars (odd).
std::map<uintptr_t, layer::PopupRecord> Popups;
uintptr_t NextPopup = 0x80000;

}  // namespace

namespace layer {

PopupRecord* FindPopup(HMENU menu) {
  auto found = Popups.find(reinterpret_cast<uintptr_t>(menu));
  return found == Popups.end() ? nullptr : &found->second;
}

void ResetPopups() { Popups.clear(); }

}  // namespace layer

HMENU CreatePopupMenu(void) {
  uintptr_t key = NextPopup + 2;
  NextPopup += 4;
  Popups.emplace(key, layer::PopupRecord{});
  return reinterpret_cast<HMENU>(key);
}

// MF_STRING (with MF_GRAYED, MF_CHECKED) or MF_SEPARATOR; MF_POPUP (a submenu) is not taken.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
  layer::PopupRecord* popup = layer::FindPopup(menu);
  if (!popup || flags & MF_POPUP) return FALSE;
  layer::PopupItem item;
  item.Flags = flags & (MF_GRAYED | MF_CHECKED | MF_SEPARATOR);
  item.Id = flags & MF_SEPARATOR ? 0 : id;
  if (!(flags & MF_SEPARATOR) && text) item.Text = text;
  popup->Items.push_back(std::move(item));
  return TRUE;
}

BOOL DestroyMenu(HMENU menu) { return Popups.erase(reinterpret_cast<uintptr_t>(menu)) ? TRUE : FALSE; }

// The chosen item's id with TPM_RETURNCMD (0 for none); without it, the choice is posted to the owner as
// WM_COMMAND and the answer is whether an item was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  layer::PopupRecord* popup = layer::FindPopup(menu);
  if (!popup || !layer::Find(owner)) return FALSE;
  layer::PopupRecord shown = *popup;  // the procedure may destroy the menu while it runs
  UINT_PTR chosen = layer::BackendTrackPopup(shown, x, y, owner);
  // Only an enabled item of the menu can be chosen.
  bool valid = false;
  for (const layer::PopupItem& item : shown.Items)
    if (chosen != 0 && item.Id == chosen && !(item.Flags & (MF_GRAYED | MF_SEPARATOR))) valid = true;
  if (!valid) chosen = 0;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen && !(flags & TPM_NONOTIFY)) PostMessageA(owner, WM_COMMAND, chosen, 0);
  return chosen != 0;
}
