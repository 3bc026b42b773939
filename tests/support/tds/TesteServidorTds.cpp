#include "comum/Erro.h"
#include "store/ConexaoBanco.h"
#include "store/Consulta.h"
#include "store/ConsultasLoja.h"
#include "tests/support/tds/EstacaoTds.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString Codigo = u"7891000100103"_s;

// Opens a connection of its own with the protocol version named, so that a silent server ends in the
// login time-out rather than in FreeTDS's fallback to older logins.
class ConexaoDireta {
public:
    // Only registers and configures the connection; the test calls open() and judges the outcome.
    // The counter gives each object its own name, because Qt replaces a connection that is
    // registered again under the same name.
    ConexaoDireta(const ServidorTds& servidor, const QString& senha, const QString& versao = u"7.4"_s)
        : m_Nome(u"direta_%1"_s.arg(++s_Ultima))
    {
        QSqlDatabase banco = QSqlDatabase::addDatabase(u"QODBC"_s, m_Nome);
        // Password and version go in through one arg call, so a "%3" inside the password would not
        // be taken for a placeholder. The braces let the password hold characters that ODBC would
        // read as separators.
        banco.setDatabaseName(u"DRIVER={FreeTDS};Server=127.0.0.1;Port=%1;Database=loja;UID=vitrix;PWD={%2};"
                              "TDS_Version=%3;"_s.arg(servidor.Porta())
                                  .arg(senha, versao));
        // In seconds; the bound in silencio depends on it.
        banco.setConnectOptions(u"SQL_ATTR_LOGIN_TIMEOUT=2"_s);
    }
    ~ConexaoDireta()
    {
        // Works on a temporary handle that is gone by the next line, since Qt warns when a
        // connection is removed while a handle to it still exists.
        QSqlDatabase::database(m_Nome, false).close();
        QSqlDatabase::removeDatabase(m_Nome);
    }
    // The false keeps Qt from opening the connection during the lookup, so the test's own open()
    // is the first attempt.
    QSqlDatabase Banco() const { return QSqlDatabase::database(m_Nome, false); }

private:
    static inline int s_Ultima = 0;
    QString m_Nome;
};

} // namespace

// The stand-in as the station meets it: Qt's ODBC driver over FreeTDS, mostly through the station's own
// Conexao and queries.
class TesteServidorTds : public QObject, private EstacaoTds {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void consultarProdutoPelaConexaoDaEstacao();
    void loginRecusado_data();
    void loginRecusado();
    void loginRegistraOsCampos();
    void loginAntigoSenhaEmClaroRegistrada();
    void pedidosParametrosETiposDeclarados();
    void erroTabelaDesconhecida();
    void silencio_data();
    void silencio();
    void estagnarSoAConsultaDaTabela();
    void derrubarProximaConsultaFalhaENovaConexaoFunciona();
    void recusarEVoltarNaMesmaPorta();
    void atrasarCadaResposta();

private:
    std::optional<Produto> Consultar(const QString& codigo);
};

// Qt Test calls this before each test function and each data row, so settings such as silence or a
// stall do not carry over.
void TesteServidorTds::init()
{
    Iniciar();
}

void TesteServidorTds::cleanup()
{
    Encerrar();
}

// Closes the query once the product has been copied out, leaving m_Consulta free for the next
// lookup.
std::optional<Produto> TesteServidorTds::Consultar(const QString& codigo)
{
    const std::optional<Produto> produto = ConsultarProduto(*m_Consulta, codigo);
    m_Consulta->Fechar();
    return produto;
}

void TesteServidorTds::consultarProdutoPelaConexaoDaEstacao()
{
    TabelaSql produtos = TabelaProdutos();
    produtos.Linhas
        = { { Codigo, u"LEITE INTEGRAL 1L"_s, u"4.9900"_s }, { u"789"_s, u"CAFÉ"_s, u"12.5000"_s } };
    m_Servidor->DefinirTabela(produtos);
    Abrir();
    const std::optional<Produto> produto = Consultar(Codigo);
    QVERIFY(produto);
    QCOMPARE(produto->Texto, u"LEITE INTEGRAL 1L"_s);
    // The price is an integer in ten-thousandths: "4.9900" becomes 4.99 * 10000 = 49900.
    QCOMPARE(produto->Preco, 49900);
    // An unknown code gives an empty optional, not an error.
    QVERIFY(!Consultar(u"000"_s));
    // Both lookups went over the same connection.
    QCOMPARE(m_Servidor->Conexoes().size(), 1);
}

