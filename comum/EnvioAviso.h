#pragma once

#include <string>

// One datagram to a local socket, named by a path ("/run/systemd/notify") or, with a leading '@', by a name
// in the abstract namespace: how a service manager's NOTIFY_SOCKET is given. Plain C++, so that the kiosk
// session's supervisor sends through it too. False when the name is not usable or the send failed.
bool EnviarAviso(const std::string& destino, const std::string& texto);
