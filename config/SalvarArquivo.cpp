/*
 * Writes through QSaveFile, so that a failed write or commit leaves the old file as it was.
 */
#include "config/SalvarArquivo.h"

#include <QSaveFile>

bool SalvarAtomicamente(const QString& caminho, const QByteArray& bytes)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return false;
    if (arquivo.write(bytes) != bytes.size()) {
        arquivo.cancelWriting();
        return false;
    }
    return arquivo.commit();
}
