; SPDX-License-Identifier: MIT
; Windows installer: puts the programs, their data files and the licence in a folder, for all users (an
; administrator's, under Program Files) or for the current user only (the user's own programs folder, no
; administrator needed), adds the Start-menu entry and registers an uninstaller that removes exactly what was
; installed. An older version, of either architecture, is removed first by its own uninstaller.
; scripts/package-windows.sh gives makensis VERSION, LISTS (the folder of the generated lists
; install-files.nsh and uninstall-files.nsh, both made from the one staged folder), SIZE_KB, LICENCE_PAGE,
; ICON, OUTFILE and ARCH (x64 or x86, the programs' architecture).
Unicode true
; An installer of the programs' own architecture: a 64-bit one writes the 64-bit registry and Program Files.
!if ${ARCH} == x64
  Target amd64-unicode
  !define MULTIUSER_USE_PROGRAMFILES64
!else
  Target x86-unicode
!endif
SetCompressor /SOLID lzma
; MultiUser.nsh brings functions for uninstallers that take their mode from it, which this one does not.
!pragma warning disable 6010
!pragma warning disable 6012

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Glossets"
; An administrator chooses between all users and the current user; anyone else installs for themselves.
; /AllUsers and /CurrentUser choose on the command line (all users is an administrator's default).
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "Glossets"
!define MULTIUSER_INSTALLMODE_FUNCTION InstallModeChosen
!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

Name "Glossets ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "Glossets ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Glossets"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Glossets ${VERSION} installer (${ARCH})"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 the Glossets developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${LICENCE_PAGE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; "Run Glossets" only after an install for the current user: an administrator's install runs elevated, and the
; program would start with the administrator's rights and data folder.
!define MUI_FINISHPAGE_RUN "$INSTDIR\glossets.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Run Glossets"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishPageShown
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The folder named by /D=, which the choice of install mode must not replace.
Var GivenFolder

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

; Both architectures keep their one entry in the list of programs in the 64-bit registry of a 64-bit system.
!macro OneRegistryView
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
!macroend

Function .onInit
  StrCpy $GivenFolder $INSTDIR
  !insertmacro OneRegistryView
  !insertmacro MULTIUSER_INIT
  !insertmacro CloseGlossetsFirst
FunctionEnd

; After each choice of mode: the folder given by /D=, else the one where the last version of this architecture
; went in that mode, else the mode's default that MultiUser has set.
Function InstallModeChosen
  ${If} $GivenFolder != ""
    StrCpy $INSTDIR $GivenFolder
    Return
  ${EndIf}
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "Architecture"
  ${If} $0 != ""
  ${AndIf} $1 == "${ARCH}"
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

Function FinishPageShown
  ${If} $MultiUser.InstallMode == AllUsers
    SendMessage $mui.FinishPage.Run ${BM_SETCHECK} ${BST_UNCHECKED} 0
    ShowWindow $mui.FinishPage.Run ${SW_HIDE}
  ${EndIf}
FunctionEnd

; The version installed in the same mode, of either architecture, goes first, by its own uninstaller: it knows
; its own files, and leaves the user's (and the user's data folder %APPDATA%\Glossets) where they are. It runs
; in place (_?=) so that it is done when it returns; then its own file and its folder, when empty, go.
Function RemoveOlderVersion
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
  ${OrIfNot} ${FileExists} "$0\uninstall.exe"
    Return
  ${EndIf}
  DetailPrint "Removing the version in $0"
  ExecWait '"$0\uninstall.exe" /S _?=$0' $1
  ${If} $1 != 0
    MessageBox MB_OK|MB_ICONSTOP "The version of Glossets in $0 could not be removed." /SD IDOK
    Abort
  ${EndIf}
  Delete "$0\uninstall.exe"
  RMDir "$0"
FunctionEnd

Section "Glossets"
  Call RemoveOlderVersion
  !include "${LISTS}/install-files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcut starts the program in its own folder.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Glossets.lnk" "$INSTDIR\glossets.exe" "" "$INSTDIR\glossets.exe" 0 SW_SHOWNORMAL \
    "" "Gloss copied traditional Chinese text in English"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Glossets"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Glossets developers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\glossets.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Architecture" "${ARCH}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; The list of programs shows the size in KB.
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

; The uninstaller's mode is that of the install it belongs to: the current user's when the user's own entry
; names its folder, else all users'.
Function un.onInit
  !insertmacro OneRegistryView
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    SetShellVarContext current
  ${Else}
    SetShellVarContext all
  ${EndIf}
  !insertmacro CloseGlossetsFirst
FunctionEnd

; Each installed file by name, then the folder only when it is empty: whatever else the user put there stays.
Section "Uninstall"
  !include "${LISTS}/uninstall-files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Glossets.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
