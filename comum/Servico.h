#pragma once

#include <QByteArray>

// The station under a supervisor: systemd on Linux (readiness and watchdog pings over the datagram socket
// named by NOTIFY_SOCKET), the kiosk supervisor vitrix-quiosque.exe on Windows (two named events named
// after VITRIX_SUPERVISOR). Without one, nothing is sent.

bool SupervisorPresente();

// Sends one notification ("READY=1", "WATCHDOG=1", or both a line each); false when there is no supervisor
// or the send failed.
bool AvisarServico(const QByteArray& estado);

// How often to ping the watchdog: half of WATCHDOG_USEC, in milliseconds; 0 when no watchdog is set.
int IntervaloVigiaMs();

// Keeps the process out of core dumps and debuggers of other users: its memory holds the database password.
void ProibirDespejoDeMemoria();
