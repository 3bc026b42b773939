/*
 * Runs the station's product, access-level and logo queries against a real store database, first
 * on SQLite and then on PostgreSQL, checking values, nulls, repeated rows and error messages.
 * TesteConsultasLoja holds the shared cases and leaves to its subclasses which store to create and
 * whether to skip. The store lasts for a class's whole run, while init refills the tables and
 * opens a new connection with two queries for each data row. SQLite adds cases about the type of a
 * stored price, and main runs both classes under a Brazilian number locale.
 */
#include "comum/Erro.h"
#include "store/ConexaoBanco.h"
#include "store/Consulta.h"
#include "store/ConsultasLoja.h"
#include "tests/support/GravadorConsultas.h"
#include "tests/support/LojaTeste.h"
#include "tests/support/ServidorPostgres.h"

#include <QCoreApplication>
#include <QTest>

#include <clocale>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Pasted between quotes into a statement, this text would change its where clause. It is stored as
// a product code and as a password, so finding exactly that row shows that it travelled as a
// value.
const QString Injecao = u"1' or '1'='1"_s;

QVariant NuloDe(QMetaType tipo)
{
    // A variant built from a type alone is null but still typed, so the insert knows which kind of
    // null it carries.
    return QVariant(tipo);
}

QByteArray TodosOsBytes()
{
    // Gives 266 bytes: the 256 values in order, then ten more with quotes around a zero byte.
    // QByteArrayLiteral takes its length from the array, so that zero does not cut the text short.
    QByteArray bytes;
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes + QByteArrayLiteral("'\0' or 1=1");
}

} // namespace

// The three queries, over the connection as the station opens it; run against each database.
class TesteConsultasLoja : public QObject {
    Q_OBJECT

protected:
    // An empty text means run; anything else becomes the skip message, and CriarBanco is then not
    // called.
    virtual QString MotivoParaPular() const = 0;
    virtual std::unique_ptr<BancoLojaTeste> CriarBanco() = 0;
    // Valid from initTestCase to cleanupTestCase; Conexao and Tmp only between init and cleanup,
    // since each data row gets new ones.
    BancoLojaTeste& Banco() { return *m_Banco; }
    ConexaoBanco& Conexao() { return *m_Conexao; }
    Consulta& Tmp() { return *m_Tmp; }
    bool Gravadas() const { return m_Banco->Dialeto() == DialetoLoja::SQLite; }

private slots:
    // Qt Test calls these four by name: the TestCase pair once per class, init and cleanup around
    // each data row.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // A slot ending in _data fills the rows for the slot of the same name without the ending. Both
    // subclasses inherit these and run them on their own store.
    void consultarProduto_data();
    void consultarProduto();
    void consultarNivelUsuario_data();
    void consultarNivelUsuario();
    void consultarNivelUsuarioTiposDoNivel_data();
    void consultarNivelUsuarioTiposDoNivel();
    void consultarLogotipo_data();
    void consultarLogotipo();
    void consultaMesmaConsultaVariasVezes();
    void consultaErroDoBanco();

private:
    // Members are destroyed in reverse order, so the queries go before the connection they were
    // built on, and the store goes last, even when cleanup has not run.
    std::unique_ptr<BancoLojaTeste> m_Banco;
    // Statements sent, as SQLite runs them; the PostgreSQL run sends through ODBC and is not recorded.
    std::unique_ptr<GravadorConsultas> m_Consultas;
    std::unique_ptr<ConexaoBanco> m_Conexao;
    std::unique_ptr<Consulta> m_Tmp;
    std::unique_ptr<Consulta> m_Est1;
};

void TesteConsultasLoja::initTestCase()
{
    // A skip or a failure here keeps Qt Test from running the class's tests, so init does not meet
    // a null m_Banco. cleanupTestCase still runs, and resetting an empty pointer does nothing.
    const QString motivo = MotivoParaPular();
    if (!motivo.isEmpty())
        QSKIP(qPrintable(motivo));
    try {
        // An exception must not leave a slot, so a store that cannot be created becomes a failure
        // with its own message.
        m_Banco = CriarBanco();
    } catch (const ErroAplicacao& erro) {
        QFAIL(qPrintable(erro.Mensagem()));
    }
}

