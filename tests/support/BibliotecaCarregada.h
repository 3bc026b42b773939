#pragma once

#include <QByteArray>

// Whether a shared library whose file name contains `nome` is mapped into this process (Linux; false
// elsewhere).
bool BibliotecaCarregada(const QByteArray& nome);
