#pragma once

#include <QTimer>

// Tells the service manager the station is up, then pings its watchdog from the event loop: a station
// whose loop stops (hung, or stopped with SIGSTOP) stops pinging, and the manager restarts it.
class VigiaServico {
public:
    VigiaServico();
    // Once the waiting screen is up.
    void Iniciar();

private:
    QTimer m_Pulso;
};
