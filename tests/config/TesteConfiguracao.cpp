#include "config/Configuracao.h"
#include "config/PastaEspecial.h"
#include "tests/support/PastaConfiguracaoTeste.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

class TesteConfiguracao : public QObject {
    Q_OBJECT

private slots:
    void lerArquivoConfiguracaoCompleta();
    void lerArquivoConfiguracaoSemArquivo();
    void lerArquivoConfiguracaoChavesNaSecaoErrada();
    void lerArquivoConfiguracaoModoDoCodigo_data();
    void lerArquivoConfiguracaoModoDoCodigo();
    void lerArquivoConfiguracaoSom_data();
    void lerArquivoConfiguracaoSom();
    void gravarLogotipo_data();
    void gravarLogotipo();
    void lerArquivoConfiguracaoExemploDoPacote();
};

void TesteConfiguracao::lerArquivoConfiguracaoCompleta()
{
    PastaConfiguracaoTeste pasta;
    pasta.EscreverIni("; gravado pela retaguarda da loja\r\n"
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
                      "PastaMetricas=/var/lib/prometheus/node-exporter\r\n");

    const Configuracao configuracao = LerArquivoConfiguracao(PastaDaConfiguracao());

    QCOMPARE(configuracao.NomeServidor, u"SRV01\\SQLEXPRESS"_s);
    QCOMPARE(configuracao.NomeBanco, u"Loja"_s);
    QCOMPARE(configuracao.UsuarioBanco, u"caixa"_s);
    QCOMPARE(configuracao.SenhaBanco, u" s3nh@;=x "_s);
    QCOMPARE(configuracao.UsaAutenticacaoWindows, true);
    QCOMPARE(configuracao.AceitaQualquerCodigo, false);
    QCOMPARE(configuracao.Espera, 30);
    QCOMPARE(configuracao.Logotipo, u"C:\\Loja\\logo.png"_s);
    QCOMPARE(configuracao.Voz, true);
    QCOMPARE(configuracao.Bip, true);
    QCOMPARE(configuracao.Reconectar, true);
    QCOMPARE(configuracao.PastaMetricas, u"/var/lib/prometheus/node-exporter"_s);
}

void TesteConfiguracao::lerArquivoConfiguracaoSemArquivo()
{
    PastaConfiguracaoTeste pasta;

    const Configuracao configuracao = LerArquivoConfiguracao(pasta.Pasta());

    QCOMPARE(configuracao.NomeServidor, QString());
    QCOMPARE(configuracao.NomeBanco, QString());
    QCOMPARE(configuracao.UsuarioBanco, QString());
    QCOMPARE(configuracao.SenhaBanco, QString());
    QCOMPARE(configuracao.UsaAutenticacaoWindows, false);
    QCOMPARE(configuracao.AceitaQualquerCodigo, true);
    QCOMPARE(configuracao.Espera, 0);
    QCOMPARE(configuracao.Logotipo, QString());
    QCOMPARE(configuracao.Voz, false);
    QCOMPARE(configuracao.Bip, false);
    QCOMPARE(configuracao.Reconectar, false);
    QCOMPARE(configuracao.PastaMetricas, QString());
}

void TesteConfiguracao::lerArquivoConfiguracaoChavesNaSecaoErrada()
{
    PastaConfiguracaoTeste pasta;
    pasta.EscreverIni("[Vitrix]\nServidor=S\nOSAuthent=1\n"
                      "[SQL Server]\nSomenteCodigoBarras=1\nEspera=5\nLogotipo=a.png\nReconectar=1\n"
                      "PastaMetricas=/tmp\n");

    const Configuracao configuracao = LerArquivoConfiguracao(pasta.Pasta());

    QCOMPARE(configuracao.NomeServidor, QString());
    QCOMPARE(configuracao.UsaAutenticacaoWindows, false);
    QCOMPARE(configuracao.AceitaQualquerCodigo, true);
    QCOMPARE(configuracao.Espera, 0);
    QCOMPARE(configuracao.Logotipo, QString());
    QCOMPARE(configuracao.Reconectar, false);
    QCOMPARE(configuracao.PastaMetricas, QString());
}

void TesteConfiguracao::lerArquivoConfiguracaoModoDoCodigo_data()
{
    QTest::addColumn<QByteArray>("secaoVitrix");
    QTest::addColumn<bool>("aceitaQualquerCodigo");
    QTest::addColumn<bool>("usaAutenticacaoWindows");
    QTest::addColumn<bool>("reconectar");

    QTest::newRow("sem as chaves") << QByteArray("Espera=5\n") << true << false << false;
    QTest::newRow("1") << QByteArray("SomenteCodigoBarras=1\nOSAuthent=1\nReconectar=1\n") << false << true
                       << true;
    QTest::newRow("-1") << QByteArray("SomenteCodigoBarras=-1\nOSAuthent=-1\nReconectar=-1\n") << false
                        << true << true;
    QTest::newRow("0") << QByteArray("SomenteCodigoBarras=0\nOSAuthent=0\nReconectar=0\n") << true << false
                       << false;
    QTest::newRow("palavras") << QByteArray("SomenteCodigoBarras=Yes\nOSAuthent=True\nReconectar=True\n")
                              << true << false << false;
}

