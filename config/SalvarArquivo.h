#pragma once

#include <QByteArray>
#include <QString>

// Puts these bytes in the file's place, false on failure. On Linux the file keeps its owner, group and mode
// (one of the retail suite, shared with the kiosk user through its group): replaced atomically when the
// replacement can be given them, else written over in place. On Windows replaced atomically.
bool SalvarArquivo(const QString& caminho, const QByteArray& bytes);

// Through a temporary file beside it, renamed over it once whole.
bool SalvarAtomicamente(const QString& caminho, const QByteArray& bytes);
