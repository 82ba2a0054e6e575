// SPDX-License-Identifier: MIT
// The Save dialog's common part: the request checked, the backend's answer written into the caller's buffer
// with its offsets and the default extension, and the reason of a failure kept for CommDlgExtendedError.
#include <algorithm>

#include "inside.h"

namespace {

DWORD LastError = 0;

size_t Length(LPCWSTR text) {
  size_t n = 0;
  while (text && text[n]) n++;
  return n;
}

}  // namespace

BOOL GetSaveFileNameW(LPOPENFILENAMEW request) {
  LastError = 0;
  if (!request || request->lStructSize != sizeof(OPENFILENAMEW)) {
    LastError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (!request->lpstrFile || request->nMaxFile == 0) {
    LastError = CDERR_INITIALIZATION;
    return FALSE;
  }
  std::u16string chosen;
  DWORD filter = request->nFilterIndex;
  if (!layer::BackendSaveFileName(*request, &chosen, &filter) || chosen.empty()) return FALSE;
  // The file part starts after the last separator; its extension after a dot within it.
  size_t slash = chosen.find_last_of(u"/\\");
  size_t fileStart = slash == std::u16string::npos ? 0 : slash + 1;
  size_t dot = chosen.rfind(u'.');
  bool hasExtension = dot != std::u16string::npos && dot >= fileStart && dot + 1 < chosen.size();
  if (!hasExtension && request->lpstrDefExt && request->lpstrDefExt[0]) {
    if (chosen.back() != u'.') chosen += u'.';
    dot = chosen.size() - 1;
    chosen.append(reinterpret_cast<const char16_t*>(request->lpstrDefExt), Length(request->lpstrDefExt));
    hasExtension = true;
  }
  if (chosen.size() + 1 > request->nMaxFile || chosen.size() > 0xFFFF) {
    // The units the name needs, NUL included, in the buffer's first unit (when the buffer has room for it).
    request->lpstrFile[0] = static_cast<WCHAR>(std::min<size_t>(chosen.size() + 1, 0xFFFF));
    LastError = FNERR_BUFFERTOOSMALL;
    return FALSE;
  }
  for (size_t i = 0; i < chosen.size(); i++) request->lpstrFile[i] = static_cast<WCHAR>(chosen[i]);
  request->lpstrFile[chosen.size()] = 0;
  request->nFileOffset = static_cast<WORD>(fileStart);
  request->nFileExtension = static_cast<WORD>(hasExtension ? dot + 1 : 0);
  request->nFilterIndex = filter;
  if (request->lpstrFileTitle && request->nMaxFileTitle > 0) {
    size_t n = std::min<size_t>(chosen.size() - fileStart, request->nMaxFileTitle - 1);
    for (size_t i = 0; i < n; i++) request->lpstrFileTitle[i] = static_cast<WCHAR>(chosen[fileStart + i]);
    request->lpstrFileTitle[n] = 0;
  }
  return TRUE;
}

DWORD CommDlgExtendedError(void) { return LastError; }
