/*
 * Checks how the configuration folder is located and what counts as an existing file. On Windows
 * the answers are compared with fixed paths; elsewhere they depend on XDG_CONFIG_DIRS, which each
 * test sets before asking PastaEspecial() and PastaDaConfiguracao(). Because that variable belongs
 * to the whole process, init() saves it and cleanup() restores it around every row. Tests that
 * need real files build them in a temporary folder, removed when the row ends.
 */
#include "config/PastaEspecial.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const char* const VariavelXdg = "XDG_CONFIG_DIRS";
}

class TestePastaEspecial : public QObject {
    Q_OBJECT

private slots:
#ifdef _WIN32
    void pastaDaConfiguracaoPastaConhecida();
#else
    // Qt Test finds these two by name and calls them before and after each row, even when the row
    // fails, so a test may change the variable without restoring it.
    void init();
    void cleanup();
    void pastaDaConfiguracao_data();
    void pastaDaConfiguracao();
    void primeiraPastaComOArquivo_data();
    void primeiraPastaComOArquivo();
    void pastaEspecialCriar();
#endif
    void pastaEspecialOutraPasta();
    void arquivoExiste_data();
    void arquivoExiste();

private:
    // Kept apart from the value so that a variable that was unset is removed again, not put back
    // as an empty one.
    bool m_HaviaXdg = false;
    QByteArray m_XdgAnterior;
};

#ifdef _WIN32

// The shell's common application-data folder (Wine's default place for it), with no trailing separator.
void TestePastaEspecial::pastaDaConfiguracaoPastaConhecida()
{
    QCOMPARE(PastaEspecial(PastaDadosComuns, false), u"C:\\ProgramData"_s);
    QCOMPARE(::PastaDaConfiguracao(), u"C:\\ProgramData\\VELMOR"_s);
    QCOMPARE(ArquivoConfiguracao(::PastaDaConfiguracao()), u"C:\\ProgramData\\VELMOR\\velmor.ini"_s);
}

#else

void TestePastaEspecial::init()
{
    m_HaviaXdg = qEnvironmentVariableIsSet(VariavelXdg);
    m_XdgAnterior = qgetenv(VariavelXdg);
}

void TestePastaEspecial::cleanup()
{
    if (m_HaviaXdg)
        qputenv(VariavelXdg, m_XdgAnterior);
    else
        qunsetenv(VariavelXdg);
}

void TestePastaEspecial::pastaDaConfiguracao_data()
{
    // definida tells an unset variable from one set to an empty value, which the xdg column alone
    // would not make plain.
    QTest::addColumn<bool>("definida");
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("sem a variável") << false << QByteArray() << u"/etc/xdg"_s;
    // Set but empty counts as unset and gives the same fallback.
    QTest::newRow("variável vazia") << true << QByteArray("") << u"/etc/xdg"_s;
    // No folder in these rows is meant to hold VELMOR/velmor.ini, so the first usable entry wins.
    // A machine that has that file under a later entry, such as /b, would give another answer.
    QTest::newRow("vale a primeira pasta") << true << QByteArray("a:b") << u"a"_s;
    // Spaces, tabs and carriage returns around an entry are trimmed, leaving /srv/cfg.
    QTest::newRow("brancos e controles em volta") << true << QByteArray(" \t/srv/cfg\r :/b") << u"/srv/cfg"_s;
    // Splitting at the colons gives two empty entries, then /x and /y; the empty ones are skipped,
    // so /x is the first.
    QTest::newRow("entradas vazias ignoradas") << true << QByteArray("::/x:/y") << u"/x"_s;
}

void TestePastaEspecial::pastaDaConfiguracao()
{
    QFETCH(bool, definida);
    QFETCH(QByteArray, xdg);
    QFETCH(QString, esperado);
    if (definida)
        qputenv(VariavelXdg, xdg);
    else
        qunsetenv(VariavelXdg);

    QCOMPARE(PastaEspecial(PastaDadosComuns, false), esperado);
    // The explicit QString gives both sides of QCOMPARE the same type even if the build makes
    // string concatenation yield a QStringBuilder expression.
    QCOMPARE(::PastaDaConfiguracao(), QString(esperado + u"/VELMOR"_s));
    QCOMPARE(ArquivoConfiguracao(::PastaDaConfiguracao()), QString(esperado + u"/VELMOR/velmor.ini"_s));
}

void TestePastaEspecial::primeiraPastaComOArquivo_data()
{
    // pastas is the search order given to the variable. comArquivo lists the folders that get a
    // real velmor.ini, and comPastaNoLugar those that get a directory of that name. The names are
    // relative to the row's temporary folder.
    QTest::addColumn<QStringList>("pastas");
    QTest::addColumn<QStringList>("comArquivo");
    QTest::addColumn<QStringList>("comPastaNoLugar");
    QTest::addColumn<QString>("esperada");

    // xdg-ubuntu comes first but has no file, so the search goes on to xdg.
    QTest::newRow("sessão que põe a sua pasta antes")
        << QStringList { u"xdg-ubuntu"_s, u"xdg"_s } << QStringList { u"xdg"_s } << QStringList() << u"xdg"_s;
    QTest::newRow("a primeira das que têm o arquivo")
        << QStringList { u"a"_s, u"b"_s, u"c"_s } << QStringList { u"b"_s, u"c"_s } << QStringList()
        << u"b"_s;
    QTest::newRow("a primeira já tem o arquivo")
        << QStringList { u"a"_s, u"b"_s } << QStringList { u"a"_s, u"b"_s } << QStringList() << u"a"_s;
    QTest::newRow("nenhuma tem: a primeira")
        << QStringList { u"a"_s, u"b"_s } << QStringList() << QStringList() << u"a"_s;
    QTest::newRow("uma pasta no lugar do arquivo não conta")
        << QStringList { u"a"_s, u"b"_s } << QStringList { u"b"_s } << QStringList { u"a"_s } << u"b"_s;
    // A directory named velmor.ini is no match, so b gains nothing from it and the fallback to the
    // first entry applies.
    QTest::newRow("só pastas no lugar: a primeira")
        << QStringList { u"a"_s, u"b"_s } << QStringList() << QStringList { u"b"_s } << u"a"_s;
}