void TesteServidorTds::loginRecusado_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("senha errada") << u"vitrix"_s << u"errada"_s << u"loja"_s
                                  << u"Login failed for user 'vitrix'."_s;
    QTest::newRow("usuário desconhecido")
        << u"caixa"_s << u"segredo"_s << u"loja"_s << u"Login failed for user 'caixa'."_s;
    // User and password are right in this row, so the check gets as far as the database name. The
    // expected text is only the start of the server's message, which the test looks for with
    // contains.
    QTest::newRow("banco desconhecido") << u"vitrix"_s << u"segredo"_s << u"matriz"_s
                                        << u"Cannot open database \"matriz\" requested by the login."_s;
}

// Sets the connection parameters by hand because each row changes one of them. The server's own
// message has to reach the application error for the test to pass.
void TesteServidorTds::loginRecusado()
{
    QFETCH(QString, usuario);
    QFETCH(QString, senha);
    QFETCH(QString, banco);
    QFETCH(QString, mensagem);
    ConexaoBanco conexao(m_Pasta.path());
    conexao.Params().Adicionar(u"DriverID=MSSQL"_s);
    conexao.Params().Adicionar(u"Server="_s + m_Servidor->Servidor());
    conexao.Params().Adicionar(u"Database="_s + banco);
    conexao.Params().Adicionar(u"User_name="_s + usuario);
    conexao.Params().Adicionar(u"Password="_s + senha);
    try {
        conexao.Abrir();
        QFAIL("the login was accepted");
    } catch (const ErroAplicacao& erro) {
        QVERIFY2(erro.Mensagem().contains(mensagem), qPrintable(erro.Mensagem()));
    }
}

void TesteServidorTds::loginRegistraOsCampos()
{
    m_Servidor->DefinirTabela(TabelaProdutos());
    Abrir();
    const QList<RegistroConexao> conexoes = m_Servidor->Conexoes();
    QCOMPARE(conexoes.size(), 1);
    QCOMPARE(conexoes.at(0).Numero, 1);
    // Ends the test here when no login was recorded, before the dereference below.
    QVERIFY(conexoes.at(0).Login);
    const LoginTds& login = *conexoes.at(0).Login;
    QCOMPARE(login.Usuario, u"vitrix"_s);
    QCOMPARE(login.Senha, u"segredo"_s);
    QCOMPARE(login.Banco, u"loja"_s);
    QCOMPARE(login.SenhaEmClaro, false);
    // The version is left open, as the test does not choose it.
    QVERIFY(!login.VersaoTds.isEmpty());
    QVERIFY(!login.Maquina.isEmpty());
    // Login7 scrambles the password, so its plain text must not appear among the received bytes,
    // although the record above holds it decoded.
    QVERIFY(!m_Servidor->RecebeuEmClaro(u"segredo"_s));
}

// FreeTDS's old protocol sends the password as plain bytes: the record must show it.
void TesteServidorTds::loginAntigoSenhaEmClaroRegistrada()
{
    ConexaoDireta direta(*m_Servidor, u"SenhaVisivel42"_s, u"5.0"_s);
    // The open must fail even with the server running normally, because the session records an old
    // login and then hangs up.
    QVERIFY(!direta.Banco().open());
    const QList<RegistroConexao> conexoes = m_Servidor->Conexoes();
    QVERIFY(!conexoes.isEmpty());
    QVERIFY(conexoes.at(0).Login);
    QCOMPARE(conexoes.at(0).Login->VersaoTds, u"4.2/5.0"_s);
    QCOMPARE(conexoes.at(0).Login->SenhaEmClaro, true);
    QCOMPARE(conexoes.at(0).Login->Usuario, u"vitrix"_s);
    QCOMPARE(conexoes.at(0).Login->Senha, u"SenhaVisivel42"_s);
    QVERIFY(m_Servidor->RecebeuEmClaro(u"SenhaVisivel42"_s));
}