void TesteConsultasLoja::init()
{
    // Needed before every row: consultaErroDoBanco drops tabest1 and
    // consultarNivelUsuarioTiposDoNivel changes a column's type, and the rows after them count on
    // the usual tables.
    m_Banco->RecriarTabelas();
    const QMetaType texto = QMetaType::fromType<QString>();
    m_Banco->InserirProduto(u"7891234567895"_s, u"Arroz Tipo 1 5kg"_s, u"12.3450"_s);
    // Same code twice, and the order of the two inserts matters: the lookup is expected to give
    // "Primeiro".
    m_Banco->InserirProduto(u"REPETIDO"_s, u"Primeiro"_s, u"1"_s);
    m_Banco->InserirProduto(u"REPETIDO"_s, u"Segundo"_s, u"2"_s);
    m_Banco->InserirProduto(u"SEMNOME"_s, NuloDe(texto), u"3.5"_s);
    m_Banco->InserirProduto(u"SEMPRECO"_s, u"Sem preço"_s, NuloDe(texto));
    m_Banco->InserirProduto(u"CARO"_s, u"Caro"_s, u"12345678.9999"_s);
    m_Banco->InserirProduto(u"DESCONTO"_s, u"Desconto"_s, u"-0.5"_s);
    m_Banco->InserirProduto(Injecao, u"Código com aspas"_s, u"4"_s);
    m_Banco->InserirProduto(u"D'ÁGUA"_s, u"Pão d'água"_s, u"0.0001"_s);

    // Made before the connection opens and released after it closes, so it is there for whatever
    // the connection sends.
    m_Consultas = std::make_unique<GravadorConsultas>();
    m_Conexao = std::make_unique<ConexaoBanco>(QString());
    // Preparation and parameters go in before Abrir, and the queries are built only once the
    // connection is open.
    m_Banco->PrepararConexao(*m_Conexao);
    for (const QString& linha : m_Banco->ParametrosConexao())
        m_Conexao->Params().Adicionar(linha);
    m_Conexao->Abrir();
    m_Tmp = std::make_unique<Consulta>(*m_Conexao);
    m_Est1 = std::make_unique<Consulta>(*m_Conexao);
}

void TesteConsultasLoja::cleanup()
{
    // Reverse of init: queries first, then their connection, then the recorder.
    m_Est1.reset();
    m_Tmp.reset();
    m_Conexao.reset();
    m_Consultas.reset();
}

void TesteConsultasLoja::cleanupTestCase()
{
    // Releases the store now; the test object itself lives in main until both classes have run.
    m_Banco.reset();
}

void TesteConsultasLoja::consultarProduto_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<bool>("existe");
    QTest::addColumn<QString>("texto");
    // Prices are whole ten-thousandths: 12.3450 is 123450 and 0.0001 is 1.
    QTest::addColumn<qint64>("preco");

    QTest::newRow("encontrado") << u"7891234567895"_s << true << u"Arroz Tipo 1 5kg"_s << Q_INT64_C(123450);
    QTest::newRow("não encontrado") << u"7891234567896"_s << false << QString() << Q_INT64_C(0);
    // A null code finds nothing and is not an error.
    QTest::newRow("vazio") << QString() << false << QString() << Q_INT64_C(0);
    QTest::newRow("repetido: o primeiro") << u"REPETIDO"_s << true << u"Primeiro"_s << Q_INT64_C(10000);
    // A null name still counts as a product found, with empty text, and in the next row a null
    // price reads as 0.
    QTest::newRow("produto NULL") << u"SEMNOME"_s << true << QString() << Q_INT64_C(35000);
    QTest::newRow("preço NULL") << u"SEMPRECO"_s << true << u"Sem preço"_s << Q_INT64_C(0);
    // 12345678.9999 x 10000 = 123456789999, too large for 32 bits, and a rounding slip would show
    // in the last digit.
    QTest::newRow("quatro casas exatas") << u"CARO"_s << true << u"Caro"_s << Q_INT64_C(123456789999);
    QTest::newRow("negativo") << u"DESCONTO"_s << true << u"Desconto"_s << Q_INT64_C(-5000);
    QTest::newRow("aspas no código") << Injecao << true << u"Código com aspas"_s << Q_INT64_C(40000);
    // No product has this code. As part of the statement its or clause would match every row, so
    // the expected answer is none.
    QTest::newRow("injeção fica dado") << u"x' or '1'='1"_s << false << QString() << Q_INT64_C(0);
    QTest::newRow("acento e aspa") << u"D'ÁGUA"_s << true << u"Pão d'água"_s << Q_INT64_C(1);
}

