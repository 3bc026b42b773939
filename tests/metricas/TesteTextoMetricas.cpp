/*
 * Builds a station's history from scripted steps, renders it with TextoMetricas and checks the
 * result, once byte for byte and otherwise by parsing it back with LerExposicao. The expected
 * series start from the state just after the opening connection, and each row overrides only what
 * its steps change. The same parser is then fed broken and unusual texts, because the other checks
 * are worth only as much as its strictness. The histories use fixed times instead of the clock, so
 * the expected figures can be written out as constants.
 */
#include "metricas/SaudeEstacao.h"
#include "metricas/TextoMetricas.h"
#include "tests/support/LeitorExposicao.h"

#include <QTest>

using Valores = QMap<QString, double>;

namespace {

// In milliseconds, as the station keeps its times, while the text gives seconds: this one reads
// back as 1765886400. It is a whole second, so a fraction in an expected value comes from the
// steps or from the pulse.
constexpr qint64 Inicio = 1765886400000; // 2025-12-16 12:00:00 UTC

// Each step one and a half seconds after the one before, so that times carry a fraction.
SaudeEstacao SaudeApos(const QStringList& passos)
{
    SaudeEstacao saude;
    saude.Versao = QStringLiteral("1.1");
    saude.Inicio = Inicio;
    // No step moves the pulse, so it reads 1765886400.25 in the expected series of each history,
    // however many steps follow.
    saude.Pulso = Inicio + 250;
    qint64 agora = Inicio;
    for (const QString& passo : passos) {
        // The time moves before the step is applied, so step n falls at Inicio + n * 1500 ms: the
        // first at 1.5 s, the second at 3 s, the seventh at 10.5 s, which reads 1765886410.5.
        // Adding a step in the middle of a row shifts the times of all the later ones.
        agora += 1500;
        if (passo == QLatin1String("conexao"))
            saude.RegistrarBanco(true, agora);
        else if (passo == QLatin1String("conexao falhou"))
            saude.RegistrarBanco(false, agora);
        else if (passo == QLatin1String("encontrado"))
            saude.RegistrarLeitura(ResultadoLeitura::Encontrado, agora);
        else if (passo == QLatin1String("nao localizado"))
            saude.RegistrarLeitura(ResultadoLeitura::NaoLocalizado, agora);
        else if (passo == QLatin1String("recusado"))
            saude.RegistrarLeitura(ResultadoLeitura::Recusado, agora);
        else if (passo == QLatin1String("falha"))
            saude.RegistrarLeitura(ResultadoLeitura::Falha, agora);
        else
            qFatal("unknown step %s", qPrintable(passo));
    }
    return saude;
}

// The series of a station that has just opened its connection, 1.5 s after its start.
Valores ValoresDaPartida()
{
    // The zeros must be listed too: the four outcomes are written from the start, before any code
    // is read, and the comparison covers the whole set of series, so one left out here would fail.
    return {
        { QStringLiteral("vitrix_versao_info{versao=\"1.1\"}"), 1 },
        { QStringLiteral("vitrix_inicio_timestamp_seconds"), 1765886400 },
        { QStringLiteral("vitrix_leituras_total{resultado=\"encontrado\"}"), 0 },
        { QStringLiteral("vitrix_leituras_total{resultado=\"nao_localizado\"}"), 0 },
        { QStringLiteral("vitrix_leituras_total{resultado=\"recusado\"}"), 0 },
        { QStringLiteral("vitrix_leituras_total{resultado=\"falha\"}"), 0 },
        { QStringLiteral("vitrix_ultima_leitura_timestamp_seconds"), 0 },
        { QStringLiteral("vitrix_banco_resposta_timestamp_seconds"), 1765886401.5 },
        { QStringLiteral("vitrix_banco_respondeu"), 1 },
        { QStringLiteral("vitrix_pulso_timestamp_seconds"), 1765886400.25 },
    };
}

// Compared as lines, so that a failure names the series that differs.
QStringList Linhas(const Valores& valores)
{
    // QMap iterates in key order, so two maps with the same series give lists that match line by
    // line, whatever order the file had.
    QStringList linhas;
    // Three fixed decimals hold a time in milliseconds in full. The default format keeps six
    // significant digits and would turn 1765886401.5 into 1.76589e+09, which hides a difference of
    // seconds.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        linhas.append(it.key() + QLatin1Char(' ') + QString::number(it.value(), 'f', 3));
    return linhas;
}

// The map is taken by value, so the caller's starting state stays as it was for the next row.
// Insert replaces the value of a key already there and adds one that is not, so a mistyped series
// name becomes an extra line and the comparison fails.
Valores Com(Valores valores, const Valores& mudancas)
{
    for (auto it = mudancas.cbegin(); it != mudancas.cend(); ++it)
        valores.insert(it.key(), it.value());
    return valores;
}

} // namespace

