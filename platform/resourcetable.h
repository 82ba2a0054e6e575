// SPDX-License-Identifier: MIT
// Resource tables: the program's strings, menus and dialog templates as data, bound to an instance handle.
#ifndef GLOSSETS_PLATFORM_RESOURCETABLE_H
#define GLOSSETS_PLATFORM_RESOURCETABLE_H

typedef struct tagSTRINGRES {
  UINT Id;
  LPCSTR Text;
} STRINGRES;

// A menu as a flat list: a MF_POPUP item opens a popup, MF_END marks the last item of a popup.
typedef struct tagMENUITEMRES {
  UINT Flags;
  UINT Id;
  LPCSTR Text;
} MENUITEMRES;

typedef struct tagMENURES {
  LPCSTR Name;
  int ItemCount;
  const MENUITEMRES* Items;
} MENURES;

// Dialog geometry is in dialog units, as in a dialog template.
typedef struct tagDLGITEMRES {
  LPCSTR ClassName;  // "STATIC" or "BUTTON"
  LPCSTR Text;
  int Id;
  DWORD Style;
  short X, Y, Cx, Cy;
} DLGITEMRES;

typedef struct tagDLGRES {
  UINT Id;
  DWORD Style;
  short X, Y, Cx, Cy;
  int ItemCount;
  const DLGITEMRES* Items;
} DLGRES;

// An icon by name, from an icon file that the Windows build makes beside its resource script; the layer's
// own backends show none.
typedef struct tagICONRES {
  LPCSTR Name;
  LPCSTR File;
} ICONRES;

typedef struct tagRESOURCETABLE {
  WORD Language;
  int StringCount;
  const STRINGRES* Strings;
  int MenuCount;
  const MENURES* Menus;
  int DialogCount;
  const DLGRES* Dialogs;
  int IconCount = 0;
  const ICONRES* Icons = nullptr;
} RESOURCETABLE;

// Binds a resource table to a new instance handle, as a loaded module would be.
HINSTANCE RegisterModule(const RESOURCETABLE* resources);

#endif
