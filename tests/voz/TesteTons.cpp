#include "tests/voz/AnaliseAudio.h"
#include "voz/SaidaAudio.h"
#include "voz/Tons.h"

#include <QtTest>

using namespace AnaliseAudio;

class TesteTons : public QObject {
    Q_OBJECT

private slots:
    void tons_data();
    void tons();
    void semEstaloNasPontas();
};

void TesteTons::tons_data()
{
    QTest::addColumn<Locutor::Tom>("tom");
    QTest::addColumn<int>("toques");
    QTest::addColumn<double>("hertzMinimo");
    QTest::addColumn<double>("hertzMaximo");

    // One high tone for a found product, two low ones for a refused code.
    QTest::newRow("encontrado") << Locutor::Tom::Encontrado << 1 << 1000.0 << 4000.0;
    QTest::newRow("recusado") << Locutor::Tom::Recusado << 2 << 200.0 << 600.0;
}

void TesteTons::tons()
{
    QFETCH(Locutor::Tom, tom);
    QFETCH(int, toques);
    QFETCH(double, hertzMinimo);
    QFETCH(double, hertzMaximo);

    const QList<qint16> amostras = Amostras(AmostrasTom(tom));
    const QList<Trecho> trechos = Trechos(amostras, SaidaAudio::TaxaAmostras / 50);
    QCOMPARE(trechos.size(), toques);
    for (const Trecho& trecho : trechos) {
        const double segundos = double(trecho.Fim - trecho.Inicio) / SaidaAudio::TaxaAmostras;
        QVERIFY2(segundos >= 0.05 && segundos <= 0.3, qPrintable(QString::number(segundos)));
        const double hertz = Frequencia(amostras, trecho, SaidaAudio::TaxaAmostras);
        QVERIFY2(hertz >= hertzMinimo && hertz <= hertzMaximo, qPrintable(QString::number(hertz)));
    }
    // Loud enough to hear, short of clipping.
    QVERIFY(Pico(amostras) > 8000);
    QVERIFY(Pico(amostras) < 32767);
    // The whole signal is short: a scan is not held up by its tone.
    QVERIFY(amostras.size() < SaidaAudio::TaxaAmostras / 2);
}

void TesteTons::semEstaloNasPontas()
{
    for (Locutor::Tom tom : { Locutor::Tom::Encontrado, Locutor::Tom::Recusado }) {
        const QList<qint16> amostras = Amostras(AmostrasTom(tom));
        // A sound that starts or ends at full swing clicks.
        QVERIFY(qAbs(int(amostras.first())) < 500);
        QVERIFY(qAbs(int(amostras.last())) < 500);
    }
}

QTEST_GUILESS_MAIN(TesteTons)
#include "TesteTons.moc"