// The health file's text as the exporter reads it: the format's rules kept, and each figure as the
// station's history makes it.
class TesteTextoMetricas : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests, except that one ending in _data fills the table for
    // the slot of the same name without the suffix, which then runs once per row.
    void textoDaPartida();
    void estados_data();
    void estados();
    void versaoComCaracteresEscapados();
    void segundosDecimais_data();
    void segundosDecimais();
    void leitorRecusa_data();
    void leitorRecusa();
    void leitorAceita();
};

// The whole file once, as a store's IT sees it with cat.
void TesteTextoMetricas::textoDaPartida()
{
    // Comparing bytes pins what the parsed checks let through: the order of the families, HELP
    // before TYPE, the wording of the help and decimals without trailing zeros (.5 and .25, not
    // .500 and .250).
    QCOMPARE(TextoMetricas(SaudeApos({ QStringLiteral("conexao") })),
        QByteArray("# HELP vitrix_versao_info The station's version, in the label versao; always 1.\n"
                   "# TYPE vitrix_versao_info gauge\n"
                   "vitrix_versao_info{versao=\"1.1\"} 1\n"
                   "# HELP vitrix_inicio_timestamp_seconds When the station started, in seconds since the "
                   "epoch.\n"
                   "# TYPE vitrix_inicio_timestamp_seconds gauge\n"
                   "vitrix_inicio_timestamp_seconds 1765886400\n"
                   "# HELP vitrix_leituras_total Completed codes since the start, by outcome: encontrado, "
                   "nao_localizado, recusado (an invalid barcode, turned away before any query), falha (the "
                   "product query failed).\n"
                   "# TYPE vitrix_leituras_total counter\n"
                   "vitrix_leituras_total{resultado=\"encontrado\"} 0\n"
                   "vitrix_leituras_total{resultado=\"nao_localizado\"} 0\n"
                   "vitrix_leituras_total{resultado=\"recusado\"} 0\n"
                   "vitrix_leituras_total{resultado=\"falha\"} 0\n"
                   "# HELP vitrix_ultima_leitura_timestamp_seconds When the last code was completed, in "
                   "seconds since the epoch; 0 before the first.\n"
                   "# TYPE vitrix_ultima_leitura_timestamp_seconds gauge\n"
                   "vitrix_ultima_leitura_timestamp_seconds 0\n"
                   "# HELP vitrix_banco_resposta_timestamp_seconds When the store's database last answered "
                   "(the connection at start-up, a lookup), in seconds since the epoch; 0 before it first "
                   "did.\n"
                   "# TYPE vitrix_banco_resposta_timestamp_seconds gauge\n"
                   "vitrix_banco_resposta_timestamp_seconds 1765886401.5\n"
                   "# HELP vitrix_banco_respondeu 1 when the last call to the store's database succeeded, 0 "
                   "when it failed.\n"
                   "# TYPE vitrix_banco_respondeu gauge\n"
                   "vitrix_banco_respondeu 1\n"
                   "# HELP vitrix_pulso_timestamp_seconds The last tick of the station's event loop, in "
                   "seconds since the epoch; stale when the station hangs or has ended.\n"
                   "# TYPE vitrix_pulso_timestamp_seconds gauge\n"
                   "vitrix_pulso_timestamp_seconds 1765886400.25\n"));
}

