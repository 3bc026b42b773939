// The Windows kiosk supervisor: starts the station beside it and starts it again 2 s after any end (Escape
// twice, a crash, a fatal start-up box); ends and restarts a station that never shows its waiting screen or
// that stops answering, as systemd does with the Linux kiosk session. Each restart goes to the Application
// event log (source "Vitrix") and to stderr.
//   vitrix-quiosque.exe
// The station tells it of its readiness and pings it from its event loop through two named events, named
// after VITRIX_SUPERVISOR; VITRIX_QUIOSQUE_ESTACAO names another station program, for tests.
#include "MensagensEventos.h"
#include "quiosque/VigiaEstacao.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <windows.h>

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

struct Evento {
    explicit Evento(const std::wstring& nome)
        : Alca(CreateEventW(nullptr, FALSE, FALSE, nome.c_str()))
    { }
    ~Evento() { CloseHandle(Alca); }
    HANDLE Alca;
};

// One station's life: from its start to its end, by itself or by the supervisor.
void RodarEstacao(const std::wstring& estacao, const LimitesVigia& limites, unsigned vez)
{
    const std::string base
        = "Local\\Vitrix-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(vez);
    Evento pronto(Largo(base + "-pronto"));
    Evento pulso(Largo(base + "-pulso"));
    SetEnvironmentVariableW(L"VITRIX_SUPERVISOR", Largo(base).c_str());
    const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(limites.Pulso).count();
    SetEnvironmentVariableW(L"WATCHDOG_USEC", std::to_wstring(micro).c_str());

    std::wstring linha = L"\"" + estacao + L"\"";
    STARTUPINFOW inicio {};
    inicio.cb = sizeof inicio;
    PROCESS_INFORMATION processo {};
    if (!CreateProcessW(estacao.c_str(), linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &inicio,
            &processo)) {
        Registrar(EVENTLOG_ERROR_TYPE,
            "vitrix-quiosque: cannot start the station (Windows error " + std::to_string(GetLastError())
                + ")");
        return;
    }
    CloseHandle(processo.hThread);

    const auto iniciada = Relogio::now();
    auto sinal = iniciada;
    bool pronta = false;
    Veredito veredito = Veredito::Aguardar;
    const HANDLE esperas[] = { processo.hProcess, pronto.Alca, pulso.Alca };
    for (;;) {
        const DWORD acordou = WaitForMultipleObjects(3, esperas, FALSE, 500);
        const auto agora = Relogio::now();
        if (acordou == WAIT_OBJECT_0)
            break;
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
    const bool normal = veredito == Veredito::Aguardar && codigo == 0;
    Registrar(
        normal ? EVENTLOG_INFORMATION_TYPE : EVENTLOG_WARNING_TYPE, TextoReinicio(veredito, codigo, limites));
}

} // namespace

int main()
{
    const LimitesVigia limites = LimitesDoAmbiente(Variavel);
    const std::wstring estacao = CaminhoEstacao();
    for (unsigned vez = 1;; ++vez) {
        RodarEstacao(estacao, limites, vez);
        Sleep(DWORD(limites.Pausa.count()));
    }
}
