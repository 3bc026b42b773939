; The station's installer for 64-bit Windows. Built by the "instalador" target:
;   makensis -DVERSAO=<version> -DORIGEM=<folder of the files to install> -DSAIDA=<setup.exe> vitrix.nsi
; Silent: vitrix-<version>-setup.exe /S [/INICIAR | /QUIOSQUE] (/INICIAR: start the station at every logon;
; /QUIOSQUE: start the kiosk supervisor instead, which starts the station again after any end).
; Over an installed version (older, the same or newer alike) it installs in place, into the same folder, in the
; mode recorded (the uninstall key's "Modo": nenhum, iniciar or quiosque) unless an option asks for another.
; The supervisors running are told through the named event EVENTO_ATUALIZACAO: they close their stations,
; wait while it is set, then start the new version as the logon would (quiosque/QuiosqueWindows.cpp).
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
; Set from the moment the installer starts stopping the installed version until its files are all in place.
!define EVENTO_ATUALIZACAO "Global\Vitrix-Atualizacao"
; SYSTEM and the administrators own it; everyone, at any integrity level, may wait on it: the supervisors run
; as the stations' (standard) accounts, the installer often as SYSTEM under a software distribution tool.
!define SEGURANCA_EVENTO "D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x100000;;;WD)S:(ML;;NW;;;LW)"
; The running supervisor's file, renamed aside to make room for the new one; deleted at the next upgrade or
; restart.
!define SUPERVISOR_ANTIGO "vitrix-quiosque.antigo"

Var VersaoInstalada
Var ModoInstalado
; An installation from before the mode was recorded, whose supervisor knows nothing of the event.
Var Legado
Var Atualizacao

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
    ${If} $VersaoInstalada != ""
        DetailPrint "Vitrix $VersaoInstalada ($ModoInstalado) -> ${VERSAO}"
        Call PararVitrix
    ${EndIf}
    SetOutPath "$INSTDIR"
    ClearErrors
    File /r "${ORIGEM}\*.*"
    ; Silent, a file that cannot be written is skipped: the exit code says so instead.
    ${If} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "Não foi possível gravar todos os arquivos do Vitrix em $INSTDIR." /SD IDOK
        Abort
    ${EndIf}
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
    ; The mode's sections below write the shortcut and the mode again.
    Delete "$SMSTARTUP\Vitrix.lnk"
    WriteRegStr HKLM "${CHAVE_REMOCAO}" "Modo" "nenhum"
    WriteRegExpandStr HKLM "${CHAVE_EVENTOS}" "EventMessageFile" "$INSTDIR\vitrix.exe"
    ; Errors, warnings and information.
    WriteRegDWORD HKLM "${CHAVE_EVENTOS}" "TypesSupported" 7
    WriteRegDWORD HKLM "${CHAVE_REMOCAO}" "NoModify" 1
    WriteRegDWORD HKLM "${CHAVE_REMOCAO}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${CHAVE_REMOCAO}" "EstimatedSize" $0
SectionEnd

; For a kiosk account: the common Startup folder starts the station at the logon of any user, through the
; supervisor in its unwatched role (/UMAVEZ), which is there to bring the station back after an upgrade.
Section /o "Iniciar o Vitrix ao entrar no Windows" SecInicio
    CreateShortcut "$SMSTARTUP\Vitrix.lnk" "$INSTDIR\vitrix-quiosque.exe" "/UMAVEZ" "$INSTDIR\vitrix.exe"
    WriteRegStr HKLM "${CHAVE_REMOCAO}" "Modo" "iniciar"
SectionEnd

; The kiosk: the same shortcut, to the supervisor, which watches the station and starts it again.
Section /o "Modo quiosque: o Vitrix sempre de volta" SecQuiosque
    CreateShortcut "$SMSTARTUP\Vitrix.lnk" "$INSTDIR\vitrix-quiosque.exe"
    WriteRegStr HKLM "${CHAVE_REMOCAO}" "Modo" "quiosque"
SectionEnd

; Last: the supervisors waiting on the event start what the Startup shortcut now starts.
Section "-Retomar"
    Call LiberarVitrix
SectionEnd

Function .onInstFailed
    Call LiberarVitrix
FunctionEnd

; Whatever runs from the installed files, which Windows does not let us replace: supervisors told by the event
; close their stations and stay to start the new version; what still holds vitrix.exe after 20 s (a station
; started by hand, or whatever a supervisor could not close) is asked to close like a window, and ended 10 s
; later. A supervisor from before the event would start its station again: ended at once, with no successor
; (the new version then starts at the next logon).
Function PararVitrix
    System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "${SEGURANCA_EVENTO}", i 1, \
        *p .r1, p 0) i .r0'
    ${If} $0 = 0
        StrCpy $1 0
    ${EndIf}
    ; SECURITY_ATTRIBUTES: nLength, the padding before the pointer, lpSecurityDescriptor, bInheritHandle, padding.
    System::Call '*(i 24, i 0, p r1, i 0, i 0) p .r2'
    System::Call 'kernel32::CreateEventW(p r2, i 1, i 1, w "${EVENTO_ATUALIZACAO}") p .r0'
    StrCpy $Atualizacao $0
    System::Free $2
    ${If} $1 P<> 0
        System::Call 'kernel32::LocalFree(p r1)'
    ${EndIf}

    StrCpy $2 40
    ${If} $Legado == "1"
        nsExec::Exec '"$SYSDIR\taskkill.exe" /F /IM vitrix-quiosque.exe'
        Pop $0
        StrCpy $2 0
    ${EndIf}
    ; Half-seconds: asked to close at $2, ended 10 s later, given up 10 s after that.
    StrCpy $3 0
    ${Do}
        Call EstacaoLivre
        ${If} $0 = 1
            ${ExitDo}
        ${EndIf}
        ${If} $3 = $2
            nsExec::Exec '"$SYSDIR\taskkill.exe" /IM vitrix.exe'
            Pop $0
        ${EndIf}
        IntOp $4 $2 + 20
        ${If} $3 = $4
            nsExec::Exec '"$SYSDIR\taskkill.exe" /F /IM vitrix.exe'
            Pop $0
        ${EndIf}
        IntOp $4 $2 + 40
        ${If} $3 >= $4
            MessageBox MB_OK|MB_ICONSTOP "O Vitrix em execução não pôde ser fechado para a atualização." /SD IDOK
            Abort
        ${EndIf}
        Sleep 500
        IntOp $3 $3 + 1
    ${Loop}

    Delete /REBOOTOK "$INSTDIR\${SUPERVISOR_ANTIGO}"
    ${If} ${FileExists} "$INSTDIR\vitrix-quiosque.exe"
        ClearErrors
        FileOpen $0 "$INSTDIR\vitrix-quiosque.exe" a
        ${If} ${Errors}
            ; Windows renames a running program's file, though it does not let it be written.
            Rename "$INSTDIR\vitrix-quiosque.exe" "$INSTDIR\${SUPERVISOR_ANTIGO}"
        ${Else}
            FileClose $0
        ${EndIf}
    ${EndIf}
