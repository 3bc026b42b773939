#include "lookup/Moeda.h"

#include <QTemporaryDir>
#include <QtTest>
#include <limits>

namespace {

const QLocale PtBr(QLocale::Portuguese, QLocale::Brazil);
const QLocale EnUs(QLocale::English, QLocale::UnitedStates);
const QLocale DeDe(QLocale::German, QLocale::Germany);

constexpr qint64 Maximo = std::numeric_limits<qint64>::max();
constexpr qint64 Minimo = std::numeric_limits<qint64>::min();

}

class TesteMoeda : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void textoMoeda_data();
    void textoMoeda();
    void igualAoQLocale_data();
    void igualAoQLocale();
    void localidadeMonetaria_data();
    void localidadeMonetaria();
    void regrasDoSistema_data();
    void regrasDoSistema();
    void posicoesDoSinal_data();
    void posicoesDoSinal();
    void semRegrasNoSistema();

private:
    // The system's locales the tables need, compiled here from the C library's sources.
    QTemporaryDir m_Localidades;
    bool m_LocalidadesProntas = false;
    // The test's own environment, put back after each row that changes it.
    const QByteArray m_LcAll = qgetenv("LC_ALL");
    const QByteArray m_LcMonetary = qgetenv("LC_MONETARY");
    const QByteArray m_Lang = qgetenv("LANG");
};

void TesteMoeda::initTestCase()
{
    m_LocalidadesProntas = true;
    for (const char* nome : { "pt_BR", "en_US", "en_IN", "de_CH" }) {
        const QString destino = m_Localidades.filePath(QString::fromLatin1(nome) + QStringLiteral(".UTF-8"));
        const int codigo = QProcess::execute(QStringLiteral("localedef"),
            { QStringLiteral("-i"), QString::fromLatin1(nome), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                destino });
        m_LocalidadesProntas = m_LocalidadesProntas && codigo == 0;
    }
    qputenv("LOCPATH", m_Localidades.path().toLocal8Bit());
}

void TesteMoeda::cleanup()
{
    qputenv("LC_ALL", m_LcAll);
    qputenv("LC_MONETARY", m_LcMonetary);
    qputenv("LANG", m_Lang);
}

