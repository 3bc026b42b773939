#include "tests/support/BibliotecaCarregada.h"

#include <QFile>

bool BibliotecaCarregada(const QByteArray& nome)
{
#ifdef __linux__
    QFile mapas(QStringLiteral("/proc/self/maps"));
    return mapas.open(QIODevice::ReadOnly) && mapas.readAll().contains(nome);
#else
    Q_UNUSED(nome);
    return false;
#endif
}
