/*
 * Runs the demo tool as a separate process and checks what it leaves behind. The tool runs once at
 * the start, and most tests then examine that folder, either by plain SQL and file reads or
 * through the station's own connection and query functions. The shared state is the folder and the
 * first run's output. A later test damages the folder and runs the tool again, expecting the same
 * result.
 */
#include "comum/Erro.h"
#include "config/ArquivoIni.h"
#include "config/Configuracao.h"
#include "config/PastaEspecial.h"
#include "lookup/CodigoBarras.h"
#include "store/ConexaoBanco.h"
#include "store/ConexaoEstacao.h"
#include "store/Consulta.h"
#include "store/ConsultasLoja.h"
#include "store/TextoConexao.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

struct Execucao {
    // Stays -1 unless the process ends normally, so it can't be mistaken for an exit code the
    // tests expect.
    int Codigo = -1;
    QString Saida;
    QString Erros;
};

// Waits up to 60 seconds. A tool that doesn't start, hangs or crashes leaves Codigo at -1, and
// whatever it printed is still collected for the failure message.
Execucao ExecutarDemo(const QStringList& argumentos)
{
    QProcess processo;
    processo.start(QStringLiteral(VITRIX_DEMO), argumentos);
    Execucao execucao;
    if (processo.waitForFinished(60000) && processo.exitStatus() == QProcess::NormalExit)
        execucao.Codigo = processo.exitCode();
    execucao.Saida = QString::fromUtf8(processo.readAllStandardOutput());
    execucao.Erros = QString::fromUtf8(processo.readAllStandardError());
    return execucao;
}

// An empty Linhas can mean no rows or a failed query; only Erro tells which.
struct Resultado {
    QList<QVariantList> Linhas;
    QString Erro;
};

// A connection of its own per query, so that no handle outlives a rerun of the tool.
Resultado Consultar(const QString& caminhoBanco, const QString& sql, const QVariantList& valores = {})
{
    // One fixed name is enough, because the connection is removed again before returning.
    const QString nome = QStringLiteral("teste_demo");
    Resultado resultado;
    {
        // The inner block destroys the query and the database object before removeDatabase is
        // called. Qt warns and leaves queries unusable if a connection is removed while still in
        // use.
        QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        banco.setDatabaseName(caminhoBanco);
        // Read-only mode keeps SQLite from creating the file, so a missing database shows up as an
        // error instead of an empty one.
        banco.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        banco.open();
        QSqlQuery query(banco);
        query.prepare(sql);
        for (const QVariant& valor : valores)
            query.addBindValue(valor);
        // The query runs only on an open database, and the error is taken from whichever of the
        // two steps failed.
        if (!banco.isOpen() || !query.exec())
            resultado.Erro = banco.isOpen() ? query.lastError().text() : banco.lastError().text();
        // After a failed exec, next() returns false, so no rows are added.
        while (query.next()) {
            QVariantList linha;
            for (int coluna = 0; coluna < query.record().count(); ++coluna)
                linha.append(query.value(coluna));
            resultado.Linhas.append(linha);
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return resultado;
}

// True for a code that is not digits only. Since produtos() requires letters or digits, such a
// code has at least one letter.
bool TemLetra(const QString& codigo)
{
    return !SomenteDigitos(codigo);
}

// The lines of the newcomer's table, after its heading.
QStringList LinhasDaTabela(const QString& saida)
{
    // Everything after the heading counts as table, down to the end of the output. Without a
    // heading the list is empty, and the size check in tabelaDeCodigos fails.
    const QStringList linhas = saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const auto cabecalho = std::find_if(linhas.cbegin(), linhas.cend(),
        [](const QString& linha) { return linha.startsWith(QStringLiteral("Código ")); });
    return cabecalho == linhas.cend() ? QStringList() : QStringList(cabecalho + 1, linhas.cend());
}

QString CodigoDaLinha(const QString& linha)
{
    return linha.section(QLatin1Char(' '), 0, 0);
}

// A file that can't be opened gives the same empty result as an empty file, so callers check for
// some expected content.
QByteArray LerArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

// The station's own opening steps over the demo configuration; the error's text, or empty when open.
QString AbrirComoEstacao(ConexaoBanco& conexao, const QString& pastaConfiguracao)
{
    // Settings are read from the file and turned into connection text, as nothing here is passed
    // in by hand. An application error comes back as text, which lets the test show it through
    // QVERIFY2; other exceptions are not caught.
    const Configuracao lida = LerArquivoConfiguracao(pastaConfiguracao);
    const QString texto = TextoConexao(
        lida.NomeServidor, lida.NomeBanco, lida.UsuarioBanco, lida.SenhaBanco, lida.UsaAutenticacaoWindows);
    try {
        AbrirConexaoEstacao(conexao, texto);
    } catch (const ErroAplicacao& erro) {
        return erro.Mensagem();
    }
    return QString();
}

} // namespace

// Qt Test runs the slots in the order declared here. The tests that look at the first run's folder
// come before repeticao, which overwrites the database and appends to an ini file.
class TesteDemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void esquema();
    void produtos();
    void codigosDeBarras();
    void precos();
    void tabelaDeCodigos();
    void usuarios_data();
    void usuarios();
    void logotipo();
    void configuracao();
    void arquivosWindows();
    void estacaoConsultaProduto_data();
    void estacaoConsultaProduto();
    void estacaoLeUsuarioELogotipo();
    void repeticao();
    void falhas_data();
    void falhas();

private:
    // Both paths depend on m_Pasta, so they are valid only after initTestCase has set it.
    QString Banco() const { return m_Pasta + QStringLiteral("/loja.db"); }
    QString PastaVelmor() const { return m_Pasta + QStringLiteral("/VELMOR"); }
    QSet<QString> CodigosGravados();

    // Owns the whole tree on disk and removes it when the test object is destroyed.
    QTemporaryDir m_Raiz;
    QString m_Pasta;
    // Kept for its output: tabelaDeCodigos reads the table from it, and repeticao compares later
    // runs with it.
    Execucao m_Primeira;
};