void TesteTextoMetricas::estados_data()
{
    QTest::addColumn<QStringList>("passos");
    QTest::addColumn<Valores>("esperados");

    // The connection is the first step of the rows built on this state, so its answer at 1.5 s is
    // already in it and a row names only what changes after that.
    const Valores partida = ValoresDaPartida();
    QTest::newRow("partida") << QStringList { "conexao" } << partida;
    // The code is the second step, at 3 s. Finding a product is also an answer from the database,
    // so both times move together to 1765886403.
    QTest::newRow("encontrado") << QStringList { "conexao", "encontrado" }
                                << Com(partida,
                                       { { "vitrix_leituras_total{resultado=\"encontrado\"}", 1 },
                                           { "vitrix_ultima_leitura_timestamp_seconds", 1765886403 },
                                           { "vitrix_banco_resposta_timestamp_seconds", 1765886403 } });
    // A code that is not in the store counts as an answer all the same: the query ran and returned
    // nothing, so the answer's time moves just as for a found one.
    QTest::newRow("não localizado") << QStringList { "conexao", "nao localizado" }
                                    << Com(partida,
                                           { { "vitrix_leituras_total{resultado=\"nao_localizado\"}", 1 },
                                               { "vitrix_ultima_leitura_timestamp_seconds", 1765886403 },
                                               { "vitrix_banco_resposta_timestamp_seconds", 1765886403 } });
    // Turned away before any query: the database neither answered nor failed.
    QTest::newRow("recusado") << QStringList { "conexao", "recusado" }
                              << Com(partida,
                                     { { "vitrix_leituras_total{resultado=\"recusado\"}", 1 },
                                         { "vitrix_ultima_leitura_timestamp_seconds", 1765886403 } });
    // The code was completed at 3 s, so the reading's time moves, but the answer's time keeps the
    // connection's 1765886401.5 because a failed query brought none.
    QTest::newRow("falha") << QStringList { "conexao", "falha" }
                           << Com(partida,
                                  { { "vitrix_leituras_total{resultado=\"falha\"}", 1 },
                                      { "vitrix_ultima_leitura_timestamp_seconds", 1765886403 },
                                      { "vitrix_banco_respondeu", 0 } });
    // The last answer's time stays where the database went silent.
    QTest::newRow("conexão perdida") << QStringList { "conexao", "encontrado", "recusado", "encontrado",
        "falha", "recusado", "falha" }
                                     << Com(partida,
                                            { { "vitrix_leituras_total{resultado=\"encontrado\"}", 2 },
                                                { "vitrix_leituras_total{resultado=\"recusado\"}", 2 },
                                                { "vitrix_leituras_total{resultado=\"falha\"}", 2 },
                                                { "vitrix_ultima_leitura_timestamp_seconds", 1765886410.5 },
                                                { "vitrix_banco_resposta_timestamp_seconds", 1765886406 },
                                                { "vitrix_banco_respondeu", 0 } });
    // The failure at 3 s sets vitrix_banco_respondeu to 0 and the answer at 4.5 s sets it back to
    // 1, the starting value, so the row need not name it. The failure's count stays at 1: recovery
    // does not take it back.
    QTest::newRow("banco de volta") << QStringList { "conexao", "falha", "nao localizado" }
                                    << Com(partida,
                                           { { "vitrix_leituras_total{resultado=\"nao_localizado\"}", 1 },
                                               { "vitrix_leituras_total{resultado=\"falha\"}", 1 },
                                               { "vitrix_ultima_leitura_timestamp_seconds", 1765886404.5 },
                                               { "vitrix_banco_resposta_timestamp_seconds", 1765886404.5 } });
    // The database has never answered here, so its time is 0 and not the 1.5 s of the failed
    // attempt. A connection is not a reading either, so the counts and the last reading's time
    // stay at zero.
    QTest::newRow("conexão da partida falhou") << QStringList {
        "conexao falhou"
    } << Com(partida, { { "vitrix_banco_resposta_timestamp_seconds", 0 }, { "vitrix_banco_respondeu", 0 } });
}

