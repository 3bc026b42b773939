#include "app/VigiaServico.h"

#include "comum/Servico.h"

VigiaServico::VigiaServico()
{
    QObject::connect(&m_Pulso, &QTimer::timeout, [] { AvisarServico(QByteArrayLiteral("WATCHDOG=1")); });
}

// The first ping goes with readiness: the manager's watchdog timer has run since the session started, and a
// station started again inside a running session must not wait a whole interval for its first ping.
void VigiaServico::Iniciar()
{
    const int intervalo = IntervaloVigiaMs();
    if (!AvisarServico(
            intervalo > 0 ? QByteArrayLiteral("READY=1\nWATCHDOG=1") : QByteArrayLiteral("READY=1")))
        return;
    if (intervalo > 0)
        m_Pulso.start(intervalo);
}
