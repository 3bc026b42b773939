#pragma once

#include <QString>
#include <array>

// How a completed code ended. Recusado: an invalid barcode, turned away before any query. Falha: the
// product query raised an error (the store unreachable, the query refused).
enum class ResultadoLeitura { Encontrado, NaoLocalizado, Recusado, Falha };
constexpr int QuantidadeResultados = 4;

// What the health file tells of a running station. Times are milliseconds since the epoch, 0 for "not yet".
struct SaudeEstacao {
    QString Versao;
    qint64 Inicio = 0;
    std::array<quint64, QuantidadeResultados> Leituras {};
    qint64 UltimaLeitura = 0;
    qint64 UltimaRespostaBanco = 0;
    bool BancoRespondeu = false; // the last call to the store's database succeeded
    qint64 Pulso = 0; // the event loop's last tick

    quint64 Contagem(ResultadoLeitura resultado) const { return Leituras[std::size_t(resultado)]; }
    // A found or unknown code is an answer of the database; a failed one is its failure.
    void RegistrarLeitura(ResultadoLeitura resultado, qint64 agora);
    void RegistrarBanco(bool respondeu, qint64 agora);
};