void TesteTextoMetricas::estados()
{
    QFETCH(QStringList, passos);
    // The alias is needed here: QFETCH is a macro, and the comma inside QMap<QString, double>
    // would split its arguments.
    QFETCH(Valores, esperados);

    const Exposicao lida = LerExposicao(TextoMetricas(SaudeApos(passos)));

    // Checked before the values, so that a text which breaks the format is reported with the
    // parser's own message and not as a list of differing series.
    QVERIFY2(lida.Erro.isEmpty(), qPrintable(lida.Erro));
    QCOMPARE(Linhas(lida.Valores), Linhas(esperados));
    // The types do not depend on the history, so one table serves all the rows. It has seven
    // families for ten series, since the four outcomes share vitrix_leituras_total.
    const QMap<QString, QString> tipos {
        { "vitrix_versao_info", "gauge" },
        { "vitrix_inicio_timestamp_seconds", "gauge" },
        { "vitrix_leituras_total", "counter" },
        { "vitrix_ultima_leitura_timestamp_seconds", "gauge" },
        { "vitrix_banco_resposta_timestamp_seconds", "gauge" },
        { "vitrix_banco_respondeu", "gauge" },
        { "vitrix_pulso_timestamp_seconds", "gauge" },
    };
    QCOMPARE(lida.Tipos, tipos);
    // Only the names of the families that have help are compared; the wording is pinned in
    // textoDaPartida.
    QCOMPARE(lida.Ajudas.keys(), tipos.keys());
}

// The version comes from the build: whatever it holds, the label carries it back intact.
void TesteTextoMetricas::versaoComCaracteresEscapados()
{
    SaudeEstacao saude = SaudeApos({ QStringLiteral("conexao") });
    // Holds the three characters that a label value must escape, the double quote, the backslash
    // and the line feed, and some letters outside ASCII, which pass through unescaped.
    saude.Versao = QStringLiteral("1.1 \"beta\" C:\\vitrix\nsegunda linha ção");

    const Exposicao lida = LerExposicao(TextoMetricas(saude));

    QVERIFY2(lida.Erro.isEmpty(), qPrintable(lida.Erro));
    QCOMPARE(lida.Valores.value(
                 QStringLiteral(
                     "vitrix_versao_info{versao=\"1.1 \\\"beta\\\" C:\\\\vitrix\\nsegunda linha ção\"}"),
                 -1),
        1.0);
}

void TesteTextoMetricas::segundosDecimais_data()
{
    QTest::addColumn<qint64>("milissegundos");
    QTest::addColumn<QByteArray>("texto");

    QTest::newRow("nunca") << qint64(0) << QByteArray("0");
    // With no milliseconds left over, the decimal point goes too.
    QTest::newRow("segundo inteiro") << qint64(1765886400000) << QByteArray("1765886400");
    QTest::newRow("meio segundo") << qint64(1765886401500) << QByteArray("1765886401.5");
    // The remainder is 5 and must be padded to three digits before trailing zeros are dropped:
    // without the padding 1.005 s would read as 1.5 s.
    QTest::newRow("cinco milissegundos") << qint64(1765886401005) << QByteArray("1765886401.005");
    // The remainder 120 loses its last zero, giving .12; the same value as .120.
    QTest::newRow("zeros no fim") << qint64(1765886401120) << QByteArray("1765886401.12");
    QTest::newRow("menos de um segundo") << qint64(999) << QByteArray("0.999");
    // A negative time becomes 0, the same text as a moment that never came, so no minus sign
    // reaches the file.
    QTest::newRow("antes da época") << qint64(-5) << QByteArray("0");
}

void TesteTextoMetricas::segundosDecimais()
{
    QFETCH(qint64, milissegundos);
    QTEST(SegundosDecimais(milissegundos), "texto");
}