FunctionEnd

; $0: 1 when no process has vitrix.exe (and so the DLLs it loads) open.
Function EstacaoLivre
    StrCpy $0 1
    ${If} ${FileExists} "$INSTDIR\vitrix.exe"
        ClearErrors
        FileOpen $1 "$INSTDIR\vitrix.exe" a
        ${If} ${Errors}
            StrCpy $0 0
        ${Else}
            FileClose $1
        ${EndIf}
    ${EndIf}
FunctionEnd

Function LiberarVitrix
    ${If} $Atualizacao != ""
    ${AndIf} $Atualizacao P<> 0
        System::Call 'kernel32::ResetEvent(p $Atualizacao)'
        System::Call 'kernel32::CloseHandle(p $Atualizacao)'
    ${EndIf}
    StrCpy $Atualizacao ""
FunctionEnd

; An installation from before the mode was recorded: its mode is the Startup shortcut's target (IShellLinkW).
Function ModoDoAtalho
    StrCpy $ModoInstalado "nenhum"
    ${IfNot} ${FileExists} "$SMSTARTUP\Vitrix.lnk"
        Return
    ${EndIf}
    StrCpy $ModoInstalado "iniciar"
    System::Call 'ole32::CoCreateInstance(g "{00021401-0000-0000-C000-000000000046}", p 0, i 1, \
        g "{000214F9-0000-0000-C000-000000000046}", *p .r1) i .r0'
    ${If} $0 <> 0
        Return
    ${EndIf}
    ; IUnknown::QueryInterface for IPersistFile, IPersistFile::Load, IShellLinkW::GetPath.
    System::Call '$1->0(g "{0000010b-0000-0000-C000-000000000046}", *p .r2) i .r0'
    ${If} $0 = 0
        System::Call '$2->5(w "$SMSTARTUP\Vitrix.lnk", i 0) i .r0'
        ${If} $0 = 0
            System::Call '$1->3(w .r3, i ${NSIS_MAX_STRLEN}, p 0, i 0) i .r0'
            ${GetFileName} $3 $3
            ${If} $3 == "vitrix-quiosque.exe"
                StrCpy $ModoInstalado "quiosque"
            ${EndIf}
        ${EndIf}
        System::Call '$2->2()'
    ${EndIf}
    System::Call '$1->2()'
FunctionEnd

Function .onInit
    ; Only a 32-bit installer could start on a 32-bit Windows to say this (see docs/WINDOWS.md); kept for any
    ; emulation that reports the machine as 32-bit.
    ${IfNot} ${RunningX64}
        MessageBox MB_OK|MB_ICONSTOP "O Vitrix precisa do Windows de 64 bits (Windows 10 ou 11)." /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
    SetShellVarContext all
    ReadRegStr $VersaoInstalada HKLM "${CHAVE_REMOCAO}" "DisplayVersion"
    ReadRegStr $ModoInstalado HKLM "${CHAVE_REMOCAO}" "Modo"
    ; An upgrade stays where the installed version is.
    ReadRegStr $0 HKLM "${CHAVE_REMOCAO}" "InstallLocation"
    ${If} $0 != ""
        StrCpy $INSTDIR $0
    ${EndIf}
    StrCpy $Legado ""
    ${If} $VersaoInstalada != ""
    ${AndIf} $ModoInstalado == ""
        StrCpy $Legado "1"
        Call ModoDoAtalho
    ${EndIf}

    ; An option asks for a mode; without one, the installed mode stays (also preselected on the components page).
    StrCpy $2 $ModoInstalado
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/INICIAR" $1
    ${IfNot} ${Errors}
        StrCpy $2 "iniciar"
    ${EndIf}
    ClearErrors
    ${GetOptions} $0 "/QUIOSQUE" $1
    ${IfNot} ${Errors}
        StrCpy $2 "quiosque"
    ${EndIf}
    ${If} $2 == "iniciar"
        !insertmacro SelectSection ${SecInicio}
    ${ElseIf} $2 == "quiosque"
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
    Delete "$INSTDIR\${SUPERVISOR_ANTIGO}"
    Delete "$INSTDIR\desinstalar.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${CHAVE_REMOCAO}"
    ; The source goes; the events already logged stay in the log, as Windows keeps them.
    DeleteRegKey HKLM "${CHAVE_EVENTOS}"
SectionEnd