void TesteMoeda::textoMoeda_data()
{
    QTest::addColumn<QLocale>("localidade");
    QTest::addColumn<qint64>("decimilesimos");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("pt_BR milhar") << PtBr << Q_INT64_C(12345000) << QStringLiteral("R$\u00A01.234,50");
    QTest::newRow("pt_BR zero") << PtBr << Q_INT64_C(0) << QStringLiteral("R$\u00A00,00");
    QTest::newRow("pt_BR negativo") << PtBr << Q_INT64_C(-12345000) << QStringLiteral("R$\u00A0-1.234,50");
    QTest::newRow("en_US milhar") << EnUs << Q_INT64_C(12345000) << QStringLiteral("$1,234.50");
    QTest::newRow("en_US negativo") << EnUs << Q_INT64_C(-12345000) << QStringLiteral("($1,234.50)");
    QTest::newRow("en_US milhoes") << EnUs << Q_INT64_C(1234567890000) << QStringLiteral("$123,456,789.00");
    QTest::newRow("de_DE simbolo depois") << DeDe << Q_INT64_C(12345000) << QStringLiteral("1.234,50\u00A0€");
    QTest::newRow("de_DE negativo") << DeDe << Q_INT64_C(-12345000) << QStringLiteral("-1.234,50\u00A0€");

    // Nearest cent, an exact half to the even cent.
    QTest::newRow("0,0049") << PtBr << Q_INT64_C(49) << QStringLiteral("R$\u00A00,00");
    QTest::newRow("0,0050 meio para zero") << PtBr << Q_INT64_C(50) << QStringLiteral("R$\u00A00,00");
    QTest::newRow("0,0051") << PtBr << Q_INT64_C(51) << QStringLiteral("R$\u00A00,01");
    QTest::newRow("0,0125 abaixo do meio") << PtBr << Q_INT64_C(125) << QStringLiteral("R$\u00A00,01");
    QTest::newRow("0,0150 meio para dois") << PtBr << Q_INT64_C(150) << QStringLiteral("R$\u00A00,02");
    QTest::newRow("0,125 meio para 0,12") << PtBr << Q_INT64_C(1250) << QStringLiteral("R$\u00A00,12");
    QTest::newRow("0,135 meio para 0,14") << PtBr << Q_INT64_C(1350) << QStringLiteral("R$\u00A00,14");
    QTest::newRow("9.999,995 vai ao milhar")
        << PtBr << Q_INT64_C(99999950) << QStringLiteral("R$\u00A010.000,00");
    QTest::newRow("-0,0050 sem sinal") << PtBr << Q_INT64_C(-50) << QStringLiteral("R$\u00A00,00");
    QTest::newRow("-0,0051") << PtBr << Q_INT64_C(-51) << QStringLiteral("R$\u00A0-0,01");
    QTest::newRow("-0,0150 meio para dois") << PtBr << Q_INT64_C(-150) << QStringLiteral("R$\u00A0-0,02");
    QTest::newRow("-0,125") << PtBr << Q_INT64_C(-1250) << QStringLiteral("R$\u00A0-0,12");
    QTest::newRow("-0,135") << PtBr << Q_INT64_C(-1350) << QStringLiteral("R$\u00A0-0,14");

    // Exact where a double is not: 2^53 + 1 cents, and the ends of the range.
    QTest::newRow("2^53 + 1 centavos")
        << PtBr << Q_INT64_C(900719925474099300) << QStringLiteral("R$\u00A090.071.992.547.409,93");
    QTest::newRow("maximo") << PtBr << Maximo << QStringLiteral("R$\u00A0922.337.203.685.477,58");
    QTest::newRow("minimo") << PtBr << Minimo << QStringLiteral("R$\u00A0-922.337.203.685.477,58");
    QTest::newRow("minimo en_US") << EnUs << Minimo << QStringLiteral("($922,337,203,685,477.58)");
    QTest::newRow("meio perto do maximo")
        << PtBr << Q_INT64_C(9223372036854775750) << QStringLiteral("R$\u00A0922.337.203.685.477,58");
    QTest::newRow("meio perto do minimo")
        << PtBr << -Q_INT64_C(9223372036854775750) << QStringLiteral("R$\u00A0-922.337.203.685.477,58");
}

void TesteMoeda::textoMoeda()
{
    QFETCH(QLocale, localidade);
    QFETCH(qint64, decimilesimos);
    QFETCH(QString, esperado);

    QCOMPARE(TextoMoeda(decimilesimos, localidade), esperado);
}

void TesteMoeda::igualAoQLocale_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<double>("valor");

    // Amounts a double holds exactly, so that QLocale's own formatting is the reference.
    const char* const nomes[]
        = { "pt_BR", "en_US", "de_DE", "fr_FR", "nl_NL", "de_CH", "ar_EG", "en_IN", "ja_JP" };
    for (const char* nome : nomes) {
        for (double valor : { 0.0, 0.25, 1234.5, 1234567.75, -0.75, -1234567.5 })
            QTest::addRow("%s %.2f", nome, valor) << QString::fromLatin1(nome) << valor;
    }
}

void TesteMoeda::igualAoQLocale()
{
    QFETCH(QString, nome);
    QFETCH(double, valor);

    const QLocale localidade(nome);
    QCOMPARE(
        TextoMoeda(qRound64(valor * 10000), localidade), localidade.toCurrencyString(valor, QString(), 2));
}

