#include "tests/support/MainTeste.h"
#include "voz/CarregadorVoz.h"

#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A library that exists and loads, but is no speech module.
QString BibliotecaSemEntrada()
{
#ifdef _WIN32
    return QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/Qt6Core.dll");
#else
    return QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
#endif
}

const QString ArquivoModulo = QStringLiteral(VITRIX_ARQUIVO_MODULO);

} // namespace

// Which speech module the station takes, and what it says when there is none it can use.
class TesteCarregadorVoz : public QObject {
    Q_OBJECT

private slots:
    void modulos_data();
    void modulos();
    void caminhosPadrao();

private:
    QTemporaryDir m_Pasta;
};

// Paths: "real" is the module built beside the station, "quebrado" a file that is no library, "sem-entrada"
// a library without the entry, anything else a file that does not exist.
void TesteCarregadorVoz::modulos_data()
{
    QTest::addColumn<QStringList>("caminhos");
    QTest::addColumn<QString>("erro");

    QTest::newRow("none there") << QStringList { "ausente.so", "outro.so" }
                                << "no speech module at .*ausente\\.so nor .*outro\\.so";
    QTest::newRow("a broken one hides the next")
        << QStringList { "quebrado", "real" } << "the speech module .*quebrado did not load: ";
    QTest::newRow("a library without the entry")
        << QStringList { "sem-entrada", "real" } << "the speech module .*Qt6Core.* has no CriarLocutor";
    QTest::newRow("after a missing one") << QStringList { "ausente.so", "real" } << QString();
}

void TesteCarregadorVoz::modulos()
{
    QFETCH(QStringList, caminhos);
    QFETCH(QString, erro);

    QVERIFY(m_Pasta.isValid());
    QFile quebrado(m_Pasta.filePath(QStringLiteral("quebrado")));
    QVERIFY(quebrado.open(QIODevice::WriteOnly));
    quebrado.write("not a library\n");
    quebrado.close();
    for (QString& caminho : caminhos) {
        if (caminho == QLatin1String("real"))
            caminho = QStringLiteral(VITRIX_MODULO_VOZ);
        else if (caminho == QLatin1String("sem-entrada"))
            caminho = BibliotecaSemEntrada();
        else
            caminho = m_Pasta.filePath(caminho);
    }

    CarregadorVoz carregador(caminhos);
    // Loaded once; every voice asked for after it comes from the same module, or none does.
    for (int vez = 0; vez < 2; ++vez) {
        const std::unique_ptr<Locutor> locutor = carregador.Criar(false);
        QCOMPARE(locutor != nullptr, erro.isEmpty());
        if (erro.isEmpty())
            QVERIFY2(carregador.Erro().isEmpty(), qPrintable(carregador.Erro()));
        else
            QVERIFY2(
                QRegularExpression(erro).match(carregador.Erro()).hasMatch(), qPrintable(carregador.Erro()));
    }
}

// Beside the program first, then the installation's library folder, both absolute.
void TesteCarregadorVoz::caminhosPadrao()
{
    const QStringList caminhos = CarregadorVoz::CaminhosPadrao();
    const QString programa = QCoreApplication::applicationDirPath();
    QCOMPARE(caminhos.size(), 2);
    QCOMPARE(caminhos[0], programa + QLatin1Char('/') + ArquivoModulo);
    QCOMPARE(QFileInfo(caminhos[1]).fileName(), ArquivoModulo);
    QVERIFY2(QFileInfo(caminhos[1]).isAbsolute() && !caminhos[1].contains(QLatin1String("..")),
        qPrintable(caminhos[1]));
    QVERIFY2(caminhos[1].startsWith(
                 QFileInfo(programa + QStringLiteral("/..")).absoluteFilePath() + QLatin1Char('/')),
        qPrintable(caminhos[1]));
    QVERIFY2(caminhos[1].endsWith(QStringLiteral("/vitrix/") + ArquivoModulo), qPrintable(caminhos[1]));
}

VITRIX_TESTE_MAIN(TesteCarregadorVoz)
#include "TesteCarregadorVoz.moc"