void TesteConsultasLoja::consultarProduto()
{
    QFETCH(QString, codigo);
    QFETCH(bool, existe);
    QFETCH(QString, texto);
    QFETCH(qint64, preco);

    const int antes = m_Consultas->Quantidade();
    const std::optional<Produto> produto = ::ConsultarProduto(*m_Est1, codigo);
    // One lookup must send exactly one statement. The difference is taken so that earlier
    // statements do not matter.
    if (Gravadas())
        QCOMPARE(m_Consultas->Quantidade(), antes + 1);
    QCOMPARE(produto.has_value(), existe);
    // The query stays open after the lookup even when no product was found, so closing it is left
    // to the caller.
    QVERIFY(m_Est1->Aberta());
    if (!existe)
        return;
    QCOMPARE(produto->Texto, texto);
    QVERIFY(!produto->Texto.isNull() || texto.isEmpty());
    QCOMPARE(produto->Preco, preco);
    // Closing must also drop the current row, not just the open state.
    m_Est1->Fechar();
    QVERIFY(!m_Est1->Aberta());
    QVERIFY(!m_Est1->TemLinha());
}

void TesteConsultasLoja::consultarNivelUsuario_data()
{
    QTest::addColumn<QString>("senha");
    // No value means that no user has the password; 0 means a user was found whose level is null.
    QTest::addColumn<std::optional<int>>("nivel");

    QTest::newRow("gerente") << u"gerente123"_s << std::optional<int>(3);
    QTest::newRow("senha errada") << u"gerente12"_s << std::optional<int>();
    QTest::newRow("nível NULL") << u"sem nivel"_s << std::optional<int>(0);
    QTest::newRow("repetida: a primeira") << u"repetida"_s << std::optional<int>(5);
    QTest::newRow("aspas na senha") << Injecao << std::optional<int>(7);
    // Between quotes this would read senha = '' or ''='', true for every user, yet it must match
    // none.
    QTest::newRow("injeção fica dado") << u"' or ''='"_s << std::optional<int>();
    QTest::newRow("negativo") << u"negativo"_s << std::optional<int>(-1);
}

void TesteConsultasLoja::consultarNivelUsuario()
{
    QFETCH(QString, senha);
    QFETCH(std::optional<int>, nivel);

    // init inserts no users, so each row here starts with just these six, and of the two
    // "repetida" the one inserted first, level 5, must win.
    m_Banco->InserirUsuario(u"gerente123"_s, 3);
    m_Banco->InserirUsuario(u"sem nivel"_s, NuloDe(QMetaType::fromType<int>()));
    m_Banco->InserirUsuario(u"repetida"_s, 5);
    m_Banco->InserirUsuario(u"repetida"_s, 9);
    m_Banco->InserirUsuario(Injecao, 7);
    m_Banco->InserirUsuario(u"negativo"_s, -1);
    QCOMPARE(::ConsultarNivelUsuario(*m_Tmp, senha), nivel);
}

