#include "config/PastaEspecial.h"

#include "comum/Erro.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef _WIN32
#include <shlobj.h>
#include <windows.h>
#endif

namespace {

QString PastaDocumentosDoUsuario()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

#ifdef _WIN32

QString PastaDoShell(int pasta, bool criar)
{
    const int identificador = criar ? (pasta | CriarPasta) : pasta;
    wchar_t caminho[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, identificador, nullptr, SHGFP_TYPE_CURRENT, caminho) == S_OK)
        return QString::fromWCharArray(caminho);
    // The fallbacks compare the identifier as sent, so asking to create never takes them.
    if (identificador == PastaDadosComuns)
        return qEnvironmentVariable("ALLUSERSPROFILE");
    if (identificador == PastaDocumentos)
        return PastaDocumentosDoUsuario();
    return QString();
}

#else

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

#endif

} // namespace

QString PastaEspecial(int pasta, bool criar)
{
#ifdef _WIN32
    return Aparado(PastaDoShell(pasta, criar));
#else
    const QString caminho = Aparado(PastaDoSistema(pasta));
    if (criar && !caminho.isEmpty())
        QDir().mkpath(caminho);
    return caminho;
#endif
}

QString PastaDaConfiguracao()
{
    return PastaEspecial(PastaDadosComuns, false) + QDir::separator() + QStringLiteral("VELMOR");
}

QString ArquivoConfiguracao(const QString& pastaConfiguracao)
{
    return pastaConfiguracao + QDir::separator() + QStringLiteral("velmor.ini");
}

bool ArquivoExiste(const QString& caminho)
{
    return !caminho.isEmpty() && QFileInfo(caminho).isFile();
}
