#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A finding stops the run with the input saved by libFuzzer.
#define FUZZ_EXIGIR(condicao)                                                                                \
    do {                                                                                                     \
        if (!(condicao)) {                                                                                   \
            std::fprintf(stderr, "violated: %s (%s:%d)\n", #condicao, __FILE__, __LINE__);                   \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

inline QByteArray BytesDaEntrada(const uint8_t* dados, size_t tamanho)
{
    return QByteArray(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
}

// The first partes - 1 pieces separated by a zero byte, then all the rest (zeros included) as the last.
inline QList<QByteArray> Partes(const QByteArray& bytes, int partes)
{
    QList<QByteArray> resultado;
    qsizetype inicio = 0;
    while (resultado.size() < partes - 1) {
        const qsizetype zero = bytes.indexOf('\0', inicio);
        if (zero < 0)
            break;
        resultado.append(bytes.mid(inicio, zero - inicio));
        inicio = zero + 1;
    }
    resultado.append(bytes.mid(inicio));
    while (resultado.size() < partes)
        resultado.append(QByteArray());
    return resultado;
}

// A folder for the file under test, in memory where there is one: the writer syncs to disk each time.
inline QTemporaryDir& PastaDoFuzz()
{
    static QTemporaryDir pasta(QFileInfo(QStringLiteral("/dev/shm")).isDir()
            ? QStringLiteral("/dev/shm/vitrix-fuzz-XXXXXX")
            : QString());
    return pasta;
}
