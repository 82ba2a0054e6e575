// SPDX-License-Identifier: MIT
// glossets-rc: writes the Windows resource script of the shell's resource table (strings, icons, menus,
// dialogs), the menu items with the keys of the layer's key table beside them, for windres.
// Usage: glossets-rc OUT.rc
#include <cstdio>
#include <set>
#include <string>

#include "platform/keys.h"
#include "shell/shell.h"

namespace {

// A string as the resource compiler reads it: quotes doubled, backslashes escaped, a tab as \t.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += "\"\"";
    else if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out + "\"";
}

// A popup title with a mnemonic before its first letter that no earlier title took (Alt+F opens "File").
std::string WithMnemonic(const std::string& title, std::set<char>& taken) {
  for (size_t i = 0; i < title.size(); i++) {
    char letter = static_cast<char>(tolower(static_cast<unsigned char>(title[i])));
    if (!isalnum(static_cast<unsigned char>(title[i])) || taken.count(letter)) continue;
    taken.insert(letter);
    return title.substr(0, i) + "&" + title.substr(i);
  }
  return title;
}

// The item's text with the key of its command after a tab, where the key table has one (the zoom items' keys
// are the backend's own, bound to the same commands).
std::string ItemText(const MENUITEMRES& item) {
  std::string text = item.Text;
  for (const KeyBinding& key : WindowKeys)
    if (key.Command != 0 && key.Command == item.Id) return text + "\t" + key.Keys;
  return text;
}

// An extended menu's item type (MFT_STRING, MFT_SEPARATOR and MFT_RADIOCHECK have the values of MF_STRING,
// MF_SEPARATOR and the layer's MFT_RADIOCHECK): a radio item shows its check as a dot, which a plain MENU
// cannot say.
std::string ItemType(const MENUITEMRES& item) {
  return std::to_string(item.Flags & (MF_SEPARATOR | MFT_RADIOCHECK));
}

std::string Script(const RESOURCETABLE& table) {
  std::string rc = "// Made by glossets-rc from the shell's resource table; not edited by hand.\n";
  rc += "LANGUAGE " + std::to_string(table.Language & 0x3FF) + ", " + std::to_string(table.Language >> 10) + "\n\n";
  rc += "STRINGTABLE\nBEGIN\n";
  for (int i = 0; i < table.StringCount; i++)
    rc += "  " + std::to_string(table.Strings[i].Id) + ", " + Quoted(table.Strings[i].Text) + "\n";
  rc += "END\n";
  for (int i = 0; i < table.IconCount; i++)
    rc += "\n" + std::string(table.Icons[i].Name) + " ICON " + Quoted(table.Icons[i].File) + "\n";
  for (int m = 0; m < table.MenuCount; m++) {
    const MENURES& menu = table.Menus[m];
    std::set<char> taken;
    rc += "\n" + std::string(menu.Name) + " MENUEX\nBEGIN\n";
    bool inPopup = false;
    for (int i = 0; i < menu.ItemCount; i++) {
      const MENUITEMRES& item = menu.Items[i];
      if (item.Flags & MF_POPUP) {
        if (inPopup) rc += "  END\n";
        rc += "  POPUP " + Quoted(WithMnemonic(item.Text, taken)) + "\n  BEGIN\n";
        inPopup = true;
        continue;
      }
      if (item.Flags & MF_SEPARATOR)
        rc += "    MENUITEM \"\", 0, " + ItemType(item) + "\n";
      else
        rc += "    MENUITEM " + Quoted(ItemText(item)) + ", " + std::to_string(item.Id) + ", " + ItemType(item) + "\n";
      if (item.Flags & MF_END && inPopup) {
        rc += "  END\n";
        inPopup = false;
      }
    }
    if (inPopup) rc += "  END\n";
    rc += "END\n";
  }
  for (int d = 0; d < table.DialogCount; d++) {
    const DLGRES& dialog = table.Dialogs[d];
    char line[160];
    snprintf(line, sizeof line, "\n%u DIALOG %d, %d, %d, %d\nSTYLE 0x%08lX\nBEGIN\n", dialog.Id, dialog.X, dialog.Y,
             dialog.Cx, dialog.Cy, static_cast<unsigned long>(dialog.Style));
    rc += line;
    for (int i = 0; i < dialog.ItemCount; i++) {
      const DLGITEMRES& item = dialog.Items[i];
      snprintf(line, sizeof line, ", %d, %s, 0x%08lX, %d, %d, %d, %d\n", item.Id, Quoted(item.ClassName).c_str(),
               static_cast<unsigned long>(item.Style), item.X, item.Y, item.Cx, item.Cy);
      rc += "  CONTROL " + Quoted(item.Text) + line;
    }
    rc += "END\n";
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fputs("usage: glossets-rc OUT.rc\n", stderr);
    return 2;
  }
  std::string rc = Script(ShellResources);
  FILE* out = fopen(argv[1], "wb");
  if (!out || fwrite(rc.data(), 1, rc.size(), out) != rc.size() || fclose(out) != 0) {
    fprintf(stderr, "glossets-rc: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
