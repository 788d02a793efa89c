; Kirlat's installer for Windows 10 and later, x64. It installs for the user who runs it, without an
; administrator's rights, into %LOCALAPPDATA%\Programs\Kirlat, with an entry "Kirlat" in the Start
; menu and an uninstaller in the system's list of programs; on request it puts the folder on the
; user's PATH, so that "kirlat" runs from any console. "/S" installs silently, "/S /PATH" silently
; with the PATH. packaging/windows/CMakeLists.txt makes it with
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.2.0.12 -DPRODUCT_VERSION=1.2.0.0 -DPUBLISHER=...
;            -DFILES=files.nsh -DICON=kirlat.ico -DOUTFILE=kirlat-1.2.0.12-setup.exe kirlat.nsi
; where files.nsh (nsis_files.cmake) lists the files of the folder that is shipped.

; An x64 installer: the default one, for 32-bit x86, does not start where Windows runs only 64-bit
; programs, and would see the 32-bit view of the registry.
Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestSupportedOS Win10
ManifestDPIAware true
SetCompressor /SOLID lzma

!include FileFunc.nsh
!include LogicLib.nsh
!include MUI2.nsh
!include Sections.nsh
!include WinMessages.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kirlat"
!define ENVIRONMENT_KEY "Environment"

Name "Kirlat"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Kirlat"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Kirlat ${VERSION}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductName" "Kirlat"
VIAddVersionKey /LANG=1049 "FileDescription" "Kirlat ${VERSION}: установка"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${PRODUCT_VERSION}"
VIAddVersionKey /LANG=1049 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\kirlat.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; Russian first: the language of a system whose own is neither.
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "English"
LangString ProgramName ${LANG_RUSSIAN} "Kirlat"
LangString ProgramName ${LANG_ENGLISH} "Kirlat"
LangString PathName ${LANG_RUSSIAN} "Добавить папку программы в PATH (команда kirlat в любой консоли)"
LangString PathName ${LANG_ENGLISH} "Add the program's folder to PATH (the command kirlat in any console)"
LangString PathTooLong ${LANG_RUSSIAN} "Переменная PATH слишком длинная, её нельзя изменить; папка в неё не добавлена:"
LangString PathTooLong ${LANG_ENGLISH} "PATH is too long to be changed; the folder was not added to it:"
LangString PathLeft ${LANG_RUSSIAN} "Переменная PATH слишком длинная, её нельзя изменить; уберите из неё папку сами:"
LangString PathLeft ${LANG_ENGLISH} "PATH is too long to be changed; take the folder out of it yourself:"

; --- The user's PATH, HKCU\Environment\Path: a list of folders parted by ";", with the variables
; (%USERPROFILE%) that Windows expands in it, and so written back as REG_EXPAND_SZ.

