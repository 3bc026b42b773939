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

// What took the screen, as the unit's status line: "espera desde <epoch s>" on the waiting screen,
// "lista desde …" or "mensagem desde …" once a scan took it off. The package's updater installs a new
// version only while the station has stood on its waiting screen long enough: no customer is there.
enum class EstadoTela { Espera, Lista, Mensagem };
void AvisarTela(EstadoTela estado);
