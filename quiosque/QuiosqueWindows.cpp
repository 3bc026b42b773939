// vitrix-quiosque.exe, the Windows kiosk supervisor, which on Windows is the kiosk mode itself (the Startup
// shortcut starts it instead of the station): starts the station beside it and starts it again 2 s after any
// end (Escape twice, a crash, a fatal start-up box); ends and restarts a station that never shows its waiting
// screen or that stops answering. On Linux those jobs are the restart loop vitrix-repetidor's and systemd's
// watchdog's; nothing here is vitrix-sessao's. Each restart goes to the Application event log (source
// "Vitrix") and to stderr.
//   vitrix-quiosque.exe [/UMAVEZ]
// /UMAVEZ, the station at logon without the kiosk: the station is started once and not watched, and the
// supervisor ends with it; it is there to carry the station over an update.
// The station tells it of its readiness and pings it from its event loop through two named events, named
// after VITRIX_SUPERVISOR; VITRIX_QUIOSQUE_ESTACAO names another station program, for tests.
// An update: the installer keeps the named event Global\Vitrix-Atualizacao set while it replaces the files.
// The supervisor then closes its station, waits for the event to go, starts what the logon starts (the
// common Startup folder's Vitrix.lnk, just written for the mode installed) and ends: so the new version comes
// back in the same session, as the same user, whoever ran the installer. Its own running file is the one the
// installer renames aside instead of replacing, and it is linked statically to hold no other.
#include "MensagensEventos.h"
#include "quiosque/VigiaEstacao.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

namespace {

using Relogio = std::chrono::steady_clock;

std::wstring Largo(const std::string& texto)
{
    return std::wstring(texto.begin(), texto.end());
}

std::string Variavel(const char* nome)
{
    const char* valor = std::getenv(nome);
    return valor ? valor : "";
}

std::wstring CaminhoEstacao()
{
    const std::string outra = Variavel("VITRIX_QUIOSQUE_ESTACAO");
    if (!outra.empty())
        return Largo(outra);
    wchar_t proprio[MAX_PATH];
    const DWORD tamanho = GetModuleFileNameW(nullptr, proprio, MAX_PATH);
    std::wstring caminho(proprio, tamanho);
    return caminho.substr(0, caminho.find_last_of(L"\\/") + 1) + L"vitrix.exe";
}

void Registrar(WORD tipo, const std::string& linha)
{
    std::fprintf(stderr, "%s\n", linha.c_str());
    std::fflush(stderr);
    static const HANDLE fonte = RegisterEventSourceW(nullptr, L"Vitrix");
    if (!fonte)
        return;
    const std::wstring texto = Largo(linha);
    const wchar_t* textos[] = { texto.c_str() };
    ReportEventW(fonte, tipo, 0, MSG_LINHA_VITRIX, nullptr, 1, 0, textos, nullptr);
}

const wchar_t* const EventoAtualizacao = L"Global\\Vitrix-Atualizacao";

// A station asked to close gets this long before it is ended.
constexpr int SegundosParaFechar = 10;

enum class Desfecho { Terminou, Atualizacao };

// Opened and closed at each look: a handle kept here would keep the event alive after the installer's end.
// The event goes with the installer's process at the latest, however that ends.
bool AtualizacaoEmCurso()
{
    const HANDLE evento = OpenEventW(SYNCHRONIZE, FALSE, EventoAtualizacao);
    if (!evento)
        return false;
    const bool sinalizado = WaitForSingleObject(evento, 0) == WAIT_OBJECT_0;
    CloseHandle(evento);
    return sinalizado;
}

BOOL CALLBACK PedirFechamento(HWND janela, LPARAM processo)
{
    DWORD dono = 0;
    GetWindowThreadProcessId(janela, &dono);
    if (dono == DWORD(processo) && IsWindowVisible(janela))
        PostMessageW(janela, WM_CLOSE, 0, 0);
    return TRUE;
}

// As a click on each window's close box: a box closes first (a modal box keeps the main window from closing),
// then the main window, which ends the station with exit code 0. Ended after SegundosParaFechar.
void FecharEstacao(const PROCESS_INFORMATION& processo)
{
    for (int segundo = 0; segundo < SegundosParaFechar; ++segundo) {
        EnumWindows(PedirFechamento, LPARAM(processo.dwProcessId));
        if (WaitForSingleObject(processo.hProcess, 1000) == WAIT_OBJECT_0) {
            Registrar(EVENTLOG_INFORMATION_TYPE,
                "vitrix-quiosque: an update is being installed; closed the station");
            return;
        }
    }
    TerminateProcess(processo.hProcess, 1);
    WaitForSingleObject(processo.hProcess, 10000);
    Registrar(EVENTLOG_WARNING_TYPE,
        "vitrix-quiosque: an update is being installed; the station did not close in "
            + std::to_string(SegundosParaFechar) + " s; ended it");
}

// The pause between a station's end and the next start, cut short by an update.
Desfecho Pausar(std::chrono::milliseconds pausa)
{
    const auto fim = Relogio::now() + pausa;
    while (Relogio::now() < fim) {
        if (AtualizacaoEmCurso())
            return Desfecho::Atualizacao;
        Sleep(100);
    }
    return AtualizacaoEmCurso() ? Desfecho::Atualizacao : Desfecho::Terminou;
}

enum class Sucessor { Iniciado, Nenhum, Falhou };

// What the logon starts, for the user of this session: none when the mode installed starts nothing.
Sucessor IniciarComoNoLogon()
{
    wchar_t pasta[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_COMMON_STARTUP, nullptr, SHGFP_TYPE_CURRENT, pasta)))
        return Sucessor::Falhou;
    const std::wstring atalho = std::wstring(pasta) + L"\\Vitrix.lnk";
    if (GetFileAttributesW(atalho.c_str()) == INVALID_FILE_ATTRIBUTES)
        return Sucessor::Nenhum;
    // Our station's events die with us; the successor names its own.
    SetEnvironmentVariableW(L"VITRIX_SUPERVISOR", nullptr);
    SetEnvironmentVariableW(L"WATCHDOG_USEC", nullptr);
    // A shortcut may be opened by a shell extension, which wants COM.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOW execucao {};
    execucao.cbSize = sizeof execucao;
    execucao.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    execucao.lpFile = atalho.c_str();
    execucao.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&execucao) ? Sucessor::Iniciado : Sucessor::Falhou;
}