void TesteServidorTds::pedidosParametrosETiposDeclarados()
{
    m_Servidor->DefinirTabela(TabelaProdutos());
    Abrir();
    // Discards the requests made while opening, so that the next call returns only those of the
    // lookup.
    m_Servidor->PedidosDesde();
    QVERIFY(!Consultar(u"ABC"_s));
    const QList<PedidoTds> pedidos = m_Servidor->PedidosDesde();
    QList<PedidoTds> consultas;
    for (const PedidoTds& pedido : pedidos) {
        // Calls without a statement, such as sp_unprepare, have an empty Sql and drop out here.
        if (pedido.Sql.contains(u"tabest1"_s))
            consultas.append(pedido);
    }
    QCOMPARE(consultas.size(), 1);
    QCOMPARE(consultas.at(0).Tipo, PedidoTds::Tipo::Rpc);
    QVERIFY(consultas.at(0).Declaracoes.startsWith(u"@P1 "_s));
    // The statement's values come after the procedure's own parameters, so the product code is the
    // last one.
    const ParametroTds& codigo = consultas.at(0).Parametros.last();
    QCOMPARE(codigo.Valor.toString(), u"ABC"_s);
    // Either type is accepted, since the choice between them lies with the client.
    QVERIFY2(codigo.Tipo.startsWith(u"varchar("_s) || codigo.Tipo.startsWith(u"nvarchar("_s),
        qPrintable(codigo.Tipo));
}

// No table is defined, so the lookup must fail with the server's error for an unknown object.
void TesteServidorTds::erroTabelaDesconhecida()
{
    Abrir();
    try {
        Consultar(Codigo);
        QFAIL("the query ran");
    } catch (const ErroAplicacao& erro) {
        QVERIFY2(erro.Mensagem().contains(u"Invalid object name 'tabest1'."_s), qPrintable(erro.Mensagem()));
    }
}

void TesteServidorTds::silencio_data()
{
    QTest::addColumn<bool>("aposPreLogin");
    QTest::newRow("ao aceitar") << false;
    QTest::newRow("após o pré-login") << true;
}

// Silent either way, the login time-out (2 s) ends the attempt; after the pre-login the login is recorded.
void TesteServidorTds::silencio()
{
    QFETCH(bool, aposPreLogin);
    if (aposPreLogin)
        m_Servidor->SilenciarAposPreLogin();
    else
        m_Servidor->SilenciarAoAceitar();
    ConexaoDireta direta(*m_Servidor, u"segredo"_s);
    QElapsedTimer relogio;
    relogio.start();
    QVERIFY(!direta.Banco().open());
    // Twice the two-second login limit: enough room for a slow machine, yet a client that hangs
    // would fail.
    QVERIFY2(relogio.elapsed() < 4000, qPrintable(QString::number(relogio.elapsed())));
    const QList<RegistroConexao> conexoes = m_Servidor->Conexoes();
    QVERIFY(!conexoes.isEmpty());
    QVERIFY(!conexoes.at(0).Bytes.isEmpty());
    // A login is recorded only if the pre-login was answered, because the client waits for that
    // answer before it sends the login.
    QCOMPARE(bool(conexoes.at(0).Login), aposPreLogin);
    if (aposPreLogin)
        QCOMPARE(conexoes.at(0).Login->VersaoTds, u"7.4"_s);
}

