; The Windows installer: for the player alone, without administrator rights, into
; %LOCALAPPDATA%\Programs\Valdorin; a Start-menu entry, saved games (.kdr) opening the game,
; and an uninstaller that Settings > Apps lists. Built by tools/windows/build.sh with
;   makensis -DVERSION=1.0.0 -DSTAGE=<portable folder> -DICON=<valdorin.ico> -DOUTFILE=<setup.exe>
; The game is 64-bit only, and so is the installer (which wine64 runs without 32-bit parts).
Target amd64-unicode
!include "MUI2.nsh"

!define APP "Valdorin"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
!define PROGID "Valdorin.SavedGame"

Name "${APP}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1029 "ProductName" "${APP}"
VIAddVersionKey /LANG=1029 "FileDescription" "Instalace hry ${APP}"
VIAddVersionKey /LANG=1029 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1029 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1029 "LegalCopyright" "The Valdorin team, MIT License"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\valdorin.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Czech"

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Valdorin"
  SetOutPath "$INSTDIR"
  File "${STAGE}\valdorin.exe"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\CTIMNE.txt"
  SetOutPath "$INSTDIR\budovy"
  File "${STAGE}\budovy\*.*"
  SetOutPath "$INSTDIR\fonts"
  File "${STAGE}\fonts\*.*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\valdorin.exe" "" "$INSTDIR\valdorin.exe" 0

  ; Saved games open the game; their type is the player's own (HKCU), so no rights are needed.
  WriteRegStr HKCU "Software\Classes\.kdr" "" "${PROGID}"
  WriteRegStr HKCU "Software\Classes\${PROGID}" "" "Uložená hra Valdorin"
  WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\valdorin.exe,0"
  WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\valdorin.exe" "%1"'

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Valdorin team"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\valdorin.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; Explorer shows the new file type at once.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\valdorin.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\CTIMNE.txt"
  Delete "$INSTDIR\budovy\*.bmp"
  Delete "$INSTDIR\budovy\*.png"
  RMDir "$INSTDIR\budovy"
  Delete "$INSTDIR\fonts\*.ttf"
  Delete "$INSTDIR\fonts\LICENSE.txt"
  RMDir "$INSTDIR\fonts"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${APP}.lnk"
  ; The file type only while it is still ours.
  ReadRegStr $0 HKCU "Software\Classes\.kdr" ""
  StrCmp $0 "${PROGID}" 0 +2
    DeleteRegKey HKCU "Software\Classes\.kdr"
  DeleteRegKey HKCU "Software\Classes\${PROGID}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
