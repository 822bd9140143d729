; The Windows installer of the program folder, for the user who runs it
; (no administrator rights): the folder under %LOCALAPPDATA%\Programs, a
; Start menu entry, "Open with" for .mid and .midi files and an uninstaller
; in the list of installed programs. CMake writes the version in; the
; makensis command line gives
;   /DFILES=file.nsh    the lines that install each file of the program
;                       folder (the zip's content)
;   /DREMOVE=file.nsh   the lines that remove them again
;   /DOUTFILE=setup.exe where the installer goes
; A 64-bit installer for the 64-bit programs.
Target amd64-unicode

!define PRODUCT "Tonkari MIDI Converter"
!define VERSION "@PROJECT_VERSION@"
!define PROGRAM "tonkari-converter.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TonkariMidiConverter"
!define APP_KEY "Software\Classes\Applications\${PROGRAM}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "@PROJECT_VERSION@.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "MIT License"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Install"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM}"

  ; "Open with" for MIDI files: the program as an application that opens
  ; them, listed under both extensions (the user's default stays as it was).
  WriteRegStr HKCU "${APP_KEY}" "FriendlyAppName" "${PRODUCT}"
  WriteRegStr HKCU "${APP_KEY}\shell\open\command" "" '"$INSTDIR\${PROGRAM}" "%1"'
  WriteRegStr HKCU "${APP_KEY}\SupportedTypes" ".mid" ""
  WriteRegStr HKCU "${APP_KEY}\SupportedTypes" ".midi" ""
  WriteRegStr HKCU "Software\Classes\.mid\OpenWithList\${PROGRAM}" "" ""
  WriteRegStr HKCU "Software\Classes\.midi\OpenWithList\${PROGRAM}" "" ""

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Tonkari MIDI Converter developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; The installed files, the converter's own work files, then the folders
  ; if nothing else is in them: files the user saved there stay.
  !include "${REMOVE}"
  Delete "$INSTDIR\bin\temp.mid"
  Delete "$INSTDIR\bin\temp.txt"
  Delete "$INSTDIR\bin\temp.asm"
  Delete "$INSTDIR\bin\temp.bin"
  Delete "$INSTDIR\bin\.lock"
  RMDir /r "$INSTDIR\bin\shown"
  RMDir "$INSTDIR\bin"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKCU "${APP_KEY}"
  DeleteRegKey HKCU "Software\Classes\.mid\OpenWithList\${PROGRAM}"
  DeleteRegKey /ifempty HKCU "Software\Classes\.mid\OpenWithList"
  DeleteRegKey /ifempty HKCU "Software\Classes\.mid"
  DeleteRegKey HKCU "Software\Classes\.midi\OpenWithList\${PROGRAM}"
  DeleteRegKey /ifempty HKCU "Software\Classes\.midi\OpenWithList"
  DeleteRegKey /ifempty HKCU "Software\Classes\.midi"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