void TesteConsultasLoja::consultarNivelUsuarioTiposDoNivel_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<std::optional<int>>("nivel"); // none: the value is refused

    QTest::newRow("texto inteiro") << u"varchar(20)"_s << QVariant(u"12"_s) << std::optional<int>(12);
    QTest::newRow("texto não numérico") << u"varchar(20)"_s << QVariant(u"abc"_s) << std::optional<int>();
    QTest::newRow("decimal inteiro") << u"numeric(9,2)"_s << QVariant(3) << std::optional<int>(3);
    // 2.5 is refused rather than cut to 2, while 3 in the same decimal column is accepted.
    QTest::newRow("decimal com fração") << u"numeric(9,2)"_s << QVariant(2.5) << std::optional<int>();
    // 3000000000 is above 2147483647, the largest int, and must not wrap to another level.
    QTest::newRow("além de int") << u"bigint"_s << QVariant(Q_INT64_C(3000000000)) << std::optional<int>();
}

void TesteConsultasLoja::consultarNivelUsuarioTiposDoNivel()
{
    QFETCH(QString, tipo);
    QFETCH(QVariant, valor);
    QFETCH(std::optional<int>, nivel);

    // The type changes before the insert, so the value is stored under the type being tested.
    m_Banco->TrocarTipoNivel(tipo);
    m_Banco->InserirUsuario(u"senha"_s, valor);
    if (nivel) {
        QCOMPARE(::ConsultarNivelUsuario(*m_Tmp, u"senha"_s), nivel);
        return;
    }
    try {
        ::ConsultarNivelUsuario(*m_Tmp, u"senha"_s);
        // QFAIL leaves the function, so the catch below sees only what the query threw.
        QFAIL("o nível foi aceito");
    } catch (const ErroAplicacao& erro) {
        QVERIFY2(erro.Mensagem().startsWith(u"Nível de usuário inválido"_s), qPrintable(erro.Mensagem()));
        // The password inserted above is the word "senha" itself, so the message may not contain
        // it.
        QVERIFY(!erro.Mensagem().contains(u"senha"_s));
    }
}

void TesteConsultasLoja::consultarLogotipo_data()
{
    // idents and imagens are read in pairs by index and must have the same length.
    QTest::addColumn<QStringList>("idents");
    QTest::addColumn<QVariantList>("imagens");
    // No value means no logo row; an empty array means a row whose image is null or has no bytes.
    QTest::addColumn<std::optional<QByteArray>>("esperado");

    const QVariant nula = NuloDe(QMetaType::fromType<QByteArray>());
    const QByteArray bytes = TodosOsBytes();
    QTest::newRow("nenhum") << QStringList() << QVariantList() << std::optional<QByteArray>();
    QTest::newRow("outro ident") << QStringList { u"LOGO"_s } << QVariantList { QByteArray("x") }
                                 << std::optional<QByteArray>();
    QTest::newRow("todos os bytes, minúsculas")
        << QStringList { u"logotipo"_s } << QVariantList { bytes } << std::optional<QByteArray>(bytes);
    // The ident is matched whatever its case, but whole: "LOGO" in the row above finds nothing.
    QTest::newRow("mistas") << QStringList { u"LogoTipo"_s } << QVariantList { QByteArray("PNG") }
                            << std::optional<QByteArray>(QByteArray("PNG"));
    QTest::newRow("NULL") << QStringList { u"LOGOTIPO"_s } << QVariantList { nula }
                          << std::optional<QByteArray>(QByteArray());
    // QByteArray("") is empty but not null, unlike the row before, and both must read the same.
    QTest::newRow("vazio") << QStringList { u"LOGOTIPO"_s } << QVariantList { QByteArray("") }
                           << std::optional<QByteArray>(QByteArray());
    QTest::newRow("dois: o primeiro") << QStringList { u"LOGOTIPO"_s, u"logotipo"_s }
                                      << QVariantList { QByteArray("um"), QByteArray("dois") }
                                      << std::optional<QByteArray>(QByteArray("um"));
}

