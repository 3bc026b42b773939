#include "config/PastaEspecial.h"

#include "comum/Erro.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

namespace {

QString PastaDocumentosDoUsuario()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Desktop sessions put their own folders before /etc/xdg: the first folder that holds the suite's
// file wins; without one, the first folder (where the refusal points and a write would go).
QString PastaDeConfiguracaoDoSistema()
{
    const QStringList pastas
        = qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& pasta : pastas) {
        const QString aparada = Aparado(pasta);
        if (!aparada.isEmpty() && ArquivoExiste(ArquivoConfiguracao(aparada + QStringLiteral("/VELMOR"))))
            return aparada;
    }
    return pastas.isEmpty() ? QStringLiteral("/etc/xdg") : pastas.first();
}

QString PastaDoSistema(int pasta)
{
    if (pasta == PastaDadosComuns)
        return PastaDeConfiguracaoDoSistema();
    if (pasta == PastaDocumentos)
        return PastaDocumentosDoUsuario();
    return QString();
}

} // namespace

QString PastaEspecial(int pasta, bool criar)
{
    const QString caminho = Aparado(PastaDoSistema(pasta));
    if (criar && !caminho.isEmpty())
        QDir().mkpath(caminho);
    return caminho;
}
