/*
 * Checks when the metrics file on disk is rewritten, with the clock passed in as a number so that
 * no test has to wait. Each row is a list of timed events; after every event the file is read back
 * and reduced to a short text, and the list of texts is compared with the expected one. Both a
 * write that comes too early and one that comes too late therefore show at the step where they
 * happen.
 */
#include "metricas/GravadorMetricas.h"
#include "tests/support/LeitorExposicao.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

// Milliseconds; steps are offsets from it, and NoArquivo subtracts it again.
constexpr qint64 Inicio = 1765886400000;

// What the file on disk shows: "-" before any write, else the lookups it counts (L), whether the database
// answered last (B) and the heartbeat in milliseconds after the start (P): "L2 B1 P1000".
QString NoArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return QStringLiteral("-");
    const Exposicao lida = LerExposicao(arquivo.readAll());
    // The parse error takes the place of the summary, so a failed comparison prints it.
    if (!lida.Erro.isEmpty())
        return lida.Erro;
    // Lookups are split over several labelled series, and their sum is the count shown.
    double leituras = 0;
    for (auto it = lida.Valores.cbegin(); it != lida.Valores.cend(); ++it)
        if (it.key().startsWith(QLatin1String("vitrix_leituras_total{")))
            leituras += it.value();
    // The file holds seconds with a fraction. Rounding restores the whole millisecond, which plain
    // truncation could leave one short.
    const qint64 pulso
        = std::llround(lida.Valores.value(QStringLiteral("vitrix_pulso_timestamp_seconds")) * 1000);
    return QStringLiteral("L%1 B%2 P%3")
        .arg(leituras)
        .arg(lida.Valores.value(QStringLiteral("vitrix_banco_respondeu")))
        .arg(pulso - Inicio);
}

} // namespace

// When the file is rewritten: soon after each event, every five seconds for the heartbeat alone, never two
// writes within a second.
class TesteGravadorMetricas : public QObject {
    Q_OBJECT

private slots:
    void quandoGrava_data();
    void quandoGrava();
};

void TesteGravadorMetricas::quandoGrava_data()
{
    // Steps "<ms after the start>:<event>"; after each, what the file shows.
    QTest::addColumn<QStringList>("passos");
    // One entry per step, so both lists must have the same length.
    QTest::addColumn<QStringList>("arquivo");

    QTest::newRow("nada antes do primeiro evento") << QStringList {} << QStringList {};
    // A found lookup also proves that the database answered (B1), but it leaves the heartbeat at
    // the start (P0).
    QTest::newRow("primeira leitura grava na hora")
        << QStringList { "700:leitura" } << QStringList { "L1 B1 P0" };
    QTest::newRow("primeiro tique grava na hora")
        << QStringList { "700:tique" } << QStringList { "L0 B0 P700" };
    // The write at 0 closes the file for a second: 999 is still too early, and the tick at 1000
    // writes both waiting lookups at once.
    QTest::newRow("rajada espera o segundo")
        << QStringList { "0:banco", "300:leitura", "600:leitura", "999:tique", "1000:tique", "1500:tique" }
        << QStringList { "L0 B1 P0", "L0 B1 P0", "L0 B1 P0", "L0 B1 P0", "L2 B1 P1000", "L2 B1 P1000" };
    // Exactly 1000 ms is enough; the limit is inclusive.
    QTest::newRow("leitura um segundo depois grava na hora") << QStringList { "0:banco", "1000:leitura",
        "2000:leitura" } << QStringList { "L0 B1 P0", "L1 B1 P0", "L2 B1 P0" };
    QTest::newRow("só o pulso, a cada cinco segundos")
        << QStringList { "0:banco", "1000:tique", "4999:tique", "5000:tique", "9000:tique", "10000:tique" }
        << QStringList { "L0 B1 P0", "L0 B1 P0", "L0 B1 P0", "L0 B1 P5000", "L0 B1 P5000", "L0 B1 P10000" };
    // The five seconds run from the last write of any kind: 5000 is only 2000 after the lookup's,
    // 8000 is 5000 after it.
    QTest::newRow("leitura adia o pulso seguinte") << QStringList { "0:banco", "3000:leitura", "5000:tique",
        "8000:tique" } << QStringList { "L0 B1 P0", "L1 B1 P0", "L1 B1 P0", "L1 B1 P8000" };
    QTest::newRow("falha do banco grava na hora")
        << QStringList { "0:banco", "1200:falha-banco" } << QStringList { "L0 B1 P0", "L0 B0 P0" };
    // Until the tick the file still says the database answers.
    QTest::newRow("falha logo depois espera o tique") << QStringList { "0:banco", "200:falha-banco",
        "1000:tique" } << QStringList { "L0 B1 P0", "L0 B1 P0", "L0 B0 P1000" };
    // Set back an hour: the heartbeat goes on at once, instead of an hour later.
    QTest::newRow("relógio atrasado")
        << QStringList { "0:banco", "-3600000:tique", "-3599000:tique", "-3595000:tique" }
        << QStringList { "L0 B1 P0", "L0 B1 P-3600000", "L0 B1 P-3600000", "L0 B1 P-3595000" };
}

void TesteGravadorMetricas::quandoGrava()
{
    QFETCH(QStringList, passos);
    QFETCH(QStringList, arquivo);
    QTemporaryDir pasta;
    ArquivoMetricas destino(pasta.path());
    GravadorMetricas gravador(destino, QStringLiteral("1.1"), Inicio);

    QStringList visto;
    for (const QString& passo : passos) {
        // The part before the colon may be negative, as when the clock is set back.
        const qint64 agora = Inicio + passo.section(QLatin1Char(':'), 0, 0).toLongLong();
        const QString evento = passo.section(QLatin1Char(':'), 1);
        // Any word not matched here counts as a tick, so a misspelt event in a row would pass as
        // one.
        if (evento == QLatin1String("leitura"))
            gravador.Leitura(ResultadoLeitura::Encontrado, agora);
        else if (evento == QLatin1String("banco"))
            gravador.RespostaBanco(true, agora);
        else if (evento == QLatin1String("falha-banco"))
            gravador.RespostaBanco(false, agora);
        else
            gravador.Pulso(agora);
        visto.append(NoArquivo(destino.Caminho()));
    }
    QCOMPARE(visto, arquivo);
    // Without steps both lists are empty and equal whatever happened, so only this check shows
    // that building the writer creates no file.
    if (passos.isEmpty())
        QVERIFY(!QFile::exists(destino.Caminho()));
}

QTEST_GUILESS_MAIN(TesteGravadorMetricas)
#include "TesteGravadorMetricas.moc"