// A failure here makes Qt Test skip the remaining tests, which would have no folder to look at.
void TesteDemo::initTestCase()
{
    QVERIFY(m_Raiz.isValid());
    // A subfolder that does not exist yet, so the tool has to create it.
    m_Pasta = m_Raiz.filePath(QStringLiteral("demo"));
    m_Primeira = ExecutarDemo({ m_Pasta });
    QVERIFY2(m_Primeira.Codigo == 0, qPrintable(m_Primeira.Erros));
}

// Duplicates would collapse in the set, which is why repeticao can compare its size with count(*).
// A failed query gives an empty set.
QSet<QString> TesteDemo::CodigosGravados()
{
    QSet<QString> codigos;
    const Resultado resultado = Consultar(Banco(), QStringLiteral("select codigo from tabest1"));
    for (const QVariantList& linha : resultado.Linhas)
        codigos.insert(linha.at(0).toString());
    return codigos;
}

void TesteDemo::esquema()
{
    const Resultado indices = Consultar(Banco(),
        QStringLiteral("select count(*) from pragma_index_info('ix_tabest1_codigo') where name = 'codigo'"));
    QVERIFY2(indices.Erro.isEmpty(), qPrintable(indices.Erro));
    QCOMPARE(indices.Linhas.value(0).value(0).toInt(), 1);
    // The column name notnull is also an SQLite keyword and has to be quoted.
    const Resultado nulo = Consultar(Banco(),
        QStringLiteral("select \"notnull\" from pragma_table_info('tabest1') where name = 'codigo'"));
    QCOMPARE(nulo.Linhas.value(0).value(0).toInt(), 1);
}

