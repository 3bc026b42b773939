#include "config/SalvarArquivo.h"

// Replaced atomically: the file's rights are left to Windows.
bool SalvarArquivo(const QString& caminho, const QByteArray& bytes)
{
    return SalvarAtomicamente(caminho, bytes);
}
