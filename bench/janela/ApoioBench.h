#pragma once

#include <QString>
#include <Qt>
#include <vector>

class QWindow;

// The product code of the i-th product of the benchmark store.
QString Codigo(int i);
// Fills the test store's product table with this many products.
void PreencherLoja(const QString& caminho, int produtos);

struct Estatistica {
    double p50, p99, max;
};
Estatistica Calcular(std::vector<double> amostras);

// A key release where the window takes its keys.
void Soltar(QWindow* janela, Qt::Key tecla, const QString& texto);