; $0 the list, $1 a folder: $2 the list without the folder (in any letter case, with or without a
; "\" at its end), every other entry, the empty ones too, kept as it stood.
!macro PATH_WITHOUT prefix
  Function ${prefix}PathWithout
    Push $3
    Push $4
    Push $5
    Push $6
    StrCpy $2 ""
    StrCpy $4 "$0;"   ; what is left to read, each entry ended by ";"
    StrCpy $6 "first"
    ${Do}
      StrCpy $5 0
      ${Do}
        StrCpy $3 $4 1 $5
        ${IfThen} $3 == ";" ${|} ${ExitDo} ${|}
        IntOp $5 $5 + 1
      ${Loop}
      StrCpy $3 $4 $5
      IntOp $5 $5 + 1
      StrCpy $4 $4 "" $5
      ${If} $3 != $1
      ${AndIf} $3 != "$1\"
        ${If} $6 == "first"
          StrCpy $2 $3
        ${Else}
          StrCpy $2 "$2;$3"
        ${EndIf}
        StrCpy $6 ""
      ${EndIf}
    ${LoopUntil} $4 == ""
    Pop $6
    Pop $5
    Pop $4
    Pop $3
  FunctionEnd
!macroend
!insertmacro PATH_WITHOUT ""
!insertmacro PATH_WITHOUT "un."

; $0 the user's PATH and $7 "yes" when it can be changed: "no" when it is there but could not be
; read whole (NSIS reads no string longer than NSIS_MAX_STRLEN), "none" when there is none.
!macro READ_PATH prefix
  Function ${prefix}ReadPath
    StrCpy $0 ""
    StrCpy $7 "none"
    StrCpy $8 0
    ${Do}
      EnumRegValue $9 HKCU "${ENVIRONMENT_KEY}" $8
      ${IfThen} $9 == "" ${|} ${ExitDo} ${|}
      ${If} $9 == "Path"
        ClearErrors
        ReadRegStr $0 HKCU "${ENVIRONMENT_KEY}" "Path"
        StrCpy $7 "yes"
        ${IfThen} ${Errors} ${|} StrCpy $7 "no" ${|}
        ${ExitDo}
      ${EndIf}
      IntOp $8 $8 + 1
    ${Loop}
  FunctionEnd
!macroend
!insertmacro READ_PATH ""
!insertmacro READ_PATH "un."

; Tells every window that the environment changed, so that Explorer starts the next console with it.
!macro ANNOUNCE_ENVIRONMENT
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
!macroend

Function AddToPath
  Call ReadPath
  StrCpy $1 "$INSTDIR"
  ${If} $7 == "no"
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathTooLong)$\r$\n$INSTDIR" /SD IDOK
    Return
  ${EndIf}
  Call PathWithout
  ${If} $2 != $0
    Return   ; it is there already, and stays where it stands
  ${EndIf}
  ${If} $0 != ""
    StrLen $3 "$0;$INSTDIR"
    ${If} $3 >= ${NSIS_MAX_STRLEN}
      MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathTooLong)$\r$\n$INSTDIR" /SD IDOK
      Return
    ${EndIf}
    WriteRegExpandStr HKCU "${ENVIRONMENT_KEY}" "Path" "$0;$INSTDIR"
  ${Else}
    WriteRegExpandStr HKCU "${ENVIRONMENT_KEY}" "Path" "$INSTDIR"
  ${EndIf}
  ; The uninstaller takes off only what was put on.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "PathEntry" "$INSTDIR"
  !insertmacro ANNOUNCE_ENVIRONMENT
FunctionEnd

Function un.RemoveFromPath
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "PathEntry"
  ${IfThen} $1 == "" ${|} Return ${|}
  Call un.ReadPath
  ${If} $7 == "no"
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathLeft)$\r$\n$1" /SD IDOK
    Return
  ${EndIf}
  ${IfThen} $7 == "none" ${|} Return ${|}
  Call un.PathWithout
  ${If} $2 == ""
    DeleteRegValue HKCU "${ENVIRONMENT_KEY}" "Path"
  ${Else}
    WriteRegExpandStr HKCU "${ENVIRONMENT_KEY}" "Path" $2
  ${EndIf}
  !insertmacro ANNOUNCE_ENVIRONMENT
FunctionEnd

; --- Installing

Section "$(ProgramName)" ProgramSection
  SectionIn RO
  !insertmacro KIRLAT_INSTALL_FILES
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The entry starts the program in the user's documents, which the first open dialog then shows.
  SetOutPath "$DOCUMENTS"
  CreateShortcut "$SMPROGRAMS\Kirlat.lnk" "$INSTDIR\kirlat.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Kirlat"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kirlat.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize ${ProgramSection} $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Off unless chosen, on the components page or by /PATH.
Section /o "$(PathName)" PathSection
  Call AddToPath
SectionEnd

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PATH" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${PathSection}
  ${EndIf}
FunctionEnd

; --- Uninstalling: what was installed, and nothing else.

Section "Uninstall"
  Call un.RemoveFromPath
  Delete "$SMPROGRAMS\Kirlat.lnk"
  !insertmacro KIRLAT_REMOVE_FILES
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The folder and the key above, if they hold nothing else now: on a new account the installer was
  ; the first to make them. The folder above one the user chose stays.
  ${If} "$INSTDIR" == "$LOCALAPPDATA\Programs\Kirlat"
    RMDir "$LOCALAPPDATA\Programs"
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
SectionEnd