void TesteMoeda::localidadeMonetaria_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcMonetary");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("LC_ALL primeiro") << QByteArray("en_US.UTF-8") << QByteArray("de_DE.UTF-8")
                                     << QByteArray("fr_FR.UTF-8") << QStringLiteral("en_US");
    QTest::newRow("LC_MONETARY sem LC_ALL")
        << QByteArray() << QByteArray("de_DE.UTF-8") << QByteArray("en_US.UTF-8") << QStringLiteral("de_DE");
    QTest::newRow("so LANG") << QByteArray() << QByteArray() << QByteArray("en_US.UTF-8")
                             << QStringLiteral("en_US");
    QTest::newRow("modificador") << QByteArray() << QByteArray() << QByteArray("de_DE.ISO-8859-15@euro")
                                 << QStringLiteral("de_DE");
    QTest::newRow("modificador sem codificacao")
        << QByteArray("nl_NL@euro") << QByteArray() << QByteArray() << QStringLiteral("nl_NL");
    QTest::newRow("C vence e cai no padrao")
        << QByteArray("C") << QByteArray("en_US.UTF-8") << QByteArray() << QStringLiteral("pt_BR");
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << QByteArray() << QByteArray()
                             << QStringLiteral("pt_BR");
    QTest::newRow("POSIX") << QByteArray() << QByteArray() << QByteArray("POSIX") << QStringLiteral("pt_BR");
    QTest::newRow("nada") << QByteArray() << QByteArray() << QByteArray() << QStringLiteral("pt_BR");
    QTest::newRow("desconhecida") << QByteArray("xx_YY") << QByteArray() << QByteArray()
                                  << QStringLiteral("pt_BR");
}

void TesteMoeda::localidadeMonetaria()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcMonetary);
    QFETCH(QByteArray, lang);
    QFETCH(QString, esperado);

    qputenv("LC_ALL", lcAll);
    qputenv("LC_MONETARY", lcMonetary);
    qputenv("LANG", lang);
    QCOMPARE(LocalidadeMonetaria().name(), esperado);
}

void TesteMoeda::regrasDoSistema_data()
{
    QTest::addColumn<QByteArray>("localidade");
    QTest::addColumn<qint64>("decimilesimos");
    QTest::addColumn<QString>("esperado");

    // What the C library's own monetary formatting writes for each, spaces made non-breaking.
    QTest::newRow("pt_BR positivo") << QByteArray("pt_BR.UTF-8") << Q_INT64_C(74100)
                                    << QStringLiteral("R$\u00A07,41");
    QTest::newRow("pt_BR milhar") << QByteArray("pt_BR.UTF-8") << Q_INT64_C(12345000)
                                  << QStringLiteral("R$\u00A01.234,50");
    QTest::newRow("pt_BR negativo, sinal primeiro")
        << QByteArray("pt_BR.UTF-8") << Q_INT64_C(-50000) << QStringLiteral("-R$\u00A05,00");
    QTest::newRow("pt_BR um centavo negativo")
        << QByteArray("pt_BR.UTF-8") << Q_INT64_C(-100) << QStringLiteral("-R$\u00A00,01");
    QTest::newRow("pt_BR menor valor")
        << QByteArray("pt_BR.UTF-8") << Minimo << QStringLiteral("-R$\u00A0922.337.203.685.477,58");
    QTest::newRow("en_US positivo") << QByteArray("en_US.UTF-8") << Q_INT64_C(12345000)
                                    << QStringLiteral("$1,234.50");
    QTest::newRow("en_US negativo") << QByteArray("en_US.UTF-8") << Q_INT64_C(-12345000)
                                    << QStringLiteral("-$1,234.50");
    QTest::newRow("en_IN grupos de dois")
        << QByteArray("en_IN.UTF-8") << Q_INT64_C(123456789000) << QStringLiteral("\u20B91,23,45,678.90");
    QTest::newRow("en_IN negativo") << QByteArray("en_IN.UTF-8") << Q_INT64_C(-123456789000)
                                    << QStringLiteral("-\u20B91,23,45,678.90");
    QTest::newRow("de_CH sinal depois do simbolo")
        << QByteArray("de_CH.UTF-8") << Q_INT64_C(-12345000) << QStringLiteral("CHF-\u00A01\u2019234.50");
    QTest::newRow("de_CH positivo") << QByteArray("de_CH.UTF-8") << Q_INT64_C(123456789000)
                                    << QStringLiteral("CHF\u00A012\u2019345\u2019678.90");
}

