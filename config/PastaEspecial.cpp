#include "config/PastaEspecial.h"

#include "comum/Erro.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef _WIN32
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>
#endif

namespace {

#ifdef _WIN32

// The shell's known folder, made first when asked to; empty when the shell has none.
QString PastaConhecida(REFKNOWNFOLDERID pasta, bool criar)
{
    PWSTR caminho = nullptr;
    const HRESULT resultado
        = SHGetKnownFolderPath(pasta, criar ? DWORD(KF_FLAG_CREATE) : DWORD(0), nullptr, &caminho);
    const QString texto = SUCCEEDED(resultado) ? QString::fromWCharArray(caminho) : QString();
    CoTaskMemFree(caminho);
    return texto;
}

QString PastaDoShell(int pasta, bool criar)
{
    if (pasta == PastaDadosComuns)
        return PastaConhecida(FOLDERID_ProgramData, criar);
    if (pasta == PastaDocumentos)
        return PastaConhecida(FOLDERID_Documents, criar);
    return QString();
}

#else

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