void TesteConsultasLoja::consultarLogotipo()
{
    QFETCH(QStringList, idents);
    QFETCH(QVariantList, imagens);
    QFETCH(std::optional<QByteArray>, esperado);

    for (int i = 0; i < idents.size(); ++i)
        m_Banco->InserirArquivo(idents.at(i), imagens.at(i));
    QCOMPARE(::ConsultarLogotipo(*m_Tmp), esperado);
}

// qryTmp serves the access check and the logo in turn; each must get its own statement.
void TesteConsultasLoja::consultaMesmaConsultaVariasVezes()
{
    m_Banco->InserirUsuario(u"gerente123"_s, 3);
    m_Banco->InserirArquivo(u"LOGOTIPO"_s, QByteArray("img"));
    // Going round three times checks that returning to a statement works after another one has
    // used the same query.
    for (int vez = 0; vez < 3; ++vez) {
        QCOMPARE(::ConsultarNivelUsuario(*m_Tmp, u"gerente123"_s), std::optional<int>(3));
        QCOMPARE(::ConsultarLogotipo(*m_Tmp), std::optional<QByteArray>(QByteArray("img")));
        // After a hit, an unknown password must give no level and not the 3 read earlier.
        QCOMPARE(::ConsultarNivelUsuario(*m_Tmp, u"outra"_s), std::optional<int>());
    }
    // Three rounds of three queries make 9. This is a total, so it also holds that opening the
    // connection and the two inserts above are not counted.
    if (Gravadas())
        QCOMPARE(m_Consultas->Quantidade(), 9);
    m_Tmp->Abrir(u"select produto, precovenda from tabest1 where codigo = ?"_s, { u"CARO"_s });
    // Field names are found whatever their case.
    QCOMPARE(m_Tmp->Campo(u"PRODUTO"_s).toString(), u"Caro"_s);
    QCOMPARE(m_Tmp->Campo(u"PrecoVenda"_s).isNull(), false);
    // codigo stands in the where clause but is not selected, and 2 is past the two fields, 0 and
    // 1: both must throw.
    QVERIFY_THROWS_EXCEPTION(ErroAplicacao, m_Tmp->Campo(u"codigo"_s));
    QVERIFY_THROWS_EXCEPTION(ErroAplicacao, m_Tmp->Campo(2));
}

void TesteConsultasLoja::consultaErroDoBanco()
{
    try {
        m_Tmp->Abrir(
            u"select nivel from tabela_que_nao_existe where senha = ?"_s, { u"segredo-do-usuario"_s });
        QFAIL("a consulta foi aceita");
    } catch (const ErroAplicacao& erro) {
        // The message must name the missing table but not the value sent as parameter, which could
        // be a password.
        QVERIFY2(erro.Mensagem().contains(u"tabela_que_nao_existe"_s), qPrintable(erro.Mensagem()));
        QVERIFY(!erro.Mensagem().contains(u"segredo-do-usuario"_s));
    }
    // A failed Abrir leaves the query closed, and reading a field then throws.
    QVERIFY(!m_Tmp->Aberta());
    QVERIFY_THROWS_EXCEPTION(ErroAplicacao, m_Tmp->Campo(0));
    // The same query object goes on working, and a table gone under a prepared statement is an error too.
    QCOMPARE(::ConsultarProduto(*m_Tmp, u"CARO"_s)->Preco, Q_INT64_C(123456789999));
    // Closed before the drop, since an open read can block it; SQLite reports the table as locked.
    m_Tmp->Fechar();
    m_Banco->Executar(u"drop table tabest1"_s);
    QVERIFY_THROWS_EXCEPTION(ErroAplicacao, ::ConsultarProduto(*m_Tmp, u"CARO"_s));
    QVERIFY(!m_Tmp->Aberta());
}

