#include "comum/Servico.h"

#include <QString>
#include <QtGlobal>

#ifdef __linux__
#include <cstring>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#ifdef __linux__

bool AvisarServico(const QByteArray& estado)
{
    const QByteArray caminho = qgetenv("NOTIFY_SOCKET");
    sockaddr_un endereco {};
    if (caminho.isEmpty() || size_t(caminho.size()) >= sizeof endereco.sun_path)
        return false;
    // "@name" is a socket in the abstract namespace: its name starts with a zero byte instead.
    if (caminho.front() != '/' && caminho.front() != '@')
        return false;
    endereco.sun_family = AF_UNIX;
    std::memcpy(endereco.sun_path, caminho.constData(), size_t(caminho.size()));
    if (caminho.front() == '@')
        endereco.sun_path[0] = '\0';
    const socklen_t tamanho = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(caminho.size()));
    const int soquete = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (soquete < 0)
        return false;
    const ssize_t enviados = ::sendto(soquete, estado.constData(), size_t(estado.size()), MSG_NOSIGNAL,
        reinterpret_cast<const sockaddr*>(&endereco), tamanho);
    ::close(soquete);
    return enviados == estado.size();
}

void ProibirDespejoDeMemoria()
{
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

#else

bool AvisarServico(const QByteArray&)
{
    return false;
}

void ProibirDespejoDeMemoria() { }

#endif

// WATCHDOG_PID is not checked: the station runs as a child of the kiosk's launch script, and the unit lets
// every process of the session notify.
int IntervaloVigiaMs()
{
    if (qEnvironmentVariableIsEmpty("NOTIFY_SOCKET"))
        return 0;
    bool numero = false;
    const qulonglong micro = qEnvironmentVariable("WATCHDOG_USEC").toULongLong(&numero);
    if (!numero || micro == 0)
        return 0;
    return int(qBound<qulonglong>(1, micro / 2000, 3600 * 1000));
}
