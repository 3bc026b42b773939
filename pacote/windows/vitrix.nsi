; The station's installer for 64-bit Windows. Built by the "instalador" target:
;   makensis -DVERSAO=<version> -DORIGEM=<folder of the files to install> -DSAIDA=<setup.exe> vitrix.nsi
; Silent: vitrix-<version>-setup.exe /S [/INICIAR | /QUIOSQUE] (/INICIAR: start the station at every logon;
; /QUIOSQUE: start the kiosk supervisor instead, which starts the station again after any end).
; The configuration (%ProgramData%\VELMOR\velmor.ini) belongs to the store's suite: never installed,
; changed or removed here.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestSupportedOS all

!include MUI2.nsh
!include x64.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define CHAVE_REMOCAO "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vitrix"
; The station's boxes go to the Application event log under this source; its one message ("%1", the line
; whole) is a message table inside vitrix.exe.
!define CHAVE_EVENTOS "SYSTEM\CurrentControlSet\Services\EventLog\Application\Vitrix"

Name "Vitrix ${VERSAO}"
OutFile "${SAIDA}"
InstallDir "$PROGRAMFILES64\Vitrix"
BrandingText "Vitrix ${VERSAO}"

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

Section "Vitrix" SecVitrix
    SectionIn RO
    SetOutPath "$INSTDIR"
    File /r "${ORIGEM}\*.*"
    WriteUninstaller "$INSTDIR\desinstalar.exe"

    CreateDirectory "$SMPROGRAMS\Vitrix"
    CreateShortcut "$SMPROGRAMS\Vitrix\Vitrix.lnk" "$INSTDIR\vitrix.exe"

    WriteRegStr HKLM "${CHAVE_REMOCAO}" "DisplayName" "Vitrix"
    WriteRegStr HKLM "${CHAVE_REMOCAO}" "DisplayVersion" "${VERSAO}"
    WriteRegStr HKLM "${CHAVE_REMOCAO}" "Publisher" "Vitrix"
    WriteRegStr HKLM "${CHAVE_REMOCAO}" "DisplayIcon" "$INSTDIR\vitrix.exe"
    WriteRegStr HKLM "${CHAVE_REMOCAO}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${CHAVE_REMOCAO}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
    WriteRegStr HKLM "${CHAVE_REMOCAO}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
    WriteRegExpandStr HKLM "${CHAVE_EVENTOS}" "EventMessageFile" "$INSTDIR\vitrix.exe"
    ; Errors, warnings and information.
    WriteRegDWORD HKLM "${CHAVE_EVENTOS}" "TypesSupported" 7
    WriteRegDWORD HKLM "${CHAVE_REMOCAO}" "NoModify" 1
    WriteRegDWORD HKLM "${CHAVE_REMOCAO}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${CHAVE_REMOCAO}" "EstimatedSize" $0
SectionEnd

; For a kiosk account: the common Startup folder starts the station at the logon of any user.
Section /o "Iniciar o Vitrix ao entrar no Windows" SecInicio
    CreateShortcut "$SMSTARTUP\Vitrix.lnk" "$INSTDIR\vitrix.exe"
SectionEnd

; The kiosk: the same shortcut, to the supervisor, which watches the station and starts it again.
Section /o "Modo quiosque: o Vitrix sempre de volta" SecQuiosque
    CreateShortcut "$SMSTARTUP\Vitrix.lnk" "$INSTDIR\vitrix-quiosque.exe"
SectionEnd

Function .onInit
    ; Only a 32-bit installer could start on a 32-bit Windows to say this (see docs/WINDOWS.md); kept for any
    ; emulation that reports the machine as 32-bit.
    ${IfNot} ${RunningX64}
        MessageBox MB_OK|MB_ICONSTOP "O Vitrix precisa do Windows de 64 bits (Windows 10 ou 11)." /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
    SetShellVarContext all
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/INICIAR" $1
    ${IfNot} ${Errors}
        !insertmacro SelectSection ${SecInicio}
    ${EndIf}
    ClearErrors
    ${GetOptions} $0 "/QUIOSQUE" $1
    ${IfNot} ${Errors}
        !insertmacro UnselectSection ${SecInicio}
        !insertmacro SelectSection ${SecQuiosque}
    ${EndIf}
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

; Only what the installer put there: the program's folder, its shortcuts, its registration and its event
; source.
Section "Uninstall"
    Delete "$SMSTARTUP\Vitrix.lnk"
    Delete "$SMPROGRAMS\Vitrix\Vitrix.lnk"
    RMDir "$SMPROGRAMS\Vitrix"
    RMDir /r "$INSTDIR\platforms"
    RMDir /r "$INSTDIR\sqldrivers"
    RMDir /r "$INSTDIR\styles"
    RMDir /r "$INSTDIR\imageformats"
    RMDir /r "$INSTDIR\espeak-ng-data"
    RMDir /r "$INSTDIR\licencas"
    Delete "$INSTDIR\*.dll"
    Delete "$INSTDIR\vitrix.exe"
    Delete "$INSTDIR\vitrix-quiosque.exe"
    Delete "$INSTDIR\desinstalar.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${CHAVE_REMOCAO}"
    ; The source goes; the events already logged stay in the log, as Windows keeps them.
    DeleteRegKey HKLM "${CHAVE_EVENTOS}"
SectionEnd
