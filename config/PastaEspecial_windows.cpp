/*
 * Maps the station's folder numbers to the shell's known folders and returns the path trimmed, or
 * empty for any other number.
 */
#include "config/PastaEspecial.h"

#include "comum/Erro.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace {

// The shell's known folder, made first when asked to; empty when the shell has none.
QString PastaConhecida(REFKNOWNFOLDERID pasta, bool criar)
{
    PWSTR caminho = nullptr;
    const HRESULT resultado
        = SHGetKnownFolderPath(pasta, criar ? DWORD(KF_FLAG_CREATE) : DWORD(0), nullptr, &caminho);
    const QString texto = SUCCEEDED(resultado) ? QString::fromWCharArray(caminho) : QString();
    // The shell's buffer is the caller's to free, even after a failure; a null pointer is
    // accepted. The text is already copied.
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

} // namespace

QString PastaEspecial(int pasta, bool criar)
{
    return Aparado(PastaDoShell(pasta, criar));
}
