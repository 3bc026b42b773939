// The words ValorPorExtenso gives over a large table of amounts, summed up a block at a time, so that the
// Windows build's words (our own rules, as the station speaks) can be compared line by line with ICU's
// (the Linux build reads the same amounts through ICU's rules):
//   vitrix_tabela_extenso: a line per block, "<block> <first amount> <last amount> <sha-1 of its words>"
//   vitrix_tabela_extenso <block>: each amount of that block and its words, a line each
// The table: every amount from 0,00 to 10.000,00, then amounts of every magnitude up to the largest the
// station shows (the whole qint64 range of ten-thousandths), negative ones among them.
#include "voz/Extenso.h"

#ifndef _WIN32
#include "ExtensoIcu.h"
#endif

#include <QCoreApplication>
#include <QCryptographicHash>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

constexpr qint64 PorBloco = 10000;
constexpr qint64 CentavosAteDezMil = 1000000;
constexpr int BlocosEspalhados = 20;

// Ten-thousandths of each amount, in order.
std::vector<qint64> Tabela()
{
    std::vector<qint64> valores;
    for (qint64 centavos = 0; centavos <= CentavosAteDezMil; ++centavos)
        valores.push_back(centavos * 100);
    // A fixed pseudo-random walk: the same amounts on every machine and every run.
    quint64 estado = Q_UINT64_C(0x9E3779B97F4A7C15);
    for (qint64 i = 0; i < BlocosEspalhados * PorBloco; ++i) {
        estado ^= estado << 13;
        estado ^= estado >> 7;
        estado ^= estado << 17;
        const qint64 magnitude = qint64(estado >> (1 + i % 63));
        valores.push_back(i % 3 == 2 ? -magnitude : magnitude);
    }
    valores.push_back(std::numeric_limits<qint64>::max());
    valores.push_back(std::numeric_limits<qint64>::min());
    return valores;
}

QByteArray Palavras(qint64 decimilesimos)
{
#ifdef _WIN32
    return ValorPorExtenso(decimilesimos).toUtf8();
#else
    return ValorPorExtenso(decimilesimos, NumeroPorExtensoIcu).toUtf8();
#endif
}

void Imprimir(const QByteArray& linha)
{
    std::fwrite(linha.constData(), 1, size_t(linha.size()), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    const std::vector<qint64> tabela = Tabela();
    const qint64 blocos = (qint64(tabela.size()) + PorBloco - 1) / PorBloco;
    const bool umBloco = argc == 2;
    const qint64 escolhido = umBloco ? QByteArray(argv[1]).toLongLong() : -1;
    for (qint64 bloco = 0; bloco < blocos; ++bloco) {
        if (umBloco && bloco != escolhido)
            continue;
        const qint64 inicio = bloco * PorBloco;
        const qint64 fim = qMin(inicio + PorBloco, qint64(tabela.size()));
        QCryptographicHash resumo(QCryptographicHash::Sha1);
        for (qint64 i = inicio; i < fim; ++i) {
            const QByteArray palavras = Palavras(tabela[size_t(i)]);
            if (umBloco)
                Imprimir(QByteArray::number(tabela[size_t(i)]) + ' ' + palavras);
            resumo.addData(palavras);
            resumo.addData("\n");
        }
        if (!umBloco)
            Imprimir(QByteArray::number(bloco) + ' ' + QByteArray::number(tabela[size_t(inicio)]) + ' '
                + QByteArray::number(tabela[size_t(fim - 1)]) + ' ' + resumo.result().toHex());
    }
    return 0;
}