// The reader must catch what the exporter refuses, or the tests above would pass on a broken file.
void TesteTextoMetricas::leitorRecusa_data()
{
    // Each row breaks a rule, and regra is a part of the message expected for it, so a text
    // refused for some other reason does not pass.
    QTest::addColumn<QByteArray>("texto");
    QTest::addColumn<QString>("regra");

    QTest::newRow("sem quebra no fim") << QByteArray("a 1") << "line feed";
    QTest::newRow("retorno de carro") << QByteArray("a 1\r\n") << "carriage return";
    QTest::newRow("família partida") << QByteArray("# TYPE a gauge\na 1\nb 2\na{x=\"1\"} 3\n")
                                     << "line 4: the lines of a are not all together";
    // The text format itself allows a time after the value, but this reader refuses it.
    QTest::newRow("carimbo de tempo") << QByteArray("a 1 1765886400000\n") << "time stamp";
    QTest::newRow("TYPE depois das amostras") << QByteArray("a 1\n# TYPE a gauge\n") << "after its samples";
    QTest::newRow("dois TYPE") << QByteArray("# TYPE a gauge\n# TYPE a counter\n") << "second TYPE";
    QTest::newRow("tipo desconhecido") << QByteArray("# TYPE a contador\n") << "unknown type";
    // Name and labels together make the series; the same name with other labels is allowed, as
    // with the four outcomes.
    QTest::newRow("série repetida") << QByteArray("a{x=\"1\"} 1\na{x=\"1\"} 2\n") << "given twice";
    QTest::newRow("rótulo repetido") << QByteArray("a{x=\"1\",x=\"2\"} 1\n") << "label x given twice";
    QTest::newRow("escape inválido") << QByteArray("a{x=\"\\t\"} 1\n") << "invalid escape";
    QTest::newRow("aspas sem fim") << QByteArray("a{x=\"1} 1\n") << "no closing quote";
    QTest::newRow("valor sem aspas") << QByteArray("a{x=1} 1\n") << "not quoted";
    // The decimal comma is what a number formatted for a Brazilian locale would have.
    QTest::newRow("vírgula decimal") << QByteArray("a 1,5\n") << "invalid value";
    QTest::newRow("sem valor") << QByteArray("a\n") << "without a value";
    QTest::newRow("nome com hífen") << QByteArray("vitrix-leituras 1\n") << "invalid metric name";
    QTest::newRow("nome com dígito na frente") << QByteArray("1a 1\n") << "invalid metric name";
    // A colon is allowed in a metric's name but not in a label's.
    QTest::newRow("rótulo com dois-pontos") << QByteArray("a{x:y=\"1\"} 1\n") << "invalid label name";
}

void TesteTextoMetricas::leitorRecusa()
{
    QFETCH(QByteArray, texto);
    QFETCH(QString, regra);
    const QString erro = LerExposicao(texto).Erro;
    // An accepted text leaves Erro empty, and an empty string contains none of the fragments, so a
    // text wrongly let through fails here.
    QVERIFY2(erro.contains(regra), qPrintable(erro));
}

// What the format allows and the reader must not refuse.
void TesteTextoMetricas::leitorAceita()
{
    // Gathers a free comment, an empty line, a comma after the last label, special values, an
    // exponent, and a histogram whose samples carry suffixes to the name that TYPE declares.
    const Exposicao lida
        = LerExposicao("# a comment\n\n# HELP a Two\\nlines, one \\\\.\n# TYPE a gauge\n"
                       "a{y=\"2\",x=\"1\",} NaN\na -Inf\n"
                       "# TYPE h histogram\nh_bucket{le=\"+Inf\"} 3\nh_sum 1.5e3\nh_count 3\n");
    QVERIFY2(lida.Erro.isEmpty(), qPrintable(lida.Erro));
    // The labels were written y then x and are looked up as x then y: the parser sorts them, so
    // one series has one key. NaN is not equal to itself, hence qIsNaN; a missing key would give 0
    // and fail.
    QVERIFY(qIsNaN(lida.Valores.value(QStringLiteral("a{x=\"1\",y=\"2\"}"))));
    QCOMPARE(lida.Valores.value(QStringLiteral("a")), -qInf());
    QCOMPARE(lida.Valores.value(QStringLiteral("h_sum")), 1500.0);
    // Unlike the label values in the keys, help text comes back with its escapes decoded, to a
    // real line feed and a single backslash.
    QCOMPARE(lida.Ajudas.value(QStringLiteral("a")), QStringLiteral("Two\nlines, one \\."));
    QCOMPARE(lida.Tipos.value(QStringLiteral("h")), QStringLiteral("histogram"));
}

QTEST_GUILESS_MAIN(TesteTextoMetricas)
#include "TesteTextoMetricas.moc"
