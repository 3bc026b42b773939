/*
 * Times adding one row to a price model that already holds 10 or 10000 rows, with and without a
 * table view attached, to show whether the cost grows with the list or with a listener. Each case
 * gathers its samples over fresh models and reports their median in nanoseconds. The view is never
 * shown, so painting is not part of the figure.
 */
#include "lookup/ModeloPrecos.h"

#include <QApplication>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const EscritaMoeda PtBr(FormatoMoedaBrasileiro());
constexpr int Lotes = 100;
constexpr int AdicoesPorLote = 10;

void Preencher(ModeloPrecos& modelo, int linhas)
{
    for (int i = 0; i < linhas; ++i)
        modelo.AdicionarLinha(QStringLiteral("PRODUTO %1").arg(i), 12345 + i, PtBr);
}

// Each batch starts again from the given number of rows, so that every add finds about that many.
qint64 MedianaPorAdicao(int linhasExistentes, bool comVista)
{
    std::vector<qint64> amostras;
    for (int lote = 0; lote < Lotes; ++lote) {
        ModeloPrecos modelo;
        // Filling happens before the view is attached and outside the clock, so neither affects
        // the samples.
        Preencher(modelo, linhasExistentes);
        std::unique_ptr<QTableView> vista;
        if (comVista) {
            vista = std::make_unique<QTableView>();
            vista->setModel(&modelo);
        }
        for (int i = 0; i < AdicoesPorLote; ++i) {
            const auto inicio = std::chrono::steady_clock::now();
            modelo.AdicionarLinha(QStringLiteral("CAFE TORRADO 500G"), 189000, PtBr);
            const auto fim = std::chrono::steady_clock::now();
            amostras.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(fim - inicio).count());
        }
    }
    // Only the middle element needs its sorted place: of 1000 samples, index 500, the upper of the
    // two middle ones.
    std::nth_element(amostras.begin(), amostras.begin() + amostras.size() / 2, amostras.end());
    return amostras[amostras.size() / 2];
}

}

int main(int argc, char* argv[])
{
    // The platform is chosen when QApplication is constructed, so the default must be set first; a
    // value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);

    std::printf("ModeloPrecos::AdicionarLinha, mediana de %d adicoes (ns)\n", Lotes * AdicoesPorLote);
    std::printf("%-18s %14s %14s\n", "linhas existentes", "sem vista", "com QTableView");
    for (int linhas : { 10, 10000 })
        std::printf("%-18d %14lld %14lld\n", linhas, static_cast<long long>(MedianaPorAdicao(linhas, false)),
            static_cast<long long>(MedianaPorAdicao(linhas, true)));
    return 0;
}
