/*
 * Checks how a station's configuration is read from its ini file and how a new logo path is
 * written back. Each test slot runs once per row of the _data slot that shares its name: the row
 * supplies ini text, a PastaConfiguracaoTeste puts it where PastaDaConfiguracao() is expected to
 * look, and the result is compared with the row's expectation. The reading rows describe a whole
 * Configuracao, usually Padrao() with a few fields changed, and Diferencas() turns a mismatch into
 * a message naming the fields. The writing rows compare the file's bytes, then read the logo back
 * through the normal reader.
 */
#include "config/Configuracao.h"
#include "config/PastaEspecial.h"
#include "tests/support/PastaConfiguracaoTeste.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QVariant>

using namespace Qt::StringLiterals;

// Lets a Configuracao travel through the test table as a column, since addColumn and QFETCH work
// through Qt's meta-type system. It has to stay at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Configuracao)

namespace {

// Each field by name: the binding fails to compile when Configuracao gains a field, until it is named here.
QList<std::pair<const char*, QVariant>> Campos(const Configuracao& configuracao)
{
    // The names bind by declaration order, not by name. If two fields of the same type swap places
    // in Configuracao, this still compiles and the messages blame the wrong field, so keep this
    // order equal to the struct's.
    const auto& [servidor, banco, usuario, senha, autenticacaoWindows, qualquerCodigo, espera, logotipo, voz,
        bip, reconectar, pastaMetricas]
        = configuracao;
    return { { "NomeServidor", servidor }, { "NomeBanco", banco }, { "UsuarioBanco", usuario },
        { "SenhaBanco", senha }, { "UsaAutenticacaoWindows", autenticacaoWindows },
        { "AceitaQualquerCodigo", qualquerCodigo }, { "Espera", espera }, { "Logotipo", logotipo },
        { "Voz", voz }, { "Bip", bip }, { "Reconectar", reconectar }, { "PastaMetricas", pastaMetricas } };
}

// The fields that differ, as `Campo: lido "x", esperado "y"`; empty when the two are equal.
QString Diferencas(const Configuracao& lida, const Configuracao& esperada)
{
    // Both lists come from Campos(), so they have the same length and order, and one index refers
    // to the same field in both.
    const auto camposLidos = Campos(lida);
    const auto camposEsperados = Campos(esperada);
    QStringList diferencas;
    for (qsizetype i = 0; i < camposLidos.size(); ++i) {
        // QVariant compares the values held, so a null string and an empty one count as equal
        // here.
        if (camposLidos[i].second != camposEsperados[i].second)
            diferencas << u"%1: lido \"%2\", esperado \"%3\""_s.arg(QLatin1String(camposLidos[i].first),
                camposLidos[i].second.toString(), camposEsperados[i].second.toString());
    }
    return diferencas.join(u"; "_s);
}

// What a missing file or an empty one reads as: the rows name only what they change.
Configuracao Padrao()
{
    // AceitaQualquerCodigo is the inverse of the key SomenteCodigoBarras, so a file without that
    // key leaves it true. The other fields keep the struct's own initial values.
    Configuracao configuracao;
    configuracao.AceitaQualquerCodigo = true;
    return configuracao;
}

QByteArray ExemploDoPacote()
{
    // The path is a macro set by the build; QStringLiteral takes a macro that expands to a
    // literal, which the _s suffix cannot be attached to. A failed open gives an empty array, and
    // the caller turns that into a test failure.
    QFile exemplo(QStringLiteral(VITRIX_EXEMPLO_VELMOR));
    return exemplo.open(QIODevice::ReadOnly) ? exemplo.readAll() : QByteArray();
}

} // namespace

class TesteConfiguracao : public QObject {
    Q_OBJECT

private slots:
    void lerArquivoConfiguracao_data();
    void lerArquivoConfiguracao();
    void gravarLogotipo_data();
    void gravarLogotipo();
};

