; The Windows installer, fendra-setup.exe, built by makensis from the Windows build:
;   makensis -DPROGRAM=<Fendra.scr> -DOUTFILE=<fendra-setup.exe> -DVERSION=<x.y.z> fendra.nsi
; It installs Fendra.scr for the current user (%LOCALAPPDATA%\Programs\Fendra), or with /ALLUSERS for
; every user of the machine (Program Files, which needs an administrator). With /ACTIVE it also makes
; Fendra the current screen saver. /S installs without asking; the uninstaller takes /S too.

; A 64-bit installer, as the program is: it runs where 32-bit programs cannot (Wine without wine32).
Target amd64-unicode
!include "FileFunc.nsh"
!include "LogicLib.nsh"

Name "Fendra"
OutFile "${OUTFILE}"
RequestExecutionLevel user
SetCompressor /SOLID lzma
InstallDir "$LOCALAPPDATA\Programs\Fendra"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Fendra"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/ALLUSERS" $1
  ${IfNot} ${Errors}
    SetShellVarContext all
    StrCpy $INSTDIR "$PROGRAMFILES64\Fendra"
  ${EndIf}
FunctionEnd

Section "Fendra"
  SetOutPath "$INSTDIR"
  File "/oname=Fendra.scr" "${PROGRAM}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; Where the system lists the program to remove it again: the user's list, or the machine's.
  ${If} $INSTDIR == "$PROGRAMFILES64\Fendra"
    StrCpy $2 "HKLM"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Fendra"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ${Else}
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Fendra"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ${EndIf}
  ; The current screen saver is the user's choice in the desktop settings.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/ACTIVE" $1
  ${IfNot} ${Errors}
    WriteRegStr HKCU "Control Panel\Desktop" "SCRNSAVE.EXE" "$INSTDIR\Fendra.scr"
    WriteRegStr HKCU "Control Panel\Desktop" "ScreenSaveActive" "1"
  ${EndIf}
SectionEnd

Section "Uninstall"
  ; The screen saver setting goes only where it names this copy.
  ReadRegStr $0 HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  ${If} $0 == "$INSTDIR\Fendra.scr"
    DeleteRegValue HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  ${EndIf}
  Delete "$INSTDIR\Fendra.scr"
  Delete "$INSTDIR\Fendra.ini"
  Delete "$INSTDIR\Fendra_Obj.bmp"
  Delete "$INSTDIR\Fendra_Back.bmp"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