void TesteServidorTds::estagnarSoAConsultaDaTabela()
{
    TabelaSql produtos = TabelaProdutos();
    produtos.Linhas = { { Codigo, u"SAL"_s, u"2.0000"_s } };
    m_Servidor->DefinirTabela(produtos);
    TabelaSql usuarios = TabelaUsuarios();
    usuarios.Linhas = { { u"gerente"_s, 2 } };
    m_Servidor->DefinirTabela(usuarios);
    Abrir();
    m_Servidor->EstagnarConsultas(2, u"tabest1"_s);
    m_Servidor->PedidosDesde();
    QElapsedTimer relogio;
    relogio.start();
    QCOMPARE(ConsultarNivelUsuario(*m_Consulta, u"gerente"_s), std::optional<int>(2));
    m_Consulta->Fechar();
    // Below the two-second stall, so a held query on the users table could not pass.
    QVERIFY2(relogio.elapsed() < 1500, qPrintable(QString::number(relogio.elapsed())));
    for (const PedidoTds& pedido : m_Servidor->PedidosDesde())
        QVERIFY2(!pedido.Retido, qPrintable(pedido.Sql));
    relogio.restart();
    QVERIFY(Consultar(Codigo));
    const qint64 decorrido = relogio.elapsed();
    QStringList retidos;
    for (const PedidoTds& pedido : m_Servidor->PedidosDesde()) {
        if (pedido.Retido)
            retidos << pedido.Sql;
    }
    // Only one request may be held: the lookup itself, and not the preparation or clean-up calls
    // around it.
    QCOMPARE(retidos.size(), 1);
    QVERIFY2(retidos.at(0).contains(u"from tabest1"_s, Qt::CaseInsensitive), qPrintable(retidos.at(0)));
    // The client's clock and the stand-in's differ by a few milliseconds: only a generous bound.
    QVERIFY2(decorrido >= 1000, qPrintable(QString::number(decorrido)));
}

void TesteServidorTds::derrubarProximaConsultaFalhaENovaConexaoFunciona()
{
    TabelaSql produtos = TabelaProdutos();
    produtos.Linhas = { { Codigo, u"SAL"_s, u"2.0000"_s } };
    m_Servidor->DefinirTabela(produtos);
    Abrir();
    QVERIFY(Consultar(Codigo));
    m_Servidor->DerrubarConexoes();
    QVERIFY_THROWS_EXCEPTION(ErroAplicacao, Consultar(Codigo));
    // The query made on the dropped connection goes first, so the lookup after reopening uses a
    // new one.
    m_Consulta.reset();
    Abrir();
    QVERIFY(Consultar(Codigo));
    // The dropped connection stays in the record, so the new one makes two.
    QCOMPARE(m_Servidor->Conexoes().size(), 2);
}

void TesteServidorTds::recusarEVoltarNaMesmaPorta()
{
    m_Servidor->DefinirTabela(TabelaProdutos());
    m_Servidor->RecusarConexoes();
    ConexaoDireta recusada(*m_Servidor, u"segredo"_s);
    QElapsedTimer relogio;
    relogio.start();
    QVERIFY(!recusada.Banco().open());
    // Below the two-second login limit, which tells a refusal from a server that is merely silent.
    QVERIFY2(relogio.elapsed() < 1500, qPrintable(QString::number(relogio.elapsed())));
    QCOMPARE(m_Servidor->Conexoes().size(), 0);
    m_Servidor->Voltar();
    // Built from the server's port after its return, while the count below shows that the refused
    // attempt was never recorded.
    ConexaoDireta aceita(*m_Servidor, u"segredo"_s);
    QVERIFY2(aceita.Banco().open(), qPrintable(aceita.Banco().lastError().text()));
    QCOMPARE(m_Servidor->Conexoes().size(), 1);
}

void TesteServidorTds::atrasarCadaResposta()
{
    m_Servidor->DefinirTabela(TabelaProdutos());
    Abrir();
    m_Servidor->AtrasarRespostas(300);
    m_Servidor->PedidosDesde();
    QElapsedTimer relogio;
    relogio.start();
    QVERIFY(!Consultar(Codigo));
    const qint64 decorrido = relogio.elapsed();
    int idas = 0;
    for (const PedidoTds& pedido : m_Servidor->PedidosDesde())
        idas += pedido.NaMesmaMensagem ? 0 : 1;
    // Without this the bound below would be 0 ms and prove nothing.
    QVERIFY(idas >= 1);
    // Generous: each round trip must show most of its delay, whatever the clocks' granularity.
    QVERIFY2(decorrido >= 250 * idas, qPrintable(u"%1 ms, %2 idas"_s.arg(decorrido).arg(idas)));
}

// Runs without a GUI application, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TesteServidorTds)
#include "TesteServidorTds.moc"
