/*
 * Sends a text as a single datagram to a local socket, opening and closing a socket for each call.
 */
#include "comum/EnvioAviso.h"

#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

bool EnviarAviso(const std::string& destino, const std::string& texto)
{
    sockaddr_un endereco {};
    // The name must leave a byte free, so that a path stays zero-terminated.
    if (destino.empty() || destino.size() >= sizeof endereco.sun_path)
        return false;
    if (destino.front() != '/' && destino.front() != '@')
        return false;
    endereco.sun_family = AF_UNIX;
    std::memcpy(endereco.sun_path, destino.data(), destino.size());
    // "@name" is a socket in the abstract namespace: its name starts with a zero byte instead.
    if (destino.front() == '@')
        endereco.sun_path[0] = '\0';
    // Only the name's own bytes count: in an abstract name, trailing zeros would be part of it.
    const auto tamanho = socklen_t(offsetof(sockaddr_un, sun_path) + destino.size());
    const int soquete = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (soquete < 0)
        return false;
    // MSG_NOSIGNAL turns a broken connection into an error instead of a SIGPIPE.
    const ssize_t enviados = ::sendto(soquete, texto.data(), texto.size(), MSG_NOSIGNAL,
        reinterpret_cast<const sockaddr*>(&endereco), tamanho);
    ::close(soquete);
    return enviados == ssize_t(texto.size());
}
