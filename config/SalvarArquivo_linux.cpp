#include "config/SalvarArquivo.h"

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Over the same file, so that it keeps its owner, group and mode. Written from the start and cut after,
// never emptied first: a failure halfway leaves the new text over the old, not an empty file.
bool SalvarNoLugar(const QString& caminho, const QByteArray& bytes)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadWrite))
        return false;
    return arquivo.write(bytes) == bytes.size() && arquivo.resize(bytes.size()) && arquivo.flush()
        && ::fsync(arquivo.handle()) == 0;
}

} // namespace

// A file of the retail suite, shared with the kiosk user through its group (root:vitrix 0660, say), keeps
// its owner, group and mode: the replacement is given them before it takes the file's place. Only root
// or the owner can give them; anyone else writes over the file in place.
bool SalvarArquivo(const QString& caminho, const QByteArray& bytes)
{
    struct stat antes;
    if (::stat(QFile::encodeName(caminho).constData(), &antes) != 0)
        return SalvarAtomicamente(caminho, bytes);
    if (::geteuid() != 0 && ::geteuid() != antes.st_uid)
        return SalvarNoLugar(caminho, bytes);
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return SalvarNoLugar(caminho, bytes);
    // The owner first: changing it clears the set-id bits that the mode then restores.
    if (::fchown(arquivo.handle(), antes.st_uid, antes.st_gid) != 0
        || ::fchmod(arquivo.handle(), antes.st_mode & 07777) != 0) {
        arquivo.cancelWriting();
        return SalvarNoLugar(caminho, bytes);
    }
    if (arquivo.write(bytes) != bytes.size()) {
        arquivo.cancelWriting();
        return false;
    }
    return arquivo.commit();
}
