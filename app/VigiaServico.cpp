#include "app/VigiaServico.h"

#include "comum/Servico.h"

VigiaServico::VigiaServico()
{
    QObject::connect(&m_Pulso, &QTimer::timeout, [] { AvisarServico(QByteArrayLiteral("WATCHDOG=1")); });
}

void VigiaServico::Iniciar()
{
    if (!AvisarServico(QByteArrayLiteral("READY=1")))
        return;
    const int intervalo = IntervaloVigiaMs();
    if (intervalo > 0)
        m_Pulso.start(intervalo);
}
