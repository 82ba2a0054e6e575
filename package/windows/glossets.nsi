; SPDX-License-Identifier: MIT
; Windows installer: puts the programs, their data files and the licence in a folder, adds the Start-menu
; entry and registers an uninstaller that removes exactly what was installed.
; scripts/package-windows.sh gives makensis VERSION, LISTS (the folder of the generated lists
; install-files.nsh and uninstall-files.nsh, both made from the one staged folder), SIZE_KB, LICENCE_PAGE,
; ICON, OUTFILE and ARCH (x64 or x86, the programs' architecture).
Unicode true
; An installer of the programs' own architecture: a 64-bit one writes the 64-bit registry and Program Files.
!if ${ARCH} == x64
  Target amd64-unicode
  !define PROGRAMS_FOLDER "$PROGRAMFILES64"
!else
  Target x86-unicode
  !define PROGRAMS_FOLDER "$PROGRAMFILES"
!endif
SetCompressor /SOLID lzma
!include "MUI2.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Glossets"

Name "Glossets ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "${PROGRAMS_FOLDER}\Glossets"
; A new version goes where the last one was put.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "Glossets ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Glossets"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Glossets ${VERSION} installer"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 the Glossets developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${LICENCE_PAGE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; A running Glossets holds its program and its data files open, so that they could be neither replaced nor
; removed: the reader is asked to close it first, and a silent run gives up. The window is found by its class,
; the program's name.
!macro CloseGlossetsFirst
  FindWindow $0 "lexvan"
  ${DoWhile} $0 != 0
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Glossets is running. Close it, then choose Retry." /SD IDCANCEL \
      IDRETRY +2
    Abort
    FindWindow $0 "lexvan"
  ${Loop}
!macroend
Function .onInit
  !insertmacro CloseGlossetsFirst
FunctionEnd
Function un.onInit
  !insertmacro CloseGlossetsFirst
FunctionEnd

Section "Glossets"
  SetShellVarContext all
  !include "${LISTS}/install-files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcut starts the program in its own folder.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Glossets.lnk" "$INSTDIR\glossets.exe" "" "$INSTDIR\glossets.exe" 0 SW_SHOWNORMAL \
    "" "Gloss copied traditional Chinese text in English"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Glossets"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Glossets developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\glossets.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; The list of programs shows the size in KB.
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

; Each installed file by name, then the folder only when it is empty: whatever else the user put there stays.
Section "Uninstall"
  SetShellVarContext all
  !include "${LISTS}/uninstall-files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Glossets.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