void TesteDemo::produtos()
{
    const Resultado resultado = Consultar(Banco(), QStringLiteral("select codigo, produto from tabest1"));
    QVERIFY2(resultado.Erro.isEmpty(), qPrintable(resultado.Erro));
    QVERIFY2(resultado.Linhas.size() >= 180 && resultado.Linhas.size() <= 250,
        qPrintable(QString::number(resultado.Linhas.size())));
    QSet<QString> codigos;
    for (const QVariantList& linha : resultado.Linhas) {
        const QString codigo = linha.at(0).toString();
        const QString produto = linha.at(1).toString();
        // Checked before inserting, because afterwards the set would contain the code in either
        // case.
        QVERIFY2(!codigos.contains(codigo), qPrintable(codigo));
        codigos.insert(codigo);
        QVERIFY2(!codigo.isEmpty() && codigo.size() <= 20, qPrintable(codigo));
        QVERIFY2(std::all_of(codigo.cbegin(), codigo.cend(), EhLetraOuDigito), qPrintable(codigo));
        QVERIFY2(!produto.trimmed().isEmpty() && produto.size() <= 100, qPrintable(codigo));
    }
    // Counts the codes that meet a condition, so the mix can be checked: at least 150 of 13
    // digits, 3 of 8 digits and 3 with letters.
    const auto quantos
        = [&codigos](auto condicao) { return std::count_if(codigos.cbegin(), codigos.cend(), condicao); };
    QVERIFY(quantos([](const QString& c) { return c.size() == 13 && SomenteDigitos(c); }) >= 150);
    QVERIFY(quantos([](const QString& c) { return c.size() == 8 && SomenteDigitos(c); }) >= 3);
    QVERIFY(quantos(TemLetra) >= 3);
}

// Codes with letters are free codes and are skipped. The others must have a barcode length, start
// with 789 and pass the station's own validation.
void TesteDemo::codigosDeBarras()
{
    for (const QString& codigo : CodigosGravados()) {
        if (TemLetra(codigo))
            continue;
        QVERIFY2(codigo.size() == 13 || codigo.size() == 8, qPrintable(codigo));
        QVERIFY2(codigo.startsWith(QStringLiteral("789")), qPrintable(codigo));
        QVERIFY2(CodigoBarrasValido(codigo), qPrintable(codigo));
    }
}

void TesteDemo::precos()
{
    const Resultado resultado = Consultar(Banco(), QStringLiteral("select codigo, precovenda from tabest1"));
    QVERIFY2(resultado.Erro.isEmpty(), qPrintable(resultado.Erro));
    int nulos = 0;
    int comQuatroCasas = 0;
    for (const QVariantList& linha : resultado.Linhas) {
        if (linha.at(1).isNull()) {
            ++nulos;
            continue;
        }
        // Prices are compared in ten-thousandths, where a price with at most four decimals is a
        // whole number. The small tolerance allows for binary rounding in the multiplication.
        const double decimilesimos = linha.at(1).toDouble() * 10000;
        QVERIFY2(decimilesimos > 0, qPrintable(linha.at(0).toString()));
        QVERIFY2(
            std::abs(decimilesimos - std::round(decimilesimos)) < 1e-6, qPrintable(linha.at(0).toString()));
        // Finds prices that need more than two decimals: 0.125 becomes 1250, which leaves 50,
        // while 24.90 becomes 249000 and leaves 0.
        if (std::llround(decimilesimos) % 100 != 0)
            ++comQuatroCasas;
    }
    // Exactly one product has no price, so the NULL case exists in the data without being common.
    QCOMPARE(nulos, 1);
    QVERIFY(comQuatroCasas >= 2);
}

void TesteDemo::tabelaDeCodigos()
{
    const QStringList linhas = LinhasDaTabela(m_Primeira.Saida);
    QVERIFY2(linhas.size() >= 8, qPrintable(m_Primeira.Saida));
    const QSet<QString> gravados = CodigosGravados();
    QStringList mostrados;
    for (const QString& linha : linhas) {
        const QString codigo = CodigoDaLinha(linha);
        // A line marked as not found must still show a valid barcode, so that the lookup fails for
        // want of a product and not because of a bad code. Such codes are left out of mostrados.
        if (linha.contains(QStringLiteral("não localizado"))) {
            QVERIFY2(CodigoBarrasValido(codigo) && !gravados.contains(codigo), qPrintable(linha));
            continue;
        }
        QVERIFY2(gravados.contains(codigo), qPrintable(linha));
        mostrados.append(codigo);
    }
    // The table has to offer an example of each kind: 13 digits, 8 digits, a code with letters and
    // a product whose price is NULL.
    QVERIFY(std::any_of(mostrados.cbegin(), mostrados.cend(),
        [](const QString& c) { return c.size() == 13 && !TemLetra(c); }));
    QVERIFY(std::any_of(mostrados.cbegin(), mostrados.cend(),
        [](const QString& c) { return c.size() == 8 && !TemLetra(c); }));
    QVERIFY(std::any_of(mostrados.cbegin(), mostrados.cend(), TemLetra));
    QVERIFY(std::any_of(
        linhas.cbegin(), linhas.cend(), [](const QString& l) { return l.contains(QStringLiteral("NULL")); }));
}

