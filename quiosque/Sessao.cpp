// vitrix-sessao, the Linux kiosk session's supervisor and the unit's main process: it runs the session
// (vitrix-compositor, then sway or xinit) and stands between it and systemd. Linux only, and no restart loop:
// the station's restarts inside the session are vitrix-repetidor's, the session's own are systemd's.
//   vitrix-sessao <command> [arguments]
// Why it exists: the unit opens a login session (PAMName=), and logind moves the unit's processes into
// that session's scope. systemd then takes notifications only from the main process and no longer ends
// the session's processes when the unit stops. So the supervisor gives the session a notification socket
// of its own and passes readiness and watchdog pings on as the main process; and whatever ends it (stop,
// the watchdog's signal, the session's own end) it ends every process beneath it before it goes.
#include "comum/EnvioAviso.h"
#include "quiosque/ProcessosSessao.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// What the session gets to end on its own, after its signal, before it is killed.
constexpr auto EsperaTermino = std::chrono::seconds(5);

void Avisar(const char* formato, const char* detalhe)
{
    std::fprintf(stderr, "vitrix-sessao: ");
    std::fprintf(stderr, formato, detalhe);
    std::fputc('\n', stderr);
}

void ColherTerminados()
{
    while (::waitpid(-1, nullptr, WNOHANG) > 0) { }
}

bool SinalizarSessao(int sinal)
{
    const auto sessao = ProcessosDaSessao(::getpid(), LerProcessos());
    for (const pid_t pid : sessao) {
        ::kill(pid, sinal);
        // A stopped process would keep its signal pending for ever.
        if (sinal != SIGKILL)
            ::kill(pid, SIGCONT);
    }
    return !sessao.empty();
}

// The supervisor is the subreaper of everything beneath it, so processes that left their parents are found
// and reaped here too.
void EncerrarSessao(int sinal)
{
    const auto limite = std::chrono::steady_clock::now() + EsperaTermino;
    bool restam = SinalizarSessao(sinal);
    while (restam && std::chrono::steady_clock::now() < limite) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ColherTerminados();
        restam = !ProcessosDaSessao(::getpid(), LerProcessos()).empty();
    }
    while (SinalizarSessao(SIGKILL)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ColherTerminados();
    }
}

class SoqueteSessao {
public:
    // In the session's runtime folder (only its user reaches it), else in the unit's private /tmp.
    bool Abrir()
    {
        const char* base = std::getenv("XDG_RUNTIME_DIR");
        m_Pasta = std::string(base && *base ? base : "/tmp") + "/vitrix-sessao.XXXXXX";
        if (!::mkdtemp(m_Pasta.data())) {
            m_Pasta.clear();
            return false;
        }
        m_Caminho = m_Pasta + "/avisos";
        sockaddr_un endereco {};
        if (m_Caminho.size() >= sizeof endereco.sun_path)
            return false;
        endereco.sun_family = AF_UNIX;
        std::memcpy(endereco.sun_path, m_Caminho.c_str(), m_Caminho.size());
        m_Soquete = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        return m_Soquete >= 0
            && ::bind(m_Soquete, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) == 0;
    }

    ~SoqueteSessao()
    {
        if (m_Soquete >= 0)
            ::close(m_Soquete);
        if (!m_Caminho.empty())
            ::unlink(m_Caminho.c_str());
        if (!m_Pasta.empty())
            ::rmdir(m_Pasta.c_str());
    }

    int Descritor() const { return m_Soquete; }
    const std::string& Caminho() const { return m_Caminho; }

    // Each waiting notification, filtered, to the service manager's socket (if there is one). True once
    // the station has said it is ready.
    bool Repassar(const char* gerente) const
    {
        char dados[4096];
        ssize_t lidos;
        bool pronta = false;
        while ((lidos = ::recv(m_Soquete, dados, sizeof dados, 0)) >= 0) {
            const std::string aviso = AvisoRepassado(std::string(dados, size_t(lidos)));
            pronta = pronta || ("\n" + aviso + "\n").find("\nREADY=1\n") != std::string::npos;
            if (gerente && !aviso.empty())
                EnviarAviso(gerente, aviso);
        }
        return pronta;
    }

private:
    std::string m_Pasta;
    std::string m_Caminho;
    int m_Soquete = -1;
};

pid_t IniciarSessao(char** comando, const sigset_t& original, const std::string& avisos)
{
    const pid_t filho = ::fork();
    if (filho != 0)
        return filho;
    ::sigprocmask(SIG_SETMASK, &original, nullptr);
    if (avisos.empty())
        ::unsetenv("NOTIFY_SOCKET");
    else
        ::setenv("NOTIFY_SOCKET", avisos.c_str(), 1);
    // The pings now come from another process than the one systemd named.
    ::unsetenv("WATCHDOG_PID");
    ::execvp(comando[0], comando);
    Avisar("cannot run %s", std::strerror(errno));
    ::_exit(127);
}

