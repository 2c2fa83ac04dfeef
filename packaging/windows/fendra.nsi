; The Windows installer, fendra-setup.exe, built by makensis from the Windows build:
;   makensis -DPROGRAM=<Fendra.scr> -DOUTFILE=<fendra-setup.exe> -DVERSION=<x.y.z> -DICON=<icon.ico> fendra.nsi
; It installs Fendra.scr for the current user (%LOCALAPPDATA%\Programs\Fendra), or with /ALLUSERS for
; every user of the machine (Program Files, which needs an administrator). Its components page offers
; to make Fendra the current screen saver, ticked; in a silent run /ACTIVE makes that choice.
; /S installs without asking; the uninstaller takes /S too.

; A 64-bit installer, as the program is: it runs where 32-bit programs cannot (Wine without wine32).
Target amd64-unicode
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"

Name "Fendra"
OutFile "${OUTFILE}"
RequestExecutionLevel user
SetCompressor /SOLID lzma
InstallDir "$LOCALAPPDATA\Programs\Fendra"
Icon "${ICON}"
UninstallIcon "${ICON}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Fendra"
; What the desktop's screen saver setting was before Fendra took it, so that the uninstaller can give
; it back (it is the user's own, also after a machine-wide install).
!define SAVED_KEY "Software\Fendra\Previous screen saver"
!define DESKTOP_KEY "Control Panel\Desktop"

; The user's own settings folder, for the settings of a copy that the user cannot write beside.
Var UserFolder

Page components
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; Copies the desktop value $0 into the saved key, with a mark whether it was there at all.
!macro SaveDesktopValue NAME
  ClearErrors
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "${NAME}"
  ${IfNot} ${Errors}
    WriteRegStr HKCU "${SAVED_KEY}" "${NAME}" $0
  ${EndIf}
!macroend

; Puts a saved desktop value back, or removes the value where there was none.
!macro RestoreDesktopValue NAME
  ClearErrors
  ReadRegStr $0 HKCU "${SAVED_KEY}" "${NAME}"
  ${If} ${Errors}
    DeleteRegValue HKCU "${DESKTOP_KEY}" "${NAME}"
  ${Else}
    WriteRegStr HKCU "${DESKTOP_KEY}" "${NAME}" $0
  ${EndIf}
!macroend

Section "-Fendra"
  SetOutPath "$INSTDIR"
  File "/oname=Fendra.scr" "${PROGRAM}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; Where the system lists the program to remove it again: the user's list, or the machine's (SHCTX
  ; follows the install's context).
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Fendra"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Fendra"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "https://example.org/fendra"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Fendra.scr,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The current screen saver is the user's choice in the desktop settings: the name of the program and
; the switch that lets the system start it when the computer is idle.
Section /o "Set as the current screen saver" SecActive
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ; A second install over the first keeps what was there before the first.
  ${If} $0 != "$INSTDIR\Fendra.scr"
    DeleteRegKey HKCU "${SAVED_KEY}"
    WriteRegStr HKCU "${SAVED_KEY}" "Taken" "1"
    !insertmacro SaveDesktopValue "SCRNSAVE.EXE"
    !insertmacro SaveDesktopValue "ScreenSaveActive"
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$INSTDIR\Fendra.scr"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
SectionEnd

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/ALLUSERS" $1
  ${IfNot} ${Errors}
    ; A folder chosen with /D stays chosen (the user's folders are named before the context changes).
    ${If} $INSTDIR == "$LOCALAPPDATA\Programs\Fendra"
      StrCpy $INSTDIR "$PROGRAMFILES64\Fendra"
    ${EndIf}
    SetShellVarContext all
  ${EndIf}
  ; A user who runs the installer wants the screen saver, as the system's own "Install" of a .scr
  ; makes it the current one: the choice is ticked on the page, and a silent run takes it from /ACTIVE.
  ClearErrors
  ${GetOptions} $0 "/ACTIVE" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecActive}
  ${EndIf}
  ${IfNot} ${Silent}
    !insertmacro SelectSection ${SecActive}
  ${EndIf}
FunctionEnd

Function un.onInit
  ; The folder of the settings is the user's, whatever the install's context.
  StrCpy $UserFolder "$APPDATA\Fendra"
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    SetShellVarContext all
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ; The screen saver setting is given back only where it still names this copy: a screen saver the
  ; user chose since is the user's.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  GetFullPathName /SHORT $1 "$INSTDIR\Fendra.scr"
  ReadRegStr $2 HKCU "${SAVED_KEY}" "Taken"
  ${If} $0 == "$INSTDIR\Fendra.scr"
  ${OrIf} $0 == $1
    ${If} $2 == "1"
      !insertmacro RestoreDesktopValue "SCRNSAVE.EXE"
      !insertmacro RestoreDesktopValue "ScreenSaveActive"
    ${Else}
      ; Chosen in the desktop settings, not by the installer: nothing to give back, but the name of
      ; a file that goes now must go too.
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${EndIf}
  ${EndIf}
  DeleteRegKey HKCU "${SAVED_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Fendra"
  Delete "$INSTDIR\Fendra.scr"
  Delete "$INSTDIR\Fendra.ini"
  Delete "$INSTDIR\Fendra_Obj.bmp"
  Delete "$INSTDIR\Fendra_Back.bmp"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$UserFolder\Fendra.ini"
  Delete "$UserFolder\Fendra_Obj.bmp"
  Delete "$UserFolder\Fendra_Back.bmp"
  RMDir "$UserFolder"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