void TesteDemo::usuarios_data()
{
    QTest::addColumn<QString>("senha");
    QTest::addColumn<int>("nivel");
    QTest::newRow("gerente") << QStringLiteral("gerente123") << 3;
    QTest::newRow("caixa") << QStringLiteral("caixa123") << 2;
}

// The user is found by password alone, as the station does it. Requiring exactly one row also
// proves that no other user has the same password.
void TesteDemo::usuarios()
{
    QFETCH(QString, senha);
    QFETCH(int, nivel);
    const Resultado resultado
        = Consultar(Banco(), QStringLiteral("select nivel from tabuser where senha = ?"), { senha });
    QVERIFY2(resultado.Erro.isEmpty(), qPrintable(resultado.Erro));
    QCOMPARE(resultado.Linhas.size(), 1);
    QCOMPARE(resultado.Linhas.at(0).at(0).toInt(), nivel);
}

void TesteDemo::logotipo()
{
    // The upper() makes the match independent of how the identifier is stored.
    const Resultado resultado = Consultar(
        Banco(), QStringLiteral("select imagem from tabarquivos where upper(ident) = 'LOGOTIPO'"));
    QVERIFY2(resultado.Erro.isEmpty(), qPrintable(resultado.Erro));
    QCOMPARE(resultado.Linhas.size(), 1);
    const QImage imagem = QImage::fromData(resultado.Linhas.at(0).at(0).toByteArray());
    QVERIFY(!imagem.isNull());
    QCOMPARE(imagem.size(), QSize(800, 300));
    // The centre must differ from the corner, so a picture of one flat colour does not pass.
    QVERIFY(imagem.pixel(400, 150) != imagem.pixel(0, 0));
}

void TesteDemo::configuracao()
{
    const Configuracao lida = LerArquivoConfiguracao(PastaVelmor());
    QCOMPARE(lida.NomeServidor, QStringLiteral("DEMO"));
    QVERIFY(lida.NomeBanco.isEmpty() && lida.UsuarioBanco.isEmpty() && lida.SenhaBanco.isEmpty());
    QVERIFY(!lida.UsaAutenticacaoWindows);
    QVERIFY(lida.AceitaQualquerCodigo);
    QCOMPARE(lida.Espera, 15);
    QVERIFY(lida.Logotipo.isEmpty());
    // With only the server filled in, the connection text is just that name. The same name is the
    // section checked in conexoes.ini below, which is how the bare server leads to the database
    // file.
    QCOMPARE(TextoConexao(lida.NomeServidor, lida.NomeBanco, lida.UsuarioBanco, lida.SenhaBanco,
                 lida.UsaAutenticacaoWindows),
        QStringLiteral("DEMO"));

    const ArquivoIni conexoes(PastaVelmor() + QStringLiteral("/conexoes.ini"));
    QCOMPARE(conexoes.LerTexto(QStringLiteral("DEMO"), QStringLiteral("DriverID"), QString()),
        QStringLiteral("SQLite"));
    QCOMPARE(conexoes.LerTexto(QStringLiteral("DEMO"), QStringLiteral("Database"), QString()), Banco());

    // What the guide tells a newcomer: pointing XDG_CONFIG_DIRS at the folder makes the station find it.
#ifdef _WIN32
    QSKIP("Windows: the configuration folder is the shell's ProgramData, not given by XDG_CONFIG_DIRS");
#endif
    // The variable belongs to the whole process, so the old value is put back before the
    // comparisons. A failing QCOMPARE returns at once and would otherwise leave it changed for the
    // following tests.
    const QByteArray xdgAnterior = qgetenv("XDG_CONFIG_DIRS");
    // Points at the parent folder; the expected result is the VELMOR folder inside it.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_Pasta));
    const QString pastaConfiguracao = PastaDaConfiguracao();
    qputenv("XDG_CONFIG_DIRS", xdgAnterior);
    QCOMPARE(pastaConfiguracao, PastaVelmor());
    QVERIFY(ArquivoExiste(ArquivoConfiguracao(pastaConfiguracao)));
}