void TesteConfiguracao::lerArquivoConfiguracao_data()
{
    // ini: the file's text, null for no file at all; esperada: the whole configuration read from it.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<Configuracao>("esperada");

    // All twelve fields are set here, so a key that the reader drops shows up in this row.
    Configuracao completa;
    completa.NomeServidor = u"SRV01\\SQLEXPRESS"_s;
    completa.NomeBanco = u"Loja"_s;
    completa.UsuarioBanco = u"caixa"_s;
    // The leading and trailing spaces, the semicolon and the equals sign must survive: the ini
    // value is in double quotes, and only the quotes are removed.
    completa.SenhaBanco = u" s3nh@;=x "_s;
    completa.UsaAutenticacaoWindows = true;
    completa.AceitaQualquerCodigo = false;
    completa.Espera = 30;
    completa.Logotipo = u"C:\\Loja\\logo.png"_s;
    completa.Voz = true;
    completa.Bip = true;
    completa.Reconectar = true;
    completa.PastaMetricas = u"/var/lib/prometheus/node-exporter"_s;
    // One row covers several tolerances at once: a comment line, spaces around the equals sign,
    // section and key names in other letter case, CRLF line ends, and a hexadecimal number, where
    // 0x1E is 1 * 16 + 14 = 30. Backslashes are doubled only for C++; the file holds single ones,
    // which are read as plain characters.
    QTest::newRow("completa") << QByteArray("; gravado pela retaguarda da loja\r\n"
                                            "[SQL Server]\r\n"
                                            "Servidor = SRV01\\SQLEXPRESS\r\n"
                                            "banco=Loja\r\n"
                                            "LOGIN=caixa\r\n"
                                            "Password=\" s3nh@;=x \"\r\n"
                                            "OSAuthent=1\r\n"
                                            "\r\n"
                                            "[vitrix]\r\n"
                                            "SomenteCodigoBarras=1\r\n"
                                            "Espera=0x1E\r\n"
                                            "Logotipo=C:\\Loja\\logo.png\r\n"
                                            "Voz=1\r\n"
                                            "Bip=1\r\n"
                                            "Reconectar=1\r\n"
                                            "PastaMetricas=/var/lib/prometheus/node-exporter\r\n")
                              << completa;

    // The array must be null, not just empty: the test slot checks isNull() and then writes no
    // file. QByteArray("") would create an empty file instead.
    QTest::newRow("sem arquivo") << QByteArray() << Padrao();
    // Each key sits in the section that does not own it, so none may take effect and the result
    // equals the defaults.
    QTest::newRow("chaves na seção errada") << QByteArray(
        "[Vitrix]\nServidor=S\nOSAuthent=1\n"
        "[SQL Server]\nSomenteCodigoBarras=1\nEspera=5\nLogotipo=a.png\nReconectar=1\n"
        "PastaMetricas=/tmp\n") << Padrao();

    // The mode's keys: OSAuthent belongs to the other section, so the same lines go in both.
    const auto nasDuasSecoes = [](const QByteArray& linhas) -> QByteArray {
        // For "Espera=5\n" this gives "[SQL Server]\nEspera=5\n[Vitrix]\nEspera=5\n". The copy in
        // the wrong section is ignored, so a row needs no split between the two.
        return "[SQL Server]\n" + linhas + "[Vitrix]\n" + linhas;
    };
    Configuracao esperaCinco = Padrao();
    esperaCinco.Espera = 5;
    Configuracao ligadas = Padrao();
    // False because SomenteCodigoBarras=1 restricts the codes, while the field says that any code
    // is accepted.
    ligadas.AceitaQualquerCodigo = false;
    ligadas.UsaAutenticacaoWindows = true;
    ligadas.Reconectar = true;
    QTest::newRow("modo: sem as chaves") << nasDuasSecoes("Espera=5\n") << esperaCinco;
    QTest::newRow("modo: 1") << nasDuasSecoes("SomenteCodigoBarras=1\nOSAuthent=1\nReconectar=1\n")
                             << ligadas;
    // -1 switches a key on just as 1 does.
    QTest::newRow("modo: -1") << nasDuasSecoes("SomenteCodigoBarras=-1\nOSAuthent=-1\nReconectar=-1\n")
                              << ligadas;
    QTest::newRow("modo: 0") << nasDuasSecoes("SomenteCodigoBarras=0\nOSAuthent=0\nReconectar=0\n")
                             << Padrao();
    // Words are not read as numbers, so Yes and True leave the switches as 0 would:
    // AceitaQualquerCodigo stays true and the other two stay off.
    QTest::newRow("modo: palavras") << nasDuasSecoes(
        "SomenteCodigoBarras=Yes\nOSAuthent=True\nReconectar=True\n")
                                    << Padrao();

    // Voz and Bip are independent switches, so each is tried alone to show that one does not turn
    // on the other.
    Configuracao comVoz = Padrao();
    comVoz.Voz = true;
    Configuracao comBip = Padrao();
    comBip.Bip = true;
    QTest::newRow("som: sem as chaves") << QByteArray("[Vitrix]\nEspera=5\n") << esperaCinco;
    QTest::newRow("som: só voz") << QByteArray("[Vitrix]\nVoz=1\n") << comVoz;
    QTest::newRow("som: só bip") << QByteArray("[Vitrix]\nbip=-1\n") << comBip;
    QTest::newRow("som: zeros") << QByteArray("[Vitrix]\nVoz=0\nBip=0\n") << Padrao();
    QTest::newRow("som: palavras") << QByteArray("[Vitrix]\nVoz=Sim\nBip=True\n") << Padrao();
    // The empty [Vitrix] at the end makes the right section exist without the keys, so the values
    // under [SQL Server] must not be used as a fallback.
    QTest::newRow("som: seção errada") << QByteArray("[SQL Server]\nVoz=1\nBip=1\n[Vitrix]\n") << Padrao();

    // The annotated example that the package installs reads as its comments say, comments and all.
    Configuracao exemplo;
    // This starts from a plain Configuracao, not from Padrao(), so AceitaQualquerCodigo keeps the
    // struct's own initial value instead of being set to true.
    exemplo.NomeServidor = u"SRV01\\SQLEXPRESS"_s;
    exemplo.NomeBanco = u"LOJA"_s;
    exemplo.UsuarioBanco = u"vitrix"_s;
    exemplo.SenhaBanco = u"secret"_s;
    exemplo.Espera = 30;
    exemplo.Logotipo = u"/srv/loja/logo.png"_s;
    const QByteArray textoExemplo = ExemploDoPacote();
    // Stops before the row is added. Without this, an example that could not be opened would give
    // a null array, which the test slot takes to mean that there is no file. The message is the
    // path that was tried.
    QVERIFY2(!textoExemplo.isEmpty(), VITRIX_EXEMPLO_VELMOR);
    QTest::newRow("exemplo do pacote") << textoExemplo << exemplo;
}

