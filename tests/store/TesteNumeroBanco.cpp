/*
 * Checks how values read from the database become the program's numbers: prices as a qint64 count
 * of ten-thousandths, and user levels as an int. DecimilesimosDeTexto is tested on text alone,
 * then PrecoDoBanco and NivelDoBanco on the QVariant types a driver can deliver. Accepted values
 * and refused ones have separate tables, and a refusal must be an ErroAplicacao whose message
 * quotes the offending value.
 */
#include "comum/Erro.h"
#include "store/NumeroBanco.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

class TesteNumeroBanco : public QObject {
    Q_OBJECT

private slots:
    // QTest pairs a test with the slot of the same name plus _data, so the two must be renamed
    // together.
    void decimilesimosDeTexto_data();
    void decimilesimosDeTexto();
    void decimilesimosDeTextoInvalido_data();
    void decimilesimosDeTextoInvalido();
    void precoDoBanco_data();
    void precoDoBanco();
    void nivelDoBanco_data();
    void nivelDoBanco();
    void valoresRecusados_data();
    void valoresRecusados();
};

void TesteNumeroBanco::decimilesimosDeTexto_data()
{
    // QFETCH finds a column by the name of its variable, so this string and the variable in the
    // test must stay the same.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qint64>("esperado");

    const qint64 maior = std::numeric_limits<qint64>::max();
    QTest::newRow("quatro casas") << u"12.3450"_s << Q_INT64_C(123450);
    QTest::newRow("negativo") << u"-0.5"_s << Q_INT64_C(-5000);
    QTest::newRow("inteiro") << u"7"_s << Q_INT64_C(70000);
    QTest::newRow("com +") << u"+7"_s << Q_INT64_C(70000);
    QTest::newRow("zero negativo") << u"-0.0000"_s << Q_INT64_C(0);
    QTest::newRow("sem parte inteira") << u".5"_s << Q_INT64_C(5000);
    QTest::newRow("ponto no fim") << u"5."_s << Q_INT64_C(50000);
    QTest::newRow("zeros à esquerda") << u"00012.30"_s << Q_INT64_C(123000);
    QTest::newRow("grande e exato") << u"12345678.9999"_s << Q_INT64_C(123456789999);
    QTest::newRow("brancos em volta") << u" \t12.5 "_s << Q_INT64_C(125000);
    // Exact halves go to the even neighbour: 0.00005 is 0.5 ten-thousandths and gives 0, 0.00015
    // is 1.5 and gives 2, 0.00025 is 2.5 and gives 2 again.
    QTest::newRow("meio para o par, 0") << u"0.00005"_s << Q_INT64_C(0);
    QTest::newRow("meio para o par, 2") << u"0.00015"_s << Q_INT64_C(2);
    QTest::newRow("meio para o par, 2 de novo") << u"0.00025"_s << Q_INT64_C(2);
    // Digits past the fifth decimal place still count. This is 2.50001 ten-thousandths, no longer
    // a half, so it goes up to 3.
    QTest::newRow("pouco acima do meio") << u"0.000250001"_s << Q_INT64_C(3);
    QTest::newRow("abaixo do meio") << u"0.00014999"_s << Q_INT64_C(1);
    QTest::newRow("meio negativo") << u"-0.00015"_s << Q_INT64_C(-2);
    // The carry runs through all the digits: 99999.5 ten-thousandths becomes 100000.
    QTest::newRow("arredonda para cima no fim") << u"9.99995"_s << Q_INT64_C(100000);
    QTest::newRow("expoente") << u"1e2"_s << Q_INT64_C(1000000);
    // The exponent is applied before rounding: 1.2345e-05 is 0.12345 ten-thousandths and gives 0,
    // while 1.5E-4 below is 1.5 and gives 2.
    QTest::newRow("expoente negativo") << u"1.2345e-05"_s << Q_INT64_C(0);
    QTest::newRow("expoente no meio") << u"1.5E-4"_s << Q_INT64_C(2);
    QTest::newRow("expoente com +") << u"2.5e+1"_s << Q_INT64_C(250000);
    // A zero stays zero under an exponent that would put any other digit out of range, and a
    // hugely negative exponent gives 0 instead of an error.
    QTest::newRow("expoente enorme de zero") << u"0e999999999999"_s << Q_INT64_C(0);
    QTest::newRow("expoente muito negativo") << u"5e-999999999999"_s << Q_INT64_C(0);
    // The largest qint64, 9223372036854775807, with the point four places from the right.
    QTest::newRow("maior") << u"922337203685477.5807"_s << maior;
    // The range is symmetric: -922337203685477.5808 would be the lowest qint64, yet the table of
    // invalid texts expects it to be refused.
    QTest::newRow("menor") << u"-922337203685477.5807"_s << -maior;
}

void TesteNumeroBanco::decimilesimosDeTexto()
{
    QFETCH(QString, texto);
    QFETCH(qint64, esperado);
    QCOMPARE(::DecimilesimosDeTexto(texto), esperado);
}

