/*
 * Checks the supervisor's decisions without starting a station or waiting: elapsed times, exit
 * codes and environment values are passed in as arguments. JulgarEstacao turns the times into a
 * Veredito, TextoReinicio turns that verdict and the exit code into the log line, and
 * LimitesDoAmbiente supplies the limits that both can take. Where the tests pass {} for those
 * limits, the defaults apply: 120 s to become ready, 60 s between signs of life and a pause of 2
 * s.
 */
#include "quiosque/VigiaEstacao.h"

#include <QtTest>
#include <map>

using namespace std::chrono_literals;

// The Windows kiosk supervisor's rules: when a station is ended, and how each restart reads in the log.
class TesteVigiaEstacao : public QObject {
    Q_OBJECT

private slots:
    void veredito_data();
    void veredito();
    void textoReinicio_data();
    void textoReinicio();
    void limitesDoAmbiente_data();
    void limitesDoAmbiente();
};

void TesteVigiaEstacao::veredito_data()
{
    QTest::addColumn<bool>("pronta");
    QTest::addColumn<int>("desdeInicioMs");
    QTest::addColumn<int>("desdeSinalMs");
    QTest::addColumn<int>("veredito");
    const int aguardar = int(Veredito::Aguardar);
    QTest::newRow("começando") << false << 1000 << 1000 << aguardar;
    QTest::newRow("caixa na partida, no limite") << false << 119999 << 119999 << aguardar;
    // The limit itself already counts as passed: 119999 ms still waits and 120000 ms does not.
    QTest::newRow("nunca pronta") << false << 120000 << 120000 << int(Veredito::NuncaPronta);
    // Once ready, only the pings count, however long it has run.
    QTest::newRow("pronta há muito, pulso recente") << true << 3600000 << 30000 << aguardar;
    QTest::newRow("pronta, sem pulso no limite") << true << 200000 << 59999 << aguardar;
    // The start was 200 s ago, past the 120 s limit, yet the verdict is SemResposta: for a ready
    // station the silence of 60 s decides.
    QTest::newRow("parada") << true << 200000 << 60000 << int(Veredito::SemResposta);
}

void TesteVigiaEstacao::veredito()
{
    QFETCH(bool, pronta);
    QFETCH(int, desdeInicioMs);
    QFETCH(int, desdeSinalMs);
    const Veredito veredito = JulgarEstacao(
        pronta, std::chrono::milliseconds(desdeInicioMs), std::chrono::milliseconds(desdeSinalMs), {});
    QTEST(int(veredito), "veredito");
}

void TesteVigiaEstacao::textoReinicio_data()
{
    QTest::addColumn<int>("veredito");
    QTest::addColumn<qulonglong>("codigo");
    QTest::addColumn<QString>("texto");
    // Aguardar here means that the supervisor had no reason to end the station: it ended by
    // itself, so its exit code is reported.
    QTest::newRow("Esc duas vezes")
        << int(Veredito::Aguardar) << 0ull
        << "vitrix-quiosque: the station ended with exit code 0; starting it again in 2 s";
    // Windows exception codes are known by their hexadecimal form, so this one is not written in
    // decimal as the 0 above is.
    QTest::newRow("falha de acesso")
        << int(Veredito::Aguardar) << 0xC0000005ull
        << "vitrix-quiosque: the station ended with exit code 0xC0000005; starting it "
           "again in 2 s";
    // The supervisor ended the station itself, so the exit code of 1 says nothing about the cause
    // and is left out of the text.
    QTest::newRow("nunca pronta")
        << int(Veredito::NuncaPronta) << 1ull
        << "vitrix-quiosque: the station showed no waiting screen 120 s after its start; "
           "ended it; starting it again in 2 s";
    QTest::newRow("sem resposta")
        << int(Veredito::SemResposta) << 1ull
        << "vitrix-quiosque: the station did not answer for 60 s; ended it; starting it "
           "again in 2 s";
}

void TesteVigiaEstacao::textoReinicio()
{
    QFETCH(int, veredito);
    QFETCH(qulonglong, codigo);
    QTEST(QString::fromStdString(TextoReinicio(Veredito(veredito), static_cast<unsigned long>(codigo), {})),
        "texto");
}

void TesteVigiaEstacao::limitesDoAmbiente_data()
{
    QTest::addColumn<QString>("vigia");
    QTest::addColumn<int>("pulsoMs");
    QTest::newRow("ausente") << "" << 60000;
    QTest::newRow("segundos") << "6" << 6000;
    QTest::newRow("fração") << "1.5" << 1500;
    // The whole text must be a number: reading the leading 6 would give 6000, but the default of
    // 60000 is kept.
    QTest::newRow("ilegível") << "6s" << 60000;
    QTest::newRow("negativo") << "-1" << 60000;
}

void TesteVigiaEstacao::limitesDoAmbiente()
{
    QFETCH(QString, vigia);
    const std::map<std::string, std::string> ambiente { { "VITRIX_QUIOSQUE_VIGIA", vigia.toStdString() },
        { "VITRIX_QUIOSQUE_PAUSA", "0.5" } };
    // The lookup is passed in, so the test leaves the process's real environment alone. A name not
    // in the map gives an empty string, which reads the same as a variable that is set but empty.
    const LimitesVigia limites = LimitesDoAmbiente([&](const char* nome) {
        const auto valor = ambiente.find(nome);
        return valor == ambiente.end() ? std::string() : valor->second;
    });
    QTEST(int(limites.Pulso.count()), "pulsoMs");
    // The readiness limit is not among the two variables given, so it keeps its default whatever
    // they hold; the pause of "0.5" seconds becomes 500 ms in each row, even when the other value
    // is unreadable.
    QCOMPARE(int(limites.Pronta.count()), 120000);
    QCOMPARE(int(limites.Pausa.count()), 500);
}

QTEST_GUILESS_MAIN(TesteVigiaEstacao)
#include "TesteVigiaEstacao.moc"
