#pragma once

#include <QByteArray>

// Whether a shared library whose file name contains `nome` (any case on Windows) is loaded into this
// process.
bool BibliotecaCarregada(const QByteArray& nome);

// A library that only a station making sound loads: espeak-ng on Linux; on Windows, where espeak-ng is
// inside the speech module, the audio endpoint API that winmm's wave device opens.
extern const QByteArray BibliotecaDeSom;
