#include "comum/Segredos.h"

#include <QMutex>
#include <QRegularExpression>
#include <QStringList>

namespace {

QMutex& Trava()
{
    static QMutex trava;
    return trava;
}

QStringList& Guardados()
{
    static QStringList guardados;
    return guardados;
}

} // namespace

void GuardarSegredo(const QString& segredo)
{
    if (segredo.isEmpty())
        return;
    QMutexLocker travado(&Trava());
    if (!Guardados().contains(segredo))
        Guardados().append(segredo);
}

QString SemSegredos(const QString& texto)
{
    // A connection string's password, kept or not, up to the next ";" (or the closing brace of a quoted one).
    static const QRegularExpression valor(
        QStringLiteral("\\b(Password|PWD)(\\s*=\\s*)(\\{[^}]*\\}?|[^;\\r\\n]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString limpo = texto;
    limpo.replace(valor, QStringLiteral("\\1\\2***"));
    QMutexLocker travado(&Trava());
    for (const QString& segredo : Guardados())
        limpo.replace(segredo, QStringLiteral("***"));
    return limpo;
}