void TestePastaEspecial::primeiraPastaComOArquivo()
{
    QFETCH(QStringList, pastas);
    QFETCH(QStringList, comArquivo);
    QFETCH(QStringList, comPastaNoLugar);
    QFETCH(QString, esperada);
    QTemporaryDir raiz;
    const QDir dir(raiz.path());
    for (const QString& pasta : comArquivo) {
        QVERIFY(dir.mkpath(pasta + u"/VELMOR"_s));
        // Opening for writing creates an empty file, which is enough because the search looks at
        // existence, not content. The file closes when arquivo goes out of scope.
        QFile arquivo(dir.filePath(pasta + u"/VELMOR/velmor.ini"_s));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
    }
    // mkpath creates every part of the path as a directory, velmor.ini included.
    for (const QString& pasta : comPastaNoLugar)
        QVERIFY(dir.mkpath(pasta + u"/VELMOR/velmor.ini"_s));
    QStringList caminhos;
    for (const QString& pasta : pastas)
        caminhos.append(dir.filePath(pasta));
    // Folders named only in pastas are listed here without ever being created, so the search must
    // cope with entries that do not exist.
    qputenv(VariavelXdg, QFile::encodeName(caminhos.join(QLatin1Char(':'))));

    QCOMPARE(PastaEspecial(PastaDadosComuns, false), dir.filePath(esperada));
    QCOMPARE(::PastaDaConfiguracao(), dir.filePath(esperada + u"/VELMOR"_s));
}

void TestePastaEspecial::pastaEspecialCriar()
{
    QTemporaryDir raiz;
    // Neither nova nor pasta exists yet, so the creating call has to make the parent as well.
    const QString pasta = raiz.path() + u"/nova/pasta"_s;
    qputenv(VariavelXdg, QFile::encodeName(pasta));

    // The order matters: the call with false must return the path and leave the disk untouched,
    // which can only be checked before the call with true creates the folder.
    QCOMPARE(PastaEspecial(PastaDadosComuns, false), pasta);
    QVERIFY(!QFileInfo::exists(pasta));
    QCOMPARE(PastaEspecial(PastaDadosComuns, true), pasta);
    QVERIFY(QFileInfo(pasta).isDir());
}

#endif

// Runs on every platform: a folder number that PastaEspecial() does not serve gives an empty
// string.
void TestePastaEspecial::pastaEspecialOutraPasta()
{
    QCOMPARE(PastaEspecial(26, false), QString()); // CSIDL_APPDATA: the station never asks for it
}

void TestePastaEspecial::arquivoExiste_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("esperado");

    // Links are judged by their target: one to a file counts, while one to a folder or to nothing
    // does not.
    QTest::newRow("arquivo") << u"arquivo"_s << true;
    QTest::newRow("pasta") << u"pasta"_s << false;
    QTest::newRow("link para arquivo") << u"link-arquivo"_s << true;
    QTest::newRow("link para pasta") << u"link-pasta"_s << false;
    QTest::newRow("link quebrado") << u"link-quebrado"_s << false;
    QTest::newRow("nada") << u"nada"_s << false;
    QTest::newRow("caminho vazio") << QString() << false;
}

void TestePastaEspecial::arquivoExiste()
{
    QFETCH(QString, nome);
    QFETCH(bool, esperado);
    QTemporaryDir raiz;
    const QDir pasta(raiz.path());
    QFile arquivo(pasta.filePath(u"arquivo"_s));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    QVERIFY(pasta.mkdir(u"pasta"_s));
    QVERIFY(QFile::link(pasta.filePath(u"arquivo"_s), pasta.filePath(u"link-arquivo"_s)));
    QVERIFY(QFile::link(pasta.filePath(u"pasta"_s), pasta.filePath(u"link-pasta"_s)));
    // Nothing named nada is ever created, which makes this link a broken one and also serves the
    // row that asks for nada itself.
    QVERIFY(QFile::link(pasta.filePath(u"nada"_s), pasta.filePath(u"link-quebrado"_s)));

#ifdef _WIN32
    // Only the three link rows are skipped; the others still run on Windows.
    if (nome.startsWith(u"link"_s))
        QSKIP("Windows: a link made by Qt is a shortcut file, a file in its own right");
#endif
    // An empty name is passed on as an empty path. Joining it to the folder would give the
    // folder's own path, and the row would repeat the folder case instead.
    QCOMPARE(::ArquivoExiste(nome.isEmpty() ? QString() : pasta.filePath(nome)), esperado);
}

QTEST_GUILESS_MAIN(TestePastaEspecial)
#include "TestePastaEspecial.moc"