// After the files are replaced, the new version in our place; true when this supervisor's part is over.
bool PassarAdiante()
{
    while (AtualizacaoEmCurso())
        Sleep(500);
    switch (IniciarComoNoLogon()) {
    case Sucessor::Iniciado:
        Registrar(
            EVENTLOG_INFORMATION_TYPE, "vitrix-quiosque: the update is over; started the version installed");
        return true;
    case Sucessor::Nenhum:
        Registrar(EVENTLOG_INFORMATION_TYPE,
            "vitrix-quiosque: the update is over; the mode installed starts nothing at logon; ending");
        return true;
    case Sucessor::Falhou:
        break;
    }
    Registrar(EVENTLOG_ERROR_TYPE,
        "vitrix-quiosque: the update is over but what the logon starts did not start (Windows error "
            + std::to_string(GetLastError()) + "); starting the station again");
    return false;
}

// Unnamed when the name is empty: a station that is not watched has none to signal.
struct Evento {
    explicit Evento(const std::wstring& nome)
        : Alca(CreateEventW(nullptr, FALSE, FALSE, nome.empty() ? nullptr : nome.c_str()))
    { }
    ~Evento() { CloseHandle(Alca); }
    HANDLE Alca;
};

// One station's life: from its start to its end, by itself, by the supervisor or for an update. Unwatched
// (/UMAVEZ), the station is only waited for.
Desfecho RodarEstacao(const std::wstring& estacao, const LimitesVigia& limites, unsigned vez, bool vigiar)
{
    if (AtualizacaoEmCurso())
        return Desfecho::Atualizacao;
    const std::string base
        = "Local\\Vitrix-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(vez);
    Evento pronto(vigiar ? Largo(base + "-pronto") : L"");
    Evento pulso(vigiar ? Largo(base + "-pulso") : L"");
    if (vigiar) {
        SetEnvironmentVariableW(L"VITRIX_SUPERVISOR", Largo(base).c_str());
        const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(limites.Pulso).count();
        SetEnvironmentVariableW(L"WATCHDOG_USEC", std::to_wstring(micro).c_str());
    } else {
        SetEnvironmentVariableW(L"VITRIX_SUPERVISOR", nullptr);
        SetEnvironmentVariableW(L"WATCHDOG_USEC", nullptr);
    }

    std::wstring linha = L"\"" + estacao + L"\"";
    STARTUPINFOW inicio {};
    inicio.cb = sizeof inicio;
    PROCESS_INFORMATION processo {};
    if (!CreateProcessW(estacao.c_str(), linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &inicio,
            &processo)) {
        Registrar(EVENTLOG_ERROR_TYPE,
            "vitrix-quiosque: cannot start the station (Windows error " + std::to_string(GetLastError())
                + ")");
        return Desfecho::Terminou;
    }
    CloseHandle(processo.hThread);

    const auto iniciada = Relogio::now();
    auto sinal = iniciada;
    bool pronta = false;
    Veredito veredito = Veredito::Aguardar;
    const HANDLE esperas[] = { processo.hProcess, pronto.Alca, pulso.Alca };
    for (;;) {
        const DWORD acordou = WaitForMultipleObjects(vigiar ? 3 : 1, esperas, FALSE, 500);
        const auto agora = Relogio::now();
        if (acordou == WAIT_OBJECT_0)
            break;
        if (AtualizacaoEmCurso()) {
            FecharEstacao(processo);
            CloseHandle(processo.hProcess);
            return Desfecho::Atualizacao;
        }
        if (!vigiar)
            continue;
        if (acordou == WAIT_OBJECT_0 + 1 || acordou == WAIT_OBJECT_0 + 2) {
            pronta = pronta || acordou == WAIT_OBJECT_0 + 1;
            sinal = agora;
        }
        using std::chrono::duration_cast;
        using std::chrono::milliseconds;
        veredito = JulgarEstacao(pronta, duration_cast<milliseconds>(agora - iniciada),
            duration_cast<milliseconds>(agora - sinal), limites);
        if (veredito != Veredito::Aguardar) {
            TerminateProcess(processo.hProcess, 1);
            WaitForSingleObject(processo.hProcess, 10000);
            break;
        }
    }
    DWORD codigo = 0;
    GetExitCodeProcess(processo.hProcess, &codigo);
    CloseHandle(processo.hProcess);
    // Ended during an update (the installer also closes the stations it finds still running): not started
    // again here.
    if (AtualizacaoEmCurso()) {
        Registrar(EVENTLOG_INFORMATION_TYPE,
            "vitrix-quiosque: an update is being installed; the station ended with exit code "
                + std::to_string(codigo));
        return Desfecho::Atualizacao;
    }
    if (vigiar) {
        const bool normal = veredito == Veredito::Aguardar && codigo == 0;
        Registrar(normal ? EVENTLOG_INFORMATION_TYPE : EVENTLOG_WARNING_TYPE,
            TextoReinicio(veredito, codigo, limites));
    }
    return Desfecho::Terminou;
}

} // namespace

int main(int argc, char** argv)
{
    const bool vigiar = !(argc > 1 && _stricmp(argv[1], "/UMAVEZ") == 0);
    const LimitesVigia limites = LimitesDoAmbiente(Variavel);
    const std::wstring estacao = CaminhoEstacao();
    for (unsigned vez = 1;; ++vez) {
        Desfecho desfecho = RodarEstacao(estacao, limites, vez, vigiar);
        if (desfecho == Desfecho::Terminou) {
            if (!vigiar)
                return 0;
            desfecho = Pausar(limites.Pausa);
        }
        if (desfecho == Desfecho::Atualizacao && PassarAdiante())
            return 0;
    }
}