void TesteNumeroBanco::decimilesimosDeTextoInvalido_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem");

    // Malformed text gets a message of its own, apart from the one for numbers out of range below.
    // The Arabic-Indic digits show that only ASCII digits count, and a decimal comma is refused
    // too.
    for (const QString& texto :
        { u""_s, u" "_s, u"abc"_s, u"1.2.3"_s, u"."_s, u"-"_s, u"+"_s, u"1e"_s, u"1e+"_s, u"12,5"_s, u"1 2"_s,
            u"0x10"_s, u"١٢"_s, u"--1"_s, u"1-"_s, u"NaN"_s, u"inf"_s, u"e5"_s }) {
        QTest::newRow(qPrintable(u"inválido: '"_s + texto + u"'"_s))
            << texto << u"Valor decimal inválido: \""_s + texto + u"\""_s;
    }
    for (const QString& texto : { u"922337203685477.5808"_s, u"-922337203685477.5808"_s, u"1e19"_s,
             u"1e999999"_s, u"99999999999999999999999"_s }) {
        QTest::newRow(qPrintable(u"fora: "_s + texto))
            << texto << u"Valor fora do intervalo: \""_s + texto + u"\""_s;
    }
}

void TesteNumeroBanco::decimilesimosDeTextoInvalido()
{
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    try {
        const qint64 valor = ::DecimilesimosDeTexto(texto);
        QFAIL(qPrintable(u"aceitou: "_s + QString::number(valor)));
    } catch (const ErroAplicacao& erro) {
        QCOMPARE(erro.Mensagem(), Aparado(mensagem));
    }
}

// The types a driver may hand back for the price column; SQLite alone gives only some of them.
void TesteNumeroBanco::precoDoBanco_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<qint64>("esperado");

    QTest::newRow("NULL") << QVariant() << Q_INT64_C(0);
    QTest::newRow("texto decimal") << QVariant(u"12.3450"_s) << Q_INT64_C(123450);
    QTest::newRow("int") << QVariant(7) << Q_INT64_C(70000);
    QTest::newRow("unsigned long long") << QVariant(Q_UINT64_C(12)) << Q_INT64_C(120000);
    QTest::newRow("short") << QVariant::fromValue<short>(-3) << Q_INT64_C(-30000);
    // 0.1 has no exact binary form, but the price must still be exactly 1000 ten-thousandths.
    QTest::newRow("double") << QVariant(0.1) << Q_INT64_C(1000);
    QTest::newRow("float") << QVariant(2.5f) << Q_INT64_C(25000);
    QTest::newRow("double no meio, para o par") << QVariant(0.00025) << Q_INT64_C(2);
}

void TesteNumeroBanco::precoDoBanco()
{
    QFETCH(QVariant, valor);
    QFETCH(qint64, esperado);
    QCOMPARE(::PrecoDoBanco(valor), esperado);
}

// A level must be whole, whatever its type: 2.0 and the text 4.0000 pass because their fraction is
// zero, while 2.5 is refused in valoresRecusados. NULL reads as level 0.
void TesteNumeroBanco::nivelDoBanco_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<int>("esperado");

    QTest::newRow("NULL") << QVariant() << 0;
    QTest::newRow("int") << QVariant(3) << 3;
    QTest::newRow("negativo") << QVariant(Q_INT64_C(-1)) << -1;
    QTest::newRow("double inteiro") << QVariant(2.0) << 2;
    QTest::newRow("texto decimal inteiro") << QVariant(u"4.0000"_s) << 4;
    QTest::newRow("maior int") << QVariant(Q_INT64_C(2147483647)) << 2147483647;
}

void TesteNumeroBanco::nivelDoBanco()
{
    QFETCH(QVariant, valor);
    QFETCH(int, esperado);
    QCOMPARE(::NivelDoBanco(valor), esperado);
}

void TesteNumeroBanco::valoresRecusados_data()
{
    QTest::addColumn<bool>("preco");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("mensagem");

    // 2^63, one more than a qint64 holds; a plain conversion would turn it negative.
    QTest::newRow("preço: unsigned além de qint64") << true << QVariant(Q_UINT64_C(9223372036854775808))
                                                    << u"Valor fora do intervalo: \"9223372036854775808\""_s;
    // This fits in a qint64 as it stands, but times 10000 it is 9223372036854780000, above the
    // maximum of 9223372036854775807.
    QTest::newRow("preço: inteiro que não cabe em décimos de milésimo")
        << true << QVariant(Q_INT64_C(922337203685478)) << u"Valor fora do intervalo: \"922337203685478\""_s;
    QTest::newRow("preço: infinito") << true << QVariant(qInf()) << u"Valor fora do intervalo: \"inf\""_s;
    QTest::newRow("preço: texto") << true << QVariant(u"abc"_s) << u"Valor decimal inválido: \"abc\""_s;
    QTest::newRow("nível: com fração") << false << QVariant(2.5) << u"Nível de usuário inválido: \"2.5\""_s;
    // One more than the largest int, which nivelDoBanco accepts.
    QTest::newRow("nível: além de int")
        << false << QVariant(Q_INT64_C(2147483648)) << u"Nível de usuário inválido: \"2147483648\""_s;
    QTest::newRow("nível: texto") << false << QVariant(u"gerente"_s)
                                  << u"Nível de usuário inválido: \"gerente\""_s;
}

void TesteNumeroBanco::valoresRecusados()
{
    QFETCH(bool, preco);
    QFETCH(QVariant, valor);
    QFETCH(QString, mensagem);
    try {
        const qint64 lido = preco ? ::PrecoDoBanco(valor) : ::NivelDoBanco(valor);
        // QFAIL records the failure and returns, so a value that should have been refused cannot
        // pass unnoticed.
        QFAIL(qPrintable(u"aceitou: "_s + QString::number(lido)));
    } catch (const ErroAplicacao& erro) {
        QCOMPARE(erro.Mensagem(), mensagem);
    }
}

QTEST_GUILESS_MAIN(TesteNumeroBanco)
#include "TesteNumeroBanco.moc"
