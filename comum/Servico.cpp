#include "comum/Servico.h"

#include <QString>
#include <QtGlobal>

#ifdef __linux__
#include "comum/EnvioAviso.h"

#include <sys/prctl.h>
#endif

#ifdef __linux__

bool AvisarServico(const QByteArray& estado)
{
    return EnviarAviso(qgetenv("NOTIFY_SOCKET").toStdString(), estado.toStdString());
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
