#include "app/VigiaServico.h"

#include "comum/Servico.h"

#include <QDateTime>

namespace {

QByteArray LinhaEstadoTela(EstadoTela estado)
{
    const char* nome = estado == EstadoTela::Espera ? "espera"
        : estado == EstadoTela::Lista               ? "lista"
                                                    : "mensagem";
    return QByteArrayLiteral("STATUS=") + nome + " desde "
        + QByteArray::number(QDateTime::currentSecsSinceEpoch());
}

} // namespace

VigiaServico::VigiaServico()
{
    QObject::connect(&m_Pulso, &QTimer::timeout, [] { AvisarServico(QByteArrayLiteral("WATCHDOG=1")); });
}

// The first ping goes with readiness: the manager's watchdog timer has run since the session started, and a
// station started again inside a running session must not wait a whole interval for its first ping. A new
// station is on its waiting screen from now on.
void VigiaServico::Iniciar()
{
    const int intervalo = IntervaloVigiaMs();
    const QByteArray pronto
        = intervalo > 0 ? QByteArrayLiteral("READY=1\nWATCHDOG=1\n") : QByteArrayLiteral("READY=1\n");
    if (!AvisarServico(pronto + LinhaEstadoTela(EstadoTela::Espera)))
        return;
    if (intervalo > 0)
        m_Pulso.start(intervalo);
}

void AvisarTela(EstadoTela estado)
{
    AvisarServico(LinhaEstadoTela(estado));
}