// SQLite can keep a value of another type than its column's, so a price may come back as a real,
// an integer or text; the two extra slots check each.
class TesteConsultasSqlite : public TesteConsultasLoja {
    Q_OBJECT

protected:
    QString MotivoParaPular() const override { return QString(); }
    std::unique_ptr<BancoLojaTeste> CriarBanco() override { return std::make_unique<LojaTeste>(); }

private slots:
    void consultarProdutoTiposDoSqlite_data();
    void consultarProdutoTiposDoSqlite();
};

void TesteConsultasSqlite::consultarProdutoTiposDoSqlite_data()
{
    QTest::addColumn<QVariant>("guardado");
    QTest::addColumn<std::optional<qint64>>("preco"); // none: the value is refused

    QTest::newRow("real") << QVariant(0.1) << std::optional<qint64>(1000);
    // 1.23456 x 10000 = 12345.6, rounded to 12346. In the next row 0.12345 rounds to 0.
    QTest::newRow("real arredondado") << QVariant(1.23456) << std::optional<qint64>(12346);
    QTest::newRow("real pequeno") << QVariant(1.2345e-05) << std::optional<qint64>(0);
    QTest::newRow("inteiro") << QVariant(Q_INT64_C(7)) << std::optional<qint64>(70000);
    // 10^15 x 10000 = 10^19, beyond the 9.2 x 10^18 that a qint64 holds, so it is refused and not
    // wrapped.
    QTest::newRow("inteiro grande demais")
        << QVariant(Q_INT64_C(1000000000000000)) << std::optional<qint64>();
    QTest::newRow("texto") << QVariant(u"abc"_s) << std::optional<qint64>();
}

void TesteConsultasSqlite::consultarProdutoTiposDoSqlite()
{
    QFETCH(QVariant, guardado);
    QFETCH(std::optional<qint64>, preco);

    Banco().InserirProduto(u"TIPO"_s, u"Tipo"_s, guardado);
    // Declared after the insert and gone at the end of the row, while the base's connection is
    // still open.
    Consulta qryEst1(Conexao());
    if (preco) {
        QCOMPARE(::ConsultarProduto(qryEst1, u"TIPO"_s)->Preco, *preco);
        return;
    }
    QVERIFY_THROWS_EXCEPTION(ErroAplicacao, ::ConsultarProduto(qryEst1, u"TIPO"_s));
}

class TesteConsultasPostgres : public TesteConsultasLoja {
    Q_OBJECT

protected:
    // Without a server the class is skipped, which adds nothing to the failures that main sums.
    QString MotivoParaPular() const override { return ServidorPostgres::MotivoIndisponivel(); }
    std::unique_ptr<BancoLojaTeste> CriarBanco() override { return std::make_unique<ServidorPostgres>(); }
};

int main(int argc, char** argv)
{
    // Must come before setlocale: on Unix, Qt sets the process's locale from the environment when
    // the application object is made, which would undo the choice below.
    QCoreApplication aplicacao(argc, argv);
    // The store's own numbers: PostgreSQL's driver writes a number's text with the process's decimal
    // comma here, and the prices must read the same.
    if (!std::setlocale(LC_NUMERIC, "pt_BR.UTF-8")) {
        // Ends with an error, since a run without the decimal comma would pass without testing it.
        std::fprintf(stderr, "pt_BR.UTF-8 is not installed (tools/instalar-dependencias.sh --testes)\n");
        return 1;
    }
    TesteConsultasSqlite sqlite;
    TesteConsultasPostgres postgres;
    // Both classes get the same arguments, so a test named on the command line must exist in both.
    const int falhasSqlite = QTest::qExec(&sqlite, argc, argv);
    const int falhasPostgres = QTest::qExec(&postgres, argc, argv);
    // Zero only when both classes passed; PostgreSQL runs even after failures on SQLite.
    return falhasSqlite + falhasPostgres;
}

#include "TesteConsultasLoja.moc"