// Read through the station's own lookup of the folder, as at its start.
void TesteConfiguracao::lerArquivoConfiguracao()
{
    QFETCH(QByteArray, ini);
    QFETCH(Configuracao, esperada);
    // Made anew for each row and before PastaDaConfiguracao() is called. The row without a file
    // depends on no ini being left from an earlier row.
    PastaConfiguracaoTeste pasta;
    if (!ini.isNull())
        pasta.EscreverIni(ini);

    const Configuracao lida = LerArquivoConfiguracao(PastaDaConfiguracao());

    // One check covers all the fields, so a failure lists every difference together, for example
    // Espera: lido "0", esperado "30".
    const QString diferencas = Diferencas(lida, esperada);
    QVERIFY2(diferencas.isEmpty(), qPrintable(diferencas));
}

void TesteConfiguracao::gravarLogotipo_data()
{
    QTest::addColumn<QByteArray>("antes");
    QTest::addColumn<QByteArray>("depois");

    // Only the value changes: the key keeps its lower-case spelling and its place before Espera,
    // and the CRLF line ends remain.
    QTest::newRow("chave trocada no lugar")
        << QByteArray("[SQL Server]\r\nServidor=S\r\n[Vitrix]\r\nlogotipo=velho.png\r\nEspera=7\r\n")
        << QByteArray(
               "[SQL Server]\r\nServidor=S\r\n[Vitrix]\r\nlogotipo=/loja/logo novo.png\r\nEspera=7\r\n");
    // With no key to replace, a new line goes at the end of the section, spelled Logotipo and
    // ended with CRLF like its neighbours.
    QTest::newRow("chave acrescentada à seção") << QByteArray(
        "[Vitrix]\r\nEspera=7\r\n") << QByteArray("[Vitrix]\r\nEspera=7\r\nLogotipo=/loja/logo novo.png\r\n");
}

// The start-up reads back what Ctrl+K stored, and the rest of the file stays as it was.
void TesteConfiguracao::gravarLogotipo()
{
    QFETCH(QByteArray, antes);
    PastaConfiguracaoTeste pasta;
    pasta.EscreverIni(antes);
    // The whole expected text passes through toNativeSeparators below, which on Windows turns
    // every forward slash into a backslash. A row may therefore use forward slashes only in the
    // logo's path.
    QFETCH(QByteArray, depois);
    ::GravarLogotipo(PastaDaConfiguracao(), u"/loja/logo novo.png"_s);
    // The path is stored in the platform's own separators.
    QCOMPARE(pasta.LerIni(), QDir::toNativeSeparators(QString::fromUtf8(depois)).toUtf8());
    // Reading back through the normal reader shows that the space in the file name needs no
    // quotes.
    QCOMPARE(LerArquivoConfiguracao(PastaDaConfiguracao()).Logotipo,
        QDir::toNativeSeparators(u"/loja/logo novo.png"_s));
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included by hand below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TesteConfiguracao)
#include "TesteConfiguracao.moc"