int CodigoDeSaida(int estado)
{
    if (WIFEXITED(estado))
        return WEXITSTATUS(estado);
    return 128 + WTERMSIG(estado);
}

std::string ComoTerminou(int estado)
{
    if (WIFEXITED(estado))
        return "exit code " + std::to_string(WEXITSTATUS(estado));
    return "signal " + std::to_string(WTERMSIG(estado))
        + (WCOREDUMP(estado) || WTERMSIG(estado) == SIGSEGV ? ", a crash" : "");
}

std::chrono::seconds PausaAposFalha()
{
    const char* texto = std::getenv("VITRIX_SESSAO_PAUSA_FALHA");
    int segundos = 30;
    if (texto && *texto) {
        const auto [fim, erro] = std::from_chars(texto, texto + std::strlen(texto), segundos);
        if (erro != std::errc() || *fim != '\0' || segundos < 0)
            segundos = 30;
    }
    return std::chrono::seconds(segundos);
}

// A session that ends before the station was ever on the screen (the compositor cannot open the screen,
// say) would be started again every few seconds for ever, a black screen and a journal of restarts: it
// says what a technician can check, then waits before the unit tries again. A stop still ends the wait.
// Returns false when a stop came during the wait.
bool EsperarAposFalha(int estado, int descritorSinais)
{
    const std::chrono::seconds pausa = PausaAposFalha();
    std::fprintf(stderr,
        "vitrix-sessao: the session ended (%s) before the station reached its waiting screen: the compositor "
        "could not show a screen, or the station could not start. Their own messages are above, in this "
        "session's journal (journalctl -b -t vitrix-quiosque). A screen whose graphics card has no driver "
        "needs WLR_RENDERER=pixman, the session's default. Trying again in %lld s.\n",
        ComoTerminou(estado).c_str(), static_cast<long long>(pausa.count()));
    pollfd espera { descritorSinais, POLLIN, 0 };
    const auto limite = std::chrono::steady_clock::now() + pausa;
    for (auto agora = std::chrono::steady_clock::now(); agora < limite;
         agora = std::chrono::steady_clock::now()) {
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - agora);
        if (::poll(&espera, 1, int(resta.count()) + 1) <= 0)
            continue;
        signalfd_siginfo sinal {};
        if (::read(descritorSinais, &sinal, sizeof sinal) == sizeof sinal && sinal.ssi_signo != SIGCHLD)
            return false;
        ColherTerminados();
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vitrix-sessao <command> [arguments]\n");
        return 2;
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);

    sigset_t sinais;
    sigset_t original;
    sigemptyset(&sinais);
    for (const int sinal : { SIGCHLD, SIGTERM, SIGINT, SIGHUP, SIGABRT, SIGQUIT })
        sigaddset(&sinais, sinal);
    ::sigprocmask(SIG_BLOCK, &sinais, &original);
    const int descritorSinais = ::signalfd(-1, &sinais, SFD_CLOEXEC);

    const char* gerente = std::getenv("NOTIFY_SOCKET");
    SoqueteSessao soquete;
    if (!soquete.Abrir())
        Avisar("no notification socket for the session: %s", std::strerror(errno));
    const std::string avisos = soquete.Descritor() >= 0 ? soquete.Caminho() : std::string();

    const pid_t sessao = IniciarSessao(argv + 1, original, avisos);
    if (sessao < 0) {
        Avisar("cannot start the session: %s", std::strerror(errno));
        return 1;
    }

    // Without a socket its entry is -1, which poll passes over.
    pollfd esperas[] = { { descritorSinais, POLLIN, 0 }, { soquete.Descritor(), POLLIN, 0 } };
    bool pronta = false;
    for (;;) {
        if (::poll(esperas, 2, -1) < 0 && errno != EINTR)
            break;
        if (esperas[1].revents & POLLIN)
            pronta = soquete.Repassar(gerente) || pronta;
        signalfd_siginfo sinal {};
        if (!(esperas[0].revents & POLLIN) || ::read(descritorSinais, &sinal, sizeof sinal) != sizeof sinal)
            continue;
        if (sinal.ssi_signo != SIGCHLD) {
            // Stop, or the watchdog's signal: the same for every process of the session. A stop asked for
            // ends cleanly; the watchdog's end is a failure.
            EncerrarSessao(int(sinal.ssi_signo));
            return sinal.ssi_signo == SIGABRT || sinal.ssi_signo == SIGQUIT ? 128 + int(sinal.ssi_signo) : 0;
        }
        int estado = 0;
        pid_t terminado;
        while ((terminado = ::waitpid(-1, &estado, WNOHANG)) > 0) {
            if (terminado == sessao) {
                // The compositor ended, so the session did: nothing of it may stay behind.
                EncerrarSessao(SIGTERM);
                if (!pronta && CodigoDeSaida(estado) != 0 && !EsperarAposFalha(estado, descritorSinais))
                    return 0;
                return CodigoDeSaida(estado);
            }
        }
    }
    EncerrarSessao(SIGTERM);
    return 1;
}