void TesteConfiguracao::lerArquivoConfiguracaoModoDoCodigo()
{
    QFETCH(QByteArray, secaoVitrix);
    QFETCH(bool, aceitaQualquerCodigo);
    QFETCH(bool, usaAutenticacaoWindows);
    QFETCH(bool, reconectar);
    PastaConfiguracaoTeste pasta;
    // OSAuthent belongs to the other section: the same lines serve both reads.
    pasta.EscreverIni("[SQL Server]\n" + secaoVitrix + "[Vitrix]\n" + secaoVitrix);

    const Configuracao configuracao = LerArquivoConfiguracao(pasta.Pasta());

    QCOMPARE(configuracao.AceitaQualquerCodigo, aceitaQualquerCodigo);
    QCOMPARE(configuracao.UsaAutenticacaoWindows, usaAutenticacaoWindows);
    QCOMPARE(configuracao.Reconectar, reconectar);
}

void TesteConfiguracao::lerArquivoConfiguracaoSom_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("voz");
    QTest::addColumn<bool>("bip");

    QTest::newRow("sem as chaves") << QByteArray("[Vitrix]\nEspera=5\n") << false << false;
    QTest::newRow("so voz") << QByteArray("[Vitrix]\nVoz=1\n") << true << false;
    QTest::newRow("so bip") << QByteArray("[Vitrix]\nbip=-1\n") << false << true;
    QTest::newRow("zeros") << QByteArray("[Vitrix]\nVoz=0\nBip=0\n") << false << false;
    QTest::newRow("palavras") << QByteArray("[Vitrix]\nVoz=Sim\nBip=True\n") << false << false;
    QTest::newRow("secao errada") << QByteArray("[SQL Server]\nVoz=1\nBip=1\n[Vitrix]\n") << false << false;
}

void TesteConfiguracao::lerArquivoConfiguracaoSom()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, voz);
    QFETCH(bool, bip);
    PastaConfiguracaoTeste pasta;
    pasta.EscreverIni(ini);

    const Configuracao configuracao = LerArquivoConfiguracao(pasta.Pasta());

    QCOMPARE(configuracao.Voz, voz);
    QCOMPARE(configuracao.Bip, bip);
}

void TesteConfiguracao::gravarLogotipo_data()
{
    QTest::addColumn<QByteArray>("antes");
    QTest::addColumn<QByteArray>("depois");

    QTest::newRow("chave trocada no lugar")
        << QByteArray("[SQL Server]\r\nServidor=S\r\n[Vitrix]\r\nlogotipo=velho.png\r\nEspera=7\r\n")
        << QByteArray(
               "[SQL Server]\r\nServidor=S\r\n[Vitrix]\r\nlogotipo=/loja/logo novo.png\r\nEspera=7\r\n");
    QTest::newRow("chave acrescentada à seção") << QByteArray(
        "[Vitrix]\r\nEspera=7\r\n") << QByteArray("[Vitrix]\r\nEspera=7\r\nLogotipo=/loja/logo novo.png\r\n");
}

// The start-up reads back what Ctrl+K stored, and the rest of the file stays as it was.
void TesteConfiguracao::gravarLogotipo()
{
    QFETCH(QByteArray, antes);
    PastaConfiguracaoTeste pasta;
    pasta.EscreverIni(antes);
    QFETCH(QByteArray, depois);
    ::GravarLogotipo(PastaDaConfiguracao(), u"/loja/logo novo.png"_s);
    // The path is stored in the platform's own separators.
    QCOMPARE(pasta.LerIni(), QDir::toNativeSeparators(QString::fromUtf8(depois)).toUtf8());
    QCOMPARE(LerArquivoConfiguracao(PastaDaConfiguracao()).Logotipo,
        QDir::toNativeSeparators(u"/loja/logo novo.png"_s));
}

// The annotated example that the package installs must read as its comments say, comments and all.
void TesteConfiguracao::lerArquivoConfiguracaoExemploDoPacote()
{
    QFile exemplo(QStringLiteral(VITRIX_EXEMPLO_VELMOR));
    QVERIFY2(exemplo.open(QIODevice::ReadOnly), qPrintable(exemplo.fileName()));
    PastaConfiguracaoTeste pasta;
    pasta.EscreverIni(exemplo.readAll());

    const Configuracao configuracao = LerArquivoConfiguracao(PastaDaConfiguracao());

    QCOMPARE(configuracao.NomeServidor, u"SRV01\\SQLEXPRESS"_s);
    QCOMPARE(configuracao.NomeBanco, u"LOJA"_s);
    QCOMPARE(configuracao.UsuarioBanco, u"vitrix"_s);
    QCOMPARE(configuracao.SenhaBanco, u"secret"_s);
    QCOMPARE(configuracao.UsaAutenticacaoWindows, false);
    QCOMPARE(configuracao.AceitaQualquerCodigo, false);
    QCOMPARE(configuracao.Espera, 30);
    QCOMPARE(configuracao.Logotipo, u"/srv/loja/logo.png"_s);
}

QTEST_GUILESS_MAIN(TesteConfiguracao)
#include "TesteConfiguracao.moc"
