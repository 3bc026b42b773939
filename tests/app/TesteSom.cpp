/*
 * Follows a scan from the window to what is beeped and spoken. Most tests give the window a
 * factory whose speaker records its requests as text, so order and wording can be compared
 * exactly; one uses the real speaker with a recorded audio output, and another checks that silent
 * settings never load the sound library. Requests are partly deferred to the event loop, so the
 * moment it runs is part of what is tested.
 */
#include "app/Temporizador.h"
#include "tests/support/BibliotecaCarregada.h"
#include "tests/support/JanelaTeste.h"
#include "tests/support/LocutorGravado.h"
#include "tests/support/MainTeste.h"
#include "tests/support/SaidaGravada.h"
#include "voz/LocutorPadrao.h"

namespace {

// Chosen for the spoken form: "500g" must be read as "500 gramas", "1kg" as "1 quilo", 18.9000 as
// "dezoito reais e noventa centavos" and 1.0000 as the singular "um real".
QList<JanelaTeste::ProdutoTeste> ProdutosLoja()
{
    return {
        { QStringLiteral("7891234567895"), QStringLiteral("Café Torrado e Moído 500g"),
            QStringLiteral("18.9000") },
        { QStringLiteral("96385074"), QStringLiteral("Sal Refinado 1kg"), QStringLiteral("1.0000") },
    };
}

// Actions: "s:<code>" scans a code, "del" releases Delete, "passe" ticks the idle timer. The event loop
// runs after each, as it does between a customer's scans.
void Executar(JanelaTeste& janela, const QStringList& acoes)
{
    for (const QString& acao : acoes) {
        // What follows the prefix is the code, so "s:" alone scans an empty one, like Enter with
        // nothing typed.
        if (acao.startsWith(QLatin1String("s:")))
            janela.Escanear(acao.mid(2));
        else if (acao == QLatin1String("del"))
            janela.Tecla(Qt::Key_Delete);
        else if (acao == QLatin1String("passe"))
            janela->TimerPasse->timeout({});
        QCoreApplication::processEvents();
    }
}

} // namespace

// What the station says and plays as a customer scans, with Voz and Bip as the store set them.
class TesteSom : public QObject {
    Q_OBJECT

private slots:
    // First: nothing else in this process may have loaded the speech library yet.
    void semSomNadaCarregado();
    void pedidos_data();
    void pedidos();
    void falaDepoisDaLinha();
    void vozDeVerdadeChegaASaida();

private:
    std::unique_ptr<JanelaTeste> NovaJanela(
        const QByteArray& vitrix, const AvisosSonoros::FabricaLocutor& fabrica);
};

// The factory has to be set between Criar and Abrir: the window must exist to take it, and the
// speaker is expected to be in place once it is open. An empty factory leaves the window's own
// speaker.
std::unique_ptr<JanelaTeste> TesteSom::NovaJanela(
    const QByteArray& vitrix, const AvisosSonoros::FabricaLocutor& fabrica)
{
    auto janela = std::make_unique<JanelaTeste>();
    janela->CriarLoja(ProdutosLoja());
    janela->Configurar(vitrix);
    janela->Criar();
    if (fabrica)
        janela->Janela->DefinirFabricaLocutor(fabrica);
    // Ends the whole run, since a helper that returns a value cannot use QVERIFY to leave the
    // test.
    if (!janela->Abrir())
        qFatal("start-up failed: %s", qPrintable(janela->Dialogos.ErrosFatais.join(QLatin1Char('|'))));
    return janela;
}

void TesteSom::semSomNadaCarregado()
{
    // Sound is off both when its keys are absent and when they are 0.
    for (const QByteArray& vitrix :
        { QByteArray("SomenteCodigoBarras=1\r\n"), QByteArray("Voz=0\r\nBip=0\r\n") }) {
        // The station's own voice, as it runs at a store.
        auto janela = NovaJanela(vitrix, {});
        // A known product, an unknown code and a wrong check digit, so that every kind of answer
        // passes without sound; only the first adds a line.
        Executar(*janela, { "s:7891234567895", "s:123", "s:7891234567890" });
        QCOMPARE((*janela)->Linhas().Quantidade(), 1);
        Executar(*janela, { "del" });
    }
    QVERIFY(!BibliotecaCarregada(BibliotecaDeSom));

    // With sound off the factory is not called at all, rather than giving a speaker that stays
    // silent.
    GravacaoLocutor gravacao;
    auto janela = NovaJanela("Voz=0\r\nBip=0\r\n", gravacao.Fabrica());
    Executar(*janela, { "s:7891234567895", "s:123", "del" });
    QCOMPARE(gravacao.Criados, QList<bool>());
}

