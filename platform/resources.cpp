// SPDX-License-Identifier: MIT
// Resources: tables bound to instance handles, strings, menus and dialog templates found by name or number.
#include <cstring>
#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <vector>

#include "inside.h"

namespace {

// An instance handle is an index into this list plus one, so entries are only ever appended. The
// list keeps the pointers alone, so each table must outlive its use.
std::vector<const RESOURCETABLE*> Modules;
// The dialogs running, innermost last; a deque, so that a backend's record stays put while nested ones run.
std::deque<layer::DialogRecord> DialogStack;
// Grows by four per dialog and is not rewound by ResetDialogs, so a handle kept from a closed
// dialog matches no later one.
uintptr_t NextDialog = 0x7000;

const RESOURCETABLE* ModuleOf(HINSTANCE instance) {
  uintptr_t index = reinterpret_cast<uintptr_t>(instance);
  if (index == 0 || index > Modules.size()) return nullptr;
  return Modules[index - 1];
}

}  // namespace

// Registering a table again gives back its first handle: the first table is 1, the second 2, and 0
// stays free to mean no module.
HINSTANCE RegisterModule(const RESOURCETABLE* resources) {
  for (size_t i = 0; i < Modules.size(); i++)
    if (Modules[i] == resources) return reinterpret_cast<HINSTANCE>(i + 1);
  Modules.push_back(resources);
  return reinterpret_cast<HINSTANCE>(Modules.size());
}

namespace layer {

// A name that is really a number is refused first, because strcasecmp would read it as an address.
const MENURES* FindMenu(HINSTANCE instance, LPCSTR name) {
  const RESOURCETABLE* module = ModuleOf(instance);
  if (!module || !name || IS_INTRESOURCE(name)) return nullptr;
  for (int i = 0; i < module->MenuCount; i++)
    if (strcasecmp(module->Menus[i].Name, name) == 0) return &module->Menus[i];
  return nullptr;
}

// The reverse of FindMenu: the number is the pointer's own value and is never followed.
const DLGRES* FindDialog(HINSTANCE instance, LPCSTR name) {
  const RESOURCETABLE* module = ModuleOf(instance);
  if (!module || !name || !IS_INTRESOURCE(name)) return nullptr;
  for (int i = 0; i < module->DialogCount; i++)
    if (module->Dialogs[i].Id == reinterpret_cast<uintptr_t>(name)) return &module->Dialogs[i];
  return nullptr;
}

// The last match wins, and IDOK stands in when there is none. The class is compared too, since the
// same style bit on a STATIC means centred text.
int DefaultButtonId(const DLGRES& dialog) {
  int id = IDOK;
  for (int i = 0; i < dialog.ItemCount; i++)
    if (dialog.Items[i].Style & BS_DEFPUSHBUTTON && strcasecmp(dialog.Items[i].ClassName, "BUTTON") == 0)
      id = dialog.Items[i].Id;
  return id;
}

void ResetDialogs() { DialogStack.clear(); }

}  // namespace layer

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
  const RESOURCETABLE* module = ModuleOf(instance);
  if (!buffer || bufferMax <= 0) return 0;
  // Set before the lookups, so an unknown module or id leaves an empty string.
  buffer[0] = '\0';
  if (!module) return 0;
  for (int i = 0; i < module->StringCount; i++) {
    if (module->Strings[i].Id != id) continue;
    // Cut to the buffer, always terminated, as the real call does.
    size_t length = std::min(strlen(module->Strings[i].Text), static_cast<size_t>(bufferMax - 1));
    // With bufferMax 4, "Hello" is stored as "Hel" and its NUL, and the result is 3.
    memcpy(buffer, module->Strings[i].Text, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
  }
  return 0;
}

HICON LoadIconA(HINSTANCE, LPCSTR) { return nullptr; }  // the layer's windows show no icon

// The system's cursors that the program takes, each the handle of its number.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  if (instance != nullptr) return nullptr;
  for (LPCSTR known : {IDC_ARROW, IDC_IBEAM, IDC_HAND, IDC_SIZENS})
    if (name == known) return reinterpret_cast<HCURSOR>(const_cast<char*>(known));
  return nullptr;
}

HGDIOBJ GetStockObject(int object) {
  return object == WHITE_BRUSH ? reinterpret_cast<HGDIOBJ>(0x10) : nullptr;
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc, LPARAM initParam) {
  const DLGRES* dialog = layer::FindDialog(instance, templateName);
  if (!dialog || !dialogProc) return -1;
  char name[16];
  // Template number 5 becomes "#5".
  snprintf(name, sizeof name, "#%u", static_cast<unsigned>(reinterpret_cast<uintptr_t>(templateName)));
  layer::DialogRecord& record = DialogStack.emplace_back();
  record.Handle = reinterpret_cast<HWND>(NextDialog);
  NextDialog += 4;
  // The record must already be on the stack here, so that EndDialog can find it while the dialog
  // runs.
  INT_PTR result = layer::BackendDialog(instance, *dialog, name, owner, dialogProc, initParam, record);
  DialogStack.pop_back();
  return result;
}

// Only marks the record and tells the backend; DialogBoxParamA removes it later. Ended makes the
// first result stand when the call is repeated.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  for (auto& open : DialogStack)
    if (open.Handle == dialog && !open.Ended) {
      open.Ended = true;
      open.Result = result;
      layer::BackendEndDialog(open);
    }
  return TRUE;
}
