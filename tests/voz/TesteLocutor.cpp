#include "tests/support/BibliotecaCarregada.h"
#include "tests/support/SaidaGravada.h"
#include "voz/LocutorPadrao.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

const QString FraseLonga
    = QStringLiteral("Café Torrado e Moído 500 gramas, dezoito reais e noventa centavos");

int BytesTocados(const QStringList& eventos)
{
    int bytes = 0;
    for (const QString& evento : eventos)
        if (evento.startsWith(QStringLiteral("Tocar ")))
            bytes += evento.mid(6).toInt();
    return bytes;
}

} // namespace

class TesteLocutor : public QObject {
    Q_OBJECT

private slots:
    // First: the library must not have been loaded by another case yet.
    void semVozBipeSemBiblioteca();
    void nadaAntesDoPrimeiroSom();
    void falaChegaASaida();
    void calarParaSinteseEmCurso();
    void bipeDepoisDeCalar();
    void semDispositivoSilencioso();
    void saidaDoSistemaSemServidorDeSom();
};

void TesteLocutor::semVozBipeSemBiblioteca()
{
    GravacaoAudio gravacao;
    {
        LocutorPadrao locutor(false, gravacao.Fabrica());
        locutor.Bipar(Locutor::Tom::Encontrado);
        QVERIFY(gravacao.EsperarEventos(1));
    }
    QVERIFY(!BibliotecaCarregada(BibliotecaDeSom));
    QCOMPARE(gravacao.Eventos().size(), 1);
}

void TesteLocutor::nadaAntesDoPrimeiroSom()
{
    GravacaoAudio gravacao;
    {
        LocutorPadrao locutor(true, gravacao.Fabrica());
        locutor.Calar();
    }
    QCOMPARE(gravacao.SaidasCriadas(), 0);
}

void TesteLocutor::falaChegaASaida()
{
    GravacaoAudio gravacao;
    LocutorPadrao locutor(true, gravacao.Fabrica());
    locutor.Bipar(Locutor::Tom::Recusado);
    locutor.Falar(QStringLiteral("Código inválido"));
    // The tone, then the speech in pieces.
    QVERIFY(gravacao.EsperarEventos(3));
    QTRY_VERIFY_WITH_TIMEOUT(BytesTocados(gravacao.Eventos()) > 22050, 5000);
    QCOMPARE(gravacao.SaidasCriadas(), 1);
    QVERIFY(!gravacao.Eventos().contains(QStringLiteral("Interromper")));
}

void TesteLocutor::calarParaSinteseEmCurso()
{
    GravacaoAudio gravacao;
    LocutorPadrao locutor(true, gravacao.Fabrica());
    gravacao.FecharPortao();
    locutor.Falar(FraseLonga);
    // The worker is inside the synthesis, holding its first piece.
    QVERIFY(gravacao.EsperarNoPortao());
    locutor.Calar();
    gravacao.AbrirPortao();
    QVERIFY(gravacao.EsperarEventos(2));
    QTest::qWait(200);
    // The held piece, then the stop; nothing of the old sentence after it.
    const QStringList eventos = gravacao.Eventos();
    QCOMPARE(eventos.size(), 2);
    QVERIFY(eventos[0].startsWith(QStringLiteral("Tocar ")));
    QCOMPARE(eventos[1], QStringLiteral("Interromper"));
}

void TesteLocutor::bipeDepoisDeCalar()
{
    GravacaoAudio gravacao;
    LocutorPadrao locutor(true, gravacao.Fabrica());
    gravacao.FecharPortao();
    locutor.Falar(FraseLonga);
    QVERIFY(gravacao.EsperarNoPortao());
    // A new scan while the last one is being said: stop, then its own tone and sentence.
    locutor.Calar();
    locutor.Bipar(Locutor::Tom::Encontrado);
    locutor.Falar(QStringLiteral("Código não localizado"));
    gravacao.AbrirPortao();
    QVERIFY(gravacao.EsperarEventos(4));
    QTest::qWait(200);
    const QStringList eventos = gravacao.Eventos();
    QCOMPARE(eventos[1], QStringLiteral("Interromper"));
    // At 22050 samples a second, "Código não localizado" is about a second and a half, the long
    // sentence over four: what follows the stop is the new sentence alone.
    const int depois = BytesTocados(eventos.mid(2));
    QVERIFY2(depois > 2 * 22050 / 2 && depois < 2 * 22050 * 3, qPrintable(QString::number(depois)));
}

void TesteLocutor::semDispositivoSilencioso()
{
    GravacaoAudio gravacao;
    {
        LocutorPadrao locutor(true, gravacao.FabricaSemDispositivo());
        locutor.Bipar(Locutor::Tom::Encontrado);
        QTRY_COMPARE(gravacao.SaidasCriadas(), 1);
        locutor.Falar(FraseLonga);
        locutor.Calar();
        locutor.Bipar(Locutor::Tom::Recusado);
        QTest::qWait(200);
    }
    // Asked once, not at every sound.
    QCOMPARE(gravacao.SaidasCriadas(), 1);
}

void TesteLocutor::saidaDoSistemaSemServidorDeSom()
{
    // The station's own output on a machine whose sound server cannot be reached: silence, no crash, no
    // wait. The server is pointed nowhere so that a developer's machine does not beep either.
    qputenv("PULSE_SERVER", "unix:/nonexistent/vitrix");
    QElapsedTimer relogio;
    relogio.start();
    {
        LocutorPadrao locutor(true);
        locutor.Bipar(Locutor::Tom::Encontrado);
        locutor.Falar(FraseLonga);
        locutor.Calar();
        locutor.Bipar(Locutor::Tom::Recusado);
        locutor.Falar(QStringLiteral("Código não localizado"));
        QTest::qWait(300);
    }
    QVERIFY(relogio.elapsed() < 5000);
}

QTEST_GUILESS_MAIN(TesteLocutor)
#include "TesteLocutor.moc"
