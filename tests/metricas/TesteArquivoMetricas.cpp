#include "metricas/ArquivoMetricas.h"
#include "metricas/TextoMetricas.h"
#include "tests/support/LeitorExposicao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <sys/stat.h>
#include <thread>

namespace {

// Texts of very different lengths, so that a half-written file would show.
QByteArray Texto(int vez)
{
    SaudeEstacao saude;
    saude.Versao = QStringLiteral("1.1-") + QString(vez % 400, QLatin1Char('x'));
    saude.Inicio = 1765886400000;
    saude.Leituras[0] = quint64(vez);
    saude.Pulso = saude.Inicio + vez;
    return TextoMetricas(saude);
}

} // namespace

// The file on disk: replaced whole, readable by the exporter's user, and a folder that cannot be written
// said once.
class TesteArquivoMetricas : public QObject {
    Q_OBJECT

private slots:
    void leitorNuncaVeMeioArquivo();
    void legivelPeloExportador();
    void pastaSemEscrita_data();
    void pastaSemEscrita();
    void falhaDitaDeNovoSoDepoisDeVoltar();
};

// A reader in a loop beside the writer, as the exporter scrapes while the station rewrites: every read is
// a whole file, and the only .prom file in the folder is the station's.
void TesteArquivoMetricas::leitorNuncaVeMeioArquivo()
{
    QTemporaryDir pasta;
    ArquivoMetricas arquivo(pasta.path());
    QVERIFY(arquivo.Gravar(Texto(0)));

    std::atomic<bool> parar { false };
    std::atomic<bool> falhou { false };
    std::atomic<int> leituras { 0 };
    QString erro; // the reader's, read only after it ends
    std::thread leitor([&] {
        const QDir dir(pasta.path());
        while (!parar && erro.isEmpty()) {
            QFile lido(arquivo.Caminho());
            if (!lido.open(QIODevice::ReadOnly)) {
                erro = QStringLiteral("the file was missing: ") + lido.errorString();
                break;
            }
            const Exposicao exposicao = LerExposicao(lido.readAll());
            if (!exposicao.Erro.isEmpty() || exposicao.Valores.size() != 10)
                erro = QStringLiteral("a read of %1 series: %2")
                           .arg(exposicao.Valores.size())
                           .arg(exposicao.Erro);
            const QStringList prom = dir.entryList({ QStringLiteral("*.prom") }, QDir::Files);
            if (prom != QStringList { QStringLiteral("vitrix.prom") })
                erro = QStringLiteral(".prom files in the folder: ") + prom.join(QLatin1Char(' '));
            falhou = !erro.isEmpty();
            ++leituras;
        }
    });
    bool gravou = true;
    for (int vez = 1; vez <= 1000 && gravou && !falhou; ++vez)
        gravou = arquivo.Gravar(Texto(vez));
    // However fast the writes went, the reader reads at least once more after the last.
    const int antes = leituras;
    while (leituras < antes + 2 && !falhou)
        std::this_thread::yield();
    parar = true;
    leitor.join();

    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    QVERIFY(gravou);
    QFile final(arquivo.Caminho());
    QVERIFY(final.open(QIODevice::ReadOnly));
    QCOMPARE(final.readAll(), Texto(1000));
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files), QStringList { QStringLiteral("vitrix.prom") });
}

// The exporter runs as its own user; the kiosk's unit sets umask 0027.
void TesteArquivoMetricas::legivelPeloExportador()
{
    QTemporaryDir pasta;
    ArquivoMetricas arquivo(pasta.path());
    const mode_t anterior = ::umask(0077);
    const bool primeira = arquivo.Gravar(Texto(1));
    const bool segunda = arquivo.Gravar(Texto(2));
    ::umask(anterior);

    QVERIFY(primeira && segunda);
    struct stat estado { };
    QCOMPARE(::stat(QFile::encodeName(arquivo.Caminho()).constData(), &estado), 0);
    QCOMPARE(estado.st_mode & 0777, mode_t(0644));
}

// Tests run as root, whom permission bits do not stop: these folders cannot be written by anyone.
void TesteArquivoMetricas::pastaSemEscrita_data()
{
    QTest::addColumn<QString>("subpasta");
    QTest::addColumn<QString>("absoluta");

    QTest::newRow("dentro de um arquivo") << QStringLiteral("arquivo/metricas") << QString();
    QTest::newRow("pasta ausente") << QStringLiteral("nao-existe/metricas") << QString();
    QTest::newRow("proc") << QString() << QStringLiteral("/proc/vitrix-metricas");
    QTest::newRow("proc, a própria pasta") << QString() << QStringLiteral("/proc");
}

void TesteArquivoMetricas::pastaSemEscrita()
{
    QFETCH(QString, subpasta);
    QFETCH(QString, absoluta);
    QTemporaryDir raiz;
    QFile arquivoComum(raiz.filePath(QStringLiteral("arquivo")));
    QVERIFY(arquivoComum.open(QIODevice::WriteOnly));
    arquivoComum.close();
    const QString pasta = absoluta.isEmpty() ? raiz.filePath(subpasta) : absoluta;
    QStringList linhas;
    ArquivoMetricas arquivo(pasta, [&linhas](const QString& linha) { linhas.append(linha); });

    for (int vez = 1; vez <= 3; ++vez)
        QVERIFY(!arquivo.Gravar(Texto(vez)));

    QCOMPARE(linhas.size(), 1);
    QVERIFY2(linhas[0].contains(pasta + QStringLiteral("/vitrix.prom")), qPrintable(linhas[0]));
    QVERIFY2(!linhas[0].contains(QLatin1Char('\n')), qPrintable(linhas[0]));
}

// A folder that comes and goes (the exporter installed later, then removed): each loss is said once.
void TesteArquivoMetricas::falhaDitaDeNovoSoDepoisDeVoltar()
{
    QTemporaryDir raiz;
    const QString pasta = raiz.filePath(QStringLiteral("node-exporter"));
    QStringList linhas;
    ArquivoMetricas arquivo(pasta, [&linhas](const QString& linha) { linhas.append(linha); });

    QVERIFY(!arquivo.Gravar(Texto(1)));
    QVERIFY(!arquivo.Gravar(Texto(2)));
    QCOMPARE(linhas.size(), 1);
    QVERIFY(QDir().mkpath(pasta));
    QVERIFY(arquivo.Gravar(Texto(3)));
    QVERIFY(arquivo.Gravar(Texto(4)));
    QVERIFY(QDir(pasta).removeRecursively());
    QVERIFY(!arquivo.Gravar(Texto(5)));
    QVERIFY(!arquivo.Gravar(Texto(6)));
    QCOMPARE(linhas.size(), 2);
}

QTEST_GUILESS_MAIN(TesteArquivoMetricas)
#include "TesteArquivoMetricas.moc"
