// A service manager's notification socket for the installed-package test, where systemd does not run:
// binds a datagram socket at the given path, open to every user, and writes each notification it
// receives to stdout, each of its lines as "<milliseconds since start> <line>", until it is ended.
//   vitrix_ouvinte_avisos <socket path>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    sockaddr_un endereco {};
    if (argc != 2 || std::strlen(argv[1]) >= sizeof endereco.sun_path) {
        std::fprintf(stderr, "usage: vitrix_ouvinte_avisos <socket path>\n");
        return 2;
    }
    endereco.sun_family = AF_UNIX;
    std::strcpy(endereco.sun_path, argv[1]);
    ::unlink(argv[1]);
    const int soquete = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    if (soquete < 0 || ::bind(soquete, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) != 0
        || ::chmod(argv[1], 0666) != 0) {
        std::perror("vitrix_ouvinte_avisos");
        return 1;
    }
    const auto inicio = std::chrono::steady_clock::now();
    char dados[512];
    for (;;) {
        const ssize_t lidos = ::recv(soquete, dados, sizeof dados - 1, 0);
        if (lidos < 0)
            return 1;
        dados[lidos] = '\0';
        const auto ms
            = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio)
                  .count();
        for (char* linha = std::strtok(dados, "\n"); linha; linha = std::strtok(nullptr, "\n"))
            std::printf("%lld %s\n", static_cast<long long>(ms), linha);
        std::fflush(stdout);
    }
}