void TesteMoeda::regrasDoSistema()
{
    QFETCH(QByteArray, localidade);
    QFETCH(qint64, decimilesimos);
    QFETCH(QString, esperado);
    if (!m_LocalidadesProntas)
        QSKIP("localedef could not compile the locales (Debian package locales)");

    const std::optional<FormatoMoeda> formato = FormatoMoedaDoSistema(localidade);
    QVERIFY(formato);
    QCOMPARE(EscritaMoeda(*formato).Texto(decimilesimos), esperado);
    // The station's own choice reads the same rules from the environment.
    qputenv("LC_ALL", localidade);
    QCOMPARE(EscritaMoeda::DoSistema().Texto(decimilesimos), esperado);
}

void TesteMoeda::posicoesDoSinal_data()
{
    QTest::addColumn<bool>("simboloAntes");
    QTest::addColumn<int>("separacao");
    QTest::addColumn<int>("posicao");
    QTest::addColumn<QString>("esperado");

    // The sign positions and spacings no common locale above uses, on -1.234,50 with "S" and "-".
    QTest::newRow("parenteses, simbolo antes") << true << 1 << 0 << QStringLiteral("(S\u00A01.234,50)");
    QTest::newRow("parenteses, simbolo depois") << false << 0 << 0 << QStringLiteral("(1.234,50S)");
    QTest::newRow("sinal no fim, simbolo antes") << true << 1 << 2 << QStringLiteral("S\u00A01.234,50-");
    QTest::newRow("sinal no fim, espaco no sinal") << true << 2 << 2 << QStringLiteral("S1.234,50\u00A0-");
    QTest::newRow("sinal no inicio, simbolo depois") << false << 1 << 1 << QStringLiteral("-1.234,50\u00A0S");
    QTest::newRow("sinal no inicio, espaco no sinal")
        << false << 2 << 1 << QStringLiteral("-\u00A01.234,50S");
    QTest::newRow("sinal antes do simbolo depois") << false << 1 << 3 << QStringLiteral("1.234,50\u00A0-S");
    QTest::newRow("sinal antes do simbolo, espaco no sinal")
        << true << 2 << 3 << QStringLiteral("-\u00A0S1.234,50");
    QTest::newRow("sinal depois do simbolo depois") << false << 0 << 4 << QStringLiteral("1.234,50S-");
    QTest::newRow("sinal depois do simbolo, espaco no sinal")
        << true << 2 << 4 << QStringLiteral("S\u00A0-1.234,50");
}

void TesteMoeda::posicoesDoSinal()
{
    QFETCH(bool, simboloAntes);
    QFETCH(int, separacao);
    QFETCH(int, posicao);
    QFETCH(QString, esperado);

    FormatoMoeda formato;
    formato.Simbolo = QStringLiteral("S");
    formato.SeparadorDecimal = QStringLiteral(",");
    formato.SeparadorMilhar = QStringLiteral(".");
    formato.Agrupamento = { 3 };
    formato.Negativo.Sinal = QStringLiteral("-");
    formato.Negativo.SimboloAntes = simboloAntes;
    formato.Negativo.Separacao = FormatoMoeda::Espaco(separacao);
    formato.Negativo.Posicao = FormatoMoeda::PosicaoSinal(posicao);
    QCOMPARE(TextoMoeda(Q_INT64_C(-123450), formato), esperado);
}

// C, POSIX and a locale the machine lacks have no monetary rules: Qt's patterns for the default.
void TesteMoeda::semRegrasNoSistema()
{
#ifdef _WIN32
    QSKIP("Windows: the regional settings always hold a currency format; no locale is without one");
#endif
    for (const char* nome : { "C", "POSIX", "C.UTF-8", "xx_YY.UTF-8" }) {
        QVERIFY2(!FormatoMoedaDoSistema(nome), nome);
        qputenv("LC_ALL", nome);
        QCOMPARE(EscritaMoeda::DoSistema().Texto(Q_INT64_C(-50000)), QStringLiteral("R$\u00A0-5,00"));
    }
}

QTEST_GUILESS_MAIN(TesteMoeda)
#include "TesteMoeda.moc"
