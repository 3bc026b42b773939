/*
 * Builds the benchmark's store and key events and reduces its timings to percentiles. The store is
 * filled with the same codes that Codigo gives, so a caller can ask for a product by its index
 * alone.
 */
#include "bench/janela/ApoioBench.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QWindow>
#include <algorithm>

QString Codigo(int i)
{
    return QStringLiteral("P%1").arg(i, 7, 10, QLatin1Char('0'));
}

void PreencherLoja(const QString& caminho, int produtos)
{
    {
        // The inner block destroys the connection and the query before removeDatabase, which needs
        // both gone.
        QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        banco.setDatabaseName(caminho);
        banco.open();
        QSqlQuery consulta(banco);
        banco.transaction();
        consulta.prepare(QStringLiteral("insert into tabest1 values (?, ?, ?)"));
        for (int i = 0; i < produtos; ++i) {
            consulta.addBindValue(Codigo(i));
            consulta.addBindValue(QStringLiteral("Produto de teste número %1").arg(i));
            // Product 12345 gets the price text 345.2345, product 7 gets 7.0007.
            consulta.addBindValue(
                QStringLiteral("%1.%2").arg(i % 1000).arg(i % 10000, 4, 10, QLatin1Char('0')));
            consulta.exec();
        }
        banco.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}

Estatistica Calcular(std::vector<double> amostras)
{
    std::sort(amostras.begin(), amostras.end());
    // Needs at least one sample; the cap keeps a fraction of 1 on the last one.
    auto posicao
        = [&](double q) { return amostras[std::min(amostras.size() - 1, size_t(q * amostras.size()))]; };
    return { posicao(0.50), posicao(0.99), amostras.back() };
}

// Pressed, then released: a release counts only after its press reached the window.
void Soltar(QWindow* janela, Qt::Key tecla, const QString& texto)
{
    QKeyEvent pressionada(QEvent::KeyPress, tecla, {}, texto);
    QCoreApplication::sendEvent(janela, &pressionada);
    QKeyEvent solta(QEvent::KeyRelease, tecla, {}, texto);
    QCoreApplication::sendEvent(janela, &solta);
}