void TesteDemo::arquivosWindows()
{
    for (const QString& nome : { QStringLiteral("velmor.ini"), QStringLiteral("conexoes.ini") }) {
        const QByteArray bytes = LerArquivo(PastaVelmor() + QLatin1Char('/') + nome);
        QVERIFY2(bytes.endsWith("\r\n"), qPrintable(nome));
        // Equal counts mean that no line feed stands without a carriage return.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    }
    const QByteArray velmor = LerArquivo(PastaVelmor() + QStringLiteral("/velmor.ini"));
    // Only plain ASCII is accepted in this file, so its text doesn't depend on which ASCII-based
    // code page reads it.
    QVERIFY(std::all_of(
        velmor.cbegin(), velmor.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

void TesteDemo::estacaoConsultaProduto_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<bool>("achado");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qint64>("preco");
    // The expected prices are in ten-thousandths: 249000 stands for 24.90 and 1250 for 0.1250.
    QTest::newRow("gtin-13") << QStringLiteral("7897010000013") << true
                             << QStringLiteral("Arroz Branco Tipo 1 5kg") << qint64(249000);
    QTest::newRow("gtin-8, quatro casas")
        << QStringLiteral("78900028") << true << QStringLiteral("Bala de Goma Unidade") << qint64(1250);
    QTest::newRow("livre") << QStringLiteral("LARANJA") << true << QStringLiteral("Laranja Pera kg")
                           << qint64(34990);
    // Input in lower case must find its product too.
    QTest::newRow("livre em minúsculas")
        << QStringLiteral("banana") << true << QStringLiteral("Banana Prata kg") << qint64(59900);
    // A NULL price is expected as 0 on a product that is found, which differs from the last row,
    // where no product comes back.
    QTest::newRow("preço nulo") << QStringLiteral("SACOLA") << true
                                << QStringLiteral("Sacola Plástica Biodegradável") << qint64(0);
    QTest::newRow("ausente") << QStringLiteral("7897990000010") << false << QString() << qint64(0);
}

// The station's own steps: the bare server DEMO selects the stored definition, which reaches loja.db.
void TesteDemo::estacaoConsultaProduto()
{
    QFETCH(QString, codigo);
    QFETCH(bool, achado);
    QFETCH(QString, texto);
    QFETCH(qint64, preco);
    ConexaoBanco conexao(PastaVelmor());
    const QString erro = AbrirComoEstacao(conexao, PastaVelmor());
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    Consulta qryEst1(conexao);
    const std::optional<Produto> produto = ConsultarProduto(qryEst1, codigo);
    // Closed before the comparisons, since a failing QCOMPARE leaves the function immediately. The
    // product remains available in the optional.
    qryEst1.Fechar();
    QCOMPARE(produto.has_value(), achado);
    // The optional may be read only when it holds a product, so the absent row ends with the check
    // above.
    if (achado) {
        QCOMPARE(produto->Texto, texto);
        QCOMPARE(produto->Preco, preco);
    }
}

void TesteDemo::estacaoLeUsuarioELogotipo()
{
    ConexaoBanco conexao(PastaVelmor());
    const QString erro = AbrirComoEstacao(conexao, PastaVelmor());
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    Consulta qryTmp(conexao);
    // The -1 stands for no user found and can't be confused with a real level.
    QCOMPARE(ConsultarNivelUsuario(qryTmp, QStringLiteral("gerente123")).value_or(-1), 3);
    qryTmp.Fechar();
    // Differs from the password above only in the case of one letter, so the lookup must be
    // case-sensitive. The query is closed after each use because the same object serves all three
    // lookups.
    QVERIFY(!ConsultarNivelUsuario(qryTmp, QStringLiteral("Gerente123")).has_value());
    qryTmp.Fechar();
    const std::optional<QByteArray> logotipo = ConsultarLogotipo(qryTmp);
    qryTmp.Fechar();
    QVERIFY(logotipo.has_value());
    QVERIFY(!QImage::fromData(*logotipo).isNull());
}

// Runs the tool twice more on the same folder: first over a good result, then over a damaged one.
// The output must match the first run each time.
void TesteDemo::repeticao()
{
    const Execucao segunda = ExecutarDemo({ m_Pasta });
    QVERIFY2(segunda.Codigo == 0, qPrintable(segunda.Erros));
    QCOMPARE(segunda.Saida, m_Primeira.Saida);
    // Taken before the file is changed, as the reference for the comparison after the third run.
    const QByteArray velmor = LerArquivo(PastaVelmor() + QStringLiteral("/velmor.ini"));

    // An employee chose a logo and the database went bad: the next run starts over.
    QFile lixo(Banco());
    // Truncating discards the real database, so the tool finds a file in its place that is not
    // SQLite.
    QVERIFY(lixo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lixo.write("isto não é um banco");
    lixo.close();
    QFile ini(PastaVelmor() + QStringLiteral("/velmor.ini"));
    QVERIFY(ini.open(QIODevice::Append));
    ini.write("[Vitrix]\r\nLogotipo=/tmp/x.png\r\n");
    ini.close();

    const Execucao terceira = ExecutarDemo({ m_Pasta });
    QVERIFY2(terceira.Codigo == 0, qPrintable(terceira.Erros));
    QCOMPARE(terceira.Saida, m_Primeira.Saida);
    // Equality shows that the appended section is gone and the file was written anew, not
    // extended.
    QCOMPARE(LerArquivo(PastaVelmor() + QStringLiteral("/velmor.ini")), velmor);
    const Resultado contagem = Consultar(Banco(), QStringLiteral("select count(*) from tabest1"));
    QVERIFY2(contagem.Erro.isEmpty(), qPrintable(contagem.Erro));
    // Row count and distinct codes agree only when no product was inserted twice.
    QCOMPARE(contagem.Linhas.value(0).value(0).toInt(), CodigosGravados().size());
    QVERIFY(contagem.Linhas.value(0).value(0).toInt() >= 180);
}

void TesteDemo::falhas_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("mensagem");
    const QString uso = QStringLiteral("Uso: vitrix_demo <pasta>");
    // Exit code 2 goes with a wrong number of arguments, and 1 with a folder that can't be
    // created.
    QTest::newRow("sem pasta") << QStringList() << 2 << uso;
    QTest::newRow("duas pastas") << QStringList { QStringLiteral("a"), QStringLiteral("b") } << 2 << uso;
    // ARQUIVO is a placeholder, since the real path is known only when falhas() runs.
    QTest::newRow("pasta dentro de um arquivo")
        << QStringList { QStringLiteral("ARQUIVO/demo") } << 1 << QStringLiteral("Erro ao criar a pasta");
}

void TesteDemo::falhas()
{
    QFETCH(QStringList, argumentos);
    QFETCH(int, codigo);
    QFETCH(QString, mensagem);
    // An ordinary file, so a folder below it can't be created and the tool has to report the
    // error.
    QFile arquivo(m_Raiz.filePath(QStringLiteral("ARQUIVO")));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // Rows without the placeholder pass through unchanged, and the row with no arguments has no
    // first element to touch.
    if (!argumentos.isEmpty())
        argumentos.first().replace(QStringLiteral("ARQUIVO"), arquivo.fileName());
    const Execucao execucao = ExecutarDemo(argumentos);
    QCOMPARE(execucao.Codigo, codigo);
    QVERIFY2(execucao.Erros.contains(mensagem), qPrintable(execucao.Erros));
    // On failure the messages belong on the error stream, and standard output stays empty.
    QVERIFY(execucao.Saida.isEmpty());
}

// No GUI application is needed, as QImage works without one.
QTEST_GUILESS_MAIN(TesteDemo)
#include "TesteDemo.moc"
