#pragma once

#include <QByteArray>

// The station under a service manager (systemd): readiness and watchdog pings over the datagram socket
// named by NOTIFY_SOCKET. Without that variable, or off Linux, nothing is sent.

// Sends one notification ("READY=1", "WATCHDOG=1"); false when there is no socket or the send failed.
bool AvisarServico(const QByteArray& estado);

// How often to ping the watchdog: half of WATCHDOG_USEC, in milliseconds; 0 when no watchdog is set.
int IntervaloVigiaMs();

// Keeps the process out of core dumps and debuggers of other users: its memory holds the database password.
void ProibirDespejoDeMemoria();
