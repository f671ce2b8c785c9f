; The Windows installer of Korvane (makensis, 64-bit Unicode target). Made by the target
; windows-installer, which stages the files and passes VERSION, LISTS (the folder of the
; lists install-files.nsh and uninstall-files.nsh, which name the staged files) and OUTFILE.
Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"

Name "Korvane ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Korvane"
InstallDirRegKey HKLM "Software\Korvane\Installer" "Folder"
BrandingText "Korvane ${VERSION}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvane"
!define ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\korvane.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Korvane and korvane-cli" SectionPrograms
  SectionIn RO
  SetShellVarContext all
  !include "${LISTS}/install-files.nsh"
  WriteUninstaller "$INSTDIR\Uninstall Korvane.exe"

  CreateDirectory "$SMPROGRAMS\Korvane"
  CreateShortCut "$SMPROGRAMS\Korvane\Korvane.lnk" "$INSTDIR\korvane.exe"
  CreateShortCut "$SMPROGRAMS\Korvane\Uninstall Korvane.lnk" "$INSTDIR\Uninstall Korvane.exe"

  ; "Open with" for storyboards and unit files: a program id of each kind, listed with its
  ; extension, and the program itself under Applications. No default program is changed.
  WriteRegStr HKLM "Software\Classes\Korvane.Storyboard" "" "Korvane storyboard"
  WriteRegStr HKLM "Software\Classes\Korvane.Storyboard\DefaultIcon" "" '"$INSTDIR\korvane.exe",0'
  WriteRegStr HKLM "Software\Classes\Korvane.Storyboard\shell\open\command" "" '"$INSTDIR\korvane.exe" "%1"'
  WriteRegStr HKLM "Software\Classes\Korvane.Unit" "" "Civilization III unit animation"
  WriteRegStr HKLM "Software\Classes\Korvane.Unit\DefaultIcon" "" '"$INSTDIR\korvane.exe",0'
  WriteRegStr HKLM "Software\Classes\Korvane.Unit\shell\open\command" "" '"$INSTDIR\korvane.exe" "%1"'
  WriteRegStr HKLM "Software\Classes\.bmp\OpenWithProgids" "Korvane.Storyboard" ""
  WriteRegStr HKLM "Software\Classes\.flc\OpenWithProgids" "Korvane.Unit" ""
  WriteRegStr HKLM "Software\Classes\Applications\korvane.exe" "FriendlyAppName" "Korvane"
  WriteRegStr HKLM "Software\Classes\Applications\korvane.exe\shell\open\command" "" '"$INSTDIR\korvane.exe" "%1"'
  WriteRegStr HKLM "Software\Classes\Applications\korvane.exe\SupportedTypes" ".bmp" ""
  WriteRegStr HKLM "Software\Classes\Applications\korvane.exe\SupportedTypes" ".flc" ""

  WriteRegStr HKLM "Software\Korvane\Installer" "Folder" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Korvane"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Korvane developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\korvane.exe",0'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall Korvane.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall Korvane.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The folder joins the machine's PATH, so a new console finds korvane-cli. NSIS strings hold
; at most NSIS_MAX_STRLEN characters: a longer PATH would come back cut short, and writing it
; again would lose the rest, so such a PATH is left alone and the user told.
Section "Add korvane-cli to the PATH of every console" SectionPath
  ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
  StrLen $1 $0
  StrLen $2 $INSTDIR
  IntOp $1 $1 + $2
  ${If} $1 >= ${NSIS_MAX_STRLEN}
    MessageBox MB_OK|MB_ICONINFORMATION "The PATH of this computer is too long for the installer to change safely.$\r$\nAdd $INSTDIR to it by hand to run korvane-cli from any console." /SD IDOK
  ${Else}
    ${If} $0 == ""
      StrCpy $0 "$INSTDIR"
    ${Else}
      StrCpy $0 "$0;$INSTDIR"
    ${EndIf}
    WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$0"
    WriteRegDWORD HKLM "Software\Korvane\Installer" "AddedToPath" 1
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}
SectionEnd

; Removes "dir" from a ;-separated list: $0 the list, $1 the folder; the result in $0.
Function un.RemoveFromList
  StrCpy $2 ""  ; what is kept
  StrCpy $3 ""  ; the entry being read
  StrLen $4 $0
  StrCpy $5 0
  ${DoWhile} $5 <= $4
    StrCpy $6 $0 1 $5
    ${If} $6 == ";"
    ${OrIf} $5 == $4
      ${If} $3 != $1
      ${AndIf} $3 != ""
        ${If} $2 == ""
          StrCpy $2 $3
        ${Else}
          StrCpy $2 "$2;$3"
        ${EndIf}
      ${EndIf}
      StrCpy $3 ""
    ${Else}
      StrCpy $3 "$3$6"
    ${EndIf}
    IntOp $5 $5 + 1
  ${Loop}
  StrCpy $0 $2
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  ReadRegDWORD $7 HKLM "Software\Korvane\Installer" "AddedToPath"
  ${If} $7 == 1
    ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
    StrLen $4 $0
    ; A PATH that reached the string limit may have come back cut short: left as it is.
    ${If} $4 < ${NSIS_MAX_STRLEN}
      StrCpy $1 "$INSTDIR"
      Call un.RemoveFromList
      WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$0"
      SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
    ${EndIf}
  ${EndIf}

  !include "${LISTS}/uninstall-files.nsh"
  Delete "$INSTDIR\Uninstall Korvane.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\Korvane\Korvane.lnk"
  Delete "$SMPROGRAMS\Korvane\Uninstall Korvane.lnk"
  RMDir "$SMPROGRAMS\Korvane"

  DeleteRegKey HKLM "Software\Classes\Korvane.Storyboard"
  DeleteRegKey HKLM "Software\Classes\Korvane.Unit"
  DeleteRegValue HKLM "Software\Classes\.bmp\OpenWithProgids" "Korvane.Storyboard"
  DeleteRegValue HKLM "Software\Classes\.flc\OpenWithProgids" "Korvane.Unit"
  DeleteRegKey /ifempty HKLM "Software\Classes\.flc\OpenWithProgids"
  DeleteRegKey /ifempty HKLM "Software\Classes\.flc"
  DeleteRegKey HKLM "Software\Classes\Applications\korvane.exe"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Korvane"
  ; What the windows remembered (QSettings keeps it here) for the user who uninstalls.
  DeleteRegKey HKCU "Software\Korvane"
SectionEnd
