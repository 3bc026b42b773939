// The SQL Server stand-in as a process of its own, for the end-to-end tests that start the real station.
// Usage: vitrix_servidor_tds [--silenciar-ao-aceitar | --silenciar-apos-prelogin] [--procurar TEXTO]
// Prints the port on the first line, serves until SIGTERM or SIGINT, then prints one line per connection
// ("conexao N versao=7.4 senha_em_claro=0") and, with --procurar, "em_claro=1" when any byte received holds
// the text in clear, else "em_claro=0".

#include "tests/support/tds/ServidorTds.h"

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGINT);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

    ServidorTds servidor;
    QString procurar;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--silenciar-ao-aceitar") == 0)
            servidor.SilenciarAoAceitar();
        else if (std::strcmp(argv[i], "--silenciar-apos-prelogin") == 0)
            servidor.SilenciarAposPreLogin();
        else if (std::strcmp(argv[i], "--procurar") == 0 && i + 1 < argc)
            procurar = QString::fromLocal8Bit(argv[++i]);
    }
    std::printf("%u\n", unsigned(servidor.Porta()));
    std::fflush(stdout);
    int sinal = 0;
    sigwait(&sinais, &sinal);
    for (const RegistroConexao& registro : servidor.Conexoes()) {
        const QString versao = registro.Login ? registro.Login->VersaoTds : QStringLiteral("-");
        const bool claro = registro.Login && registro.Login->SenhaEmClaro;
        std::printf(
            "conexao %d versao=%s senha_em_claro=%d\n", registro.Numero, qPrintable(versao), claro ? 1 : 0);
    }
    if (!procurar.isEmpty())
        std::printf("em_claro=%d\n", servidor.RecebeuEmClaro(procurar) ? 1 : 0);
    return 0;
}