// "criados" holds one entry per speaker made: true with a voice, false for beeps alone. "pedidos"
// is the exact sequence asked of it.
void TesteSom::pedidos_data()
{
    QTest::addColumn<QByteArray>("vitrix");
    QTest::addColumn<QStringList>("acoes");
    QTest::addColumn<QList<bool>>("criados");
    QTest::addColumn<QStringList>("pedidos");

    const QString cafe
        = QStringLiteral("Falar Café Torrado e Moído 500 gramas, dezoito reais e noventa centavos");
    const QString sal = QStringLiteral("Falar Sal Refinado 1 quilo, um real");
    const QList<bool> comVoz { true };
    const QList<bool> soBip { false };

    // The order is fixed: silence what is playing, beep, then speak.
    QTest::newRow("encontrado, voz e bipe")
        << QByteArray("Voz=1\r\nBip=1\r\n") << QStringList { "s:7891234567895" } << comVoz
        << QStringList { "Calar", "Bipar Encontrado", cafe };
    QTest::newRow("encontrado, só voz") << QByteArray("Voz=1\r\n") << QStringList { "s:7891234567895" }
                                        << comVoz << QStringList { "Calar", cafe };
    QTest::newRow("encontrado, só bipe") << QByteArray("Bip=1\r\n") << QStringList { "s:7891234567895" }
                                         << soBip << QStringList { "Calar", "Bipar Encontrado" };
    QTest::newRow("não encontrado, sem os dígitos")
        << QByteArray("Voz=1\r\nBip=1\r\n") << QStringList { "s:555" } << comVoz
        << QStringList { "Calar", "Bipar Recusado", "Falar Código não localizado" };
    // The first twelve digits weigh 135 in the EAN sum, so the check digit must be 5; this code
    // ends in 0.
    QTest::newRow("inválido, sem os dígitos")
        << QByteArray("SomenteCodigoBarras=1\r\nVoz=1\r\nBip=1\r\n") << QStringList { "s:7891234567890" }
        << comVoz << QStringList { "Calar", "Bipar Recusado", "Falar Código inválido" };
    QTest::newRow("segunda leitura cala a primeira, sem dizer o total")
        << QByteArray("Voz=1\r\nBip=1\r\n") << QStringList { "s:7891234567895", "s:96385074" } << comVoz
        << QStringList { "Calar", "Bipar Encontrado", cafe, "Calar", "Bipar Encontrado", sal };
    QTest::newRow("delete cala") << QByteArray("Voz=1\r\n") << QStringList { "s:7891234567895", "del" }
                                 << comVoz << QStringList { "Calar", cafe, "Calar" };
    QTest::newRow("limpeza ociosa cala")
        << QByteArray("Voz=1\r\n") << QStringList { "s:7891234567895", "passe" } << comVoz
        << QStringList { "Calar", cafe, "Calar" };
    // The speaker exists although it was asked for nothing, not even to be silent.
    QTest::newRow("enter sozinho não diz nada")
        << QByteArray("Voz=1\r\nBip=1\r\n") << QStringList { "s:" } << comVoz << QStringList {};
}

void TesteSom::pedidos()
{
    QFETCH(QByteArray, vitrix);
    QFETCH(QStringList, acoes);
    QFETCH(QList<bool>, criados);
    QFETCH(QStringList, pedidos);

    // Declared before the window, so it outlives the window that reports to it.
    GravacaoLocutor gravacao;
    auto janela = NovaJanela(vitrix, gravacao.Fabrica());
    Executar(*janela, acoes);

    QCOMPARE(gravacao.Criados, criados);
    QCOMPARE(gravacao.Pedidos, pedidos);
}

// The sentence waits for the event loop, behind the window's repaint; a scan that comes first drops it.
void TesteSom::falaDepoisDaLinha()
{
    GravacaoLocutor gravacao;
    auto janela = NovaJanela("Voz=1\r\nBip=1\r\n", gravacao.Fabrica());
    // Scans directly instead of through Executar, which would run the event loop and let the
    // sentence out too early for the next checks.
    janela->Escanear(QStringLiteral("7891234567895"));
    QCOMPARE((*janela)->Linhas().Quantidade(), 1);
    QCOMPARE(gravacao.Pedidos, (QStringList { "Calar", "Bipar Encontrado" }));
    janela->Escanear(QStringLiteral("96385074"));
    QCoreApplication::processEvents();
    // The first product's sentence is missing altogether: the second scan came before the loop
    // ran, so only the salt is announced.
    QCOMPARE(gravacao.Pedidos,
        (QStringList { "Calar", "Bipar Encontrado", "Calar", "Bipar Encontrado",
            "Falar Sal Refinado 1 quilo, um real" }));
}

// Real speech synthesis with only the audio device replaced. The recording is declared first
// because the factory holds a reference to it.
void TesteSom::vozDeVerdadeChegaASaida()
{
    GravacaoAudio audio;
    auto janela = NovaJanela("Voz=1\r\nBip=1\r\n",
        [&](bool voz) { return std::make_unique<LocutorPadrao>(voz, audio.Fabrica()); });
    Executar(*janela, { "s:7891234567895" });
    // The tone, then the sentence: well over two seconds of sound at 22050 samples a second.
    QTRY_VERIFY_WITH_TIMEOUT(audio.Amostras().size() / 2 > 2 * 22050, 5000);
    // Tone and speech share a single output instead of opening one each.
    QCOMPARE(audio.SaidasCriadas(), 1);
    Executar(*janela, { "del" });
    // Polled for up to five seconds because the interruption may reach the output after Delete has
    // been handled.
    QTRY_COMPARE_WITH_TIMEOUT(audio.Eventos().last(), QStringLiteral("Interromper"), 5000);
}

VITRIX_TESTE_MAIN(TesteSom)
#include "TesteSom.moc"
