/*
 * Runs the station's lookups of user level, product and logo against a server whose table the
 * tests define, and checks both the values read and what the server received. The private base
 * EstacaoTds supplies m_Servidor, m_Conexao, m_Consulta and Abrir. A lookup test fills a
 * TabelaSql, hands it to the server with DefinirTabela, opens the connection and then queries
 * through m_Consulta. The same server object reports requests (PedidosDesde) and logins (Conexoes)
 * to the tests that count round trips or inspect the login.
 */
#include "comum/Erro.h"
#include "store/ConexaoBanco.h"
#include "store/ConexaoEstacao.h"
#include "store/Consulta.h"
#include "store/ConsultasLoja.h"
#include "tests/support/tds/EstacaoTds.h"

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The test tables carry both types as columns, which QTest stores and fetches through the
// meta-type system.
Q_DECLARE_METATYPE(TipoSql)
Q_DECLARE_METATYPE(ColunaSql)

using namespace Qt::StringLiterals;

// The store's queries against a SQL Server through Qt's ODBC driver and FreeTDS, as the station runs them.
class TesteSqlServer : public QObject, private EstacaoTds {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void senhas_data();
    void senhas();
    void idasPorLeitura_data();
    void idasPorLeitura();
    void textos_data();
    void textos();
    void precos_data();
    void precos();
    void niveis_data();
    void niveis();
    void logotipos_data();
    void logotipos();
    void quemEstaNoLogin();
    void definicaoGuardadaChegaAoDriver();

private:
    // The station's lookup of the one product, of this text and price, that the table is given.
    std::optional<Produto> ProdutoUnico(TabelaSql produtos, const QVariant& texto, const QVariant& preco);
};

// QTest calls init before each data row, not once per test function, so a row does not build on
// the table or the connection of the row before it.
void TesteSqlServer::init()
{
    Iniciar();
}

// QTest also calls this when a check has failed and left the test early, so the tests themselves
// need no closing code on their failure paths.
void TesteSqlServer::cleanup()
{
    Encerrar();
}

// Each of the six cases runs for both column types and both protocol versions, 24 rows in all. An
// empty optional means that no user may be found.
void TesteSqlServer::senhas_data()
{
    QTest::addColumn<TipoSql>("tipo");
    QTest::addColumn<QString>("versao");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("digitada");
    QTest::addColumn<std::optional<int>>("nivel");
    const QString longa = Repetido(u"abc123"_s, 200);
    const QString longaAcentos = Repetido(u"çãéõü"_s, 200);
    const std::pair<TipoSql, const char*> tipos[]
        = { { TipoSql::VarChar, "varchar" }, { TipoSql::NVarChar, "nvarchar" } };
    for (const auto& [tipo, nome] : tipos) {
        for (const char* versao : { "7.4", "7.1" }) {
            const QString v = QString::fromLatin1(versao);
            QTest::addRow("%s %s acentos", nome, versao)
                << tipo << v << u"Açaí"_s << u"Açaí"_s << std::optional(4);
            // The euro and per mille signs exist in Windows-1252 but not in ISO-8859-1, so a
            // conversion through the wrong one would lose them and the password would not match.
            QTest::addRow("%s %s euro", nome, versao)
                << tipo << v << u"€uro‰"_s << u"€uro‰"_s << std::optional(4);
            // The comparison must keep accents: Acai typed against a stored Açaí finds nobody.
            QTest::addRow("%s %s sem o acento", nome, versao)
                << tipo << v << u"Açaí"_s << u"Acai"_s << std::optional<int>();
            QTest::addRow("%s %s 200 caracteres", nome, versao)
                << tipo << v << longa << longa << std::optional(4);
            QTest::addRow("%s %s 200 acentuados", nome, versao)
                << tipo << v << longaAcentos << longaAcentos << std::optional(4);
            // The long value is compared with a short stored one. The query has to run and find no
            // row, which is a different outcome from failing on the type of the parameter.
            QTest::addRow("%s %s 200 caracteres, nenhum usuário", nome, versao)
                << tipo << v << u"outra"_s << longa << std::optional<int>();
        }
    }
}

// A long value goes as a long-text type, which SQL Server refuses to compare with "=".
void TesteSqlServer::senhas()
{
    QFETCH(TipoSql, tipo);
    QFETCH(QString, versao);
    QFETCH(QString, senha);
    QFETCH(QString, digitada);
    QFETCH(std::optional<int>, nivel);
    TabelaSql usuarios = TabelaUsuarios({ u"senha"_s, tipo, 300 });
    // The only user has level 4, so getting 4 back means that the typed password matched the
    // stored one after both conversions.
    usuarios.Linhas = { { senha, 4 } };
    m_Servidor->DefinirTabela(usuarios);
    Abrir({ u"TDS_Version="_s + versao });
    QCOMPARE(ConsultarNivelUsuario(*m_Consulta, digitada), nivel);
}

// The lists vary what the previous scan left behind: a found row, no row, or a second row of DUP
// that the lookup has no use for. None of these may cost the next scan an extra request.
void TesteSqlServer::idasPorLeitura_data()
{
    QTest::addColumn<QStringList>("codigos");
    QTest::newRow("encontrado") << QStringList { u"789"_s, u"789"_s, u"789"_s };
    QTest::newRow("não encontrado") << QStringList { u"000"_s, u"000"_s, u"000"_s };
    QTest::newRow("alternados") << QStringList { u"789"_s, u"000"_s, u"789"_s, u"000"_s };
    QTest::newRow("código com duas linhas") << QStringList { u"DUP"_s, u"789"_s, u"DUP"_s };
}

// Each scan costs the store one round trip to its server, the first one included.
void TesteSqlServer::idasPorLeitura()
{
    QFETCH(QStringList, codigos);
    TabelaSql produtos = TabelaProdutos();
    // 000 is left out so that it is never found, and DUP has two rows so that a result is left
    // partly unread.
    produtos.Linhas = { { u"789"_s, u"CAFÉ"_s, u"12.5000"_s }, { u"DUP"_s, u"PRIMEIRO"_s, u"1.0000"_s },
        { u"DUP"_s, u"SEGUNDO"_s, u"2.0000"_s } };
    m_Servidor->DefinirTabela(produtos);
    Abrir();
    int pedidosFeitos = 0;
    for (const QString& codigo : codigos) {
        // The first scan prepares and executes in one request, and later ones reuse the prepared
        // statement. The counter is what tells them apart, since codes repeat: 789, 789, 789 must
        // give sp_prepexec, sp_execute, sp_execute.
        const QStringList esperados { codigo == codigos.first() && pedidosFeitos == 0 ? u"sp_prepexec"_s
                                                                                      : u"sp_execute"_s };
        ++pedidosFeitos;
        // The result is discarded on purpose: it drops the requests recorded so far, such as those
        // of opening the connection, so that the list read below belongs to this scan alone.
        m_Servidor->PedidosDesde();
        const std::optional<Produto> produto = ConsultarProduto(*m_Consulta, codigo);
        // Closed before the requests are read, so that anything closing sends is counted too, such
        // as a cancel for the unread second row of DUP.
        m_Consulta->Fechar();
        QCOMPARE(bool(produto), codigo != u"000"_s);
        // With two rows for one code the first one in the table wins.
        if (codigo == u"DUP"_s)
            QCOMPARE(produto->Texto, u"PRIMEIRO"_s);
        // An attention signal has no procedure name, so it is listed as cancel; one sent by
        // mistake then shows up by name in the failed comparison.
        QStringList pedidos;
        for (const PedidoTds& pedido : m_Servidor->PedidosDesde())
            pedidos << (pedido.Tipo == PedidoTds::Tipo::Atencao ? u"cancel"_s : pedido.Procedimento);
        QCOMPARE(pedidos, esperados);
    }
}

// The table comes by value, so setting its rows here does not touch the caller's. The code is
// fixed to 1 in both the row and the lookup, so the row is found whatever the text and price are.
// It opens the connection itself, after defining the table.
std::optional<Produto> TesteSqlServer::ProdutoUnico(
    TabelaSql produtos, const QVariant& texto, const QVariant& preco)
{
    produtos.Linhas = { { u"1"_s, texto, preco } };
    m_Servidor->DefinirTabela(produtos);
    Abrir();
    return ConsultarProduto(*m_Consulta, u"1"_s);
}

// A size of 0 stands for the (max) form of the type, as the row names show.
void TesteSqlServer::textos_data()
{
    QTest::addColumn<TipoSql>("tipo");
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("esperado");
    const QString texto = u"PÃO FRANCÊS kg"_s;
    QTest::newRow("varchar") << TipoSql::VarChar << 60 << QVariant(texto) << texto;
    QTest::newRow("varchar(max)") << TipoSql::VarChar << 0 << QVariant(texto) << texto;
    // The text has 14 characters, so char(20) adds 6 spaces and nchar(16) further down adds 2. The
    // lookup must hand the padding over as it is, without trimming.
    QTest::newRow("char, completado com espaços")
        << TipoSql::Char << 20 << QVariant(texto) << u"PÃO FRANCÊS kg      "_s;
    QTest::newRow("nvarchar") << TipoSql::NVarChar << 60 << QVariant(texto) << texto;
    QTest::newRow("nvarchar(max)") << TipoSql::NVarChar << 0 << QVariant(texto) << texto;
    QTest::newRow("nchar") << TipoSql::NChar << 16 << QVariant(texto) << u"PÃO FRANCÊS kg  "_s;
    QTest::newRow("varchar, euro da página 1252") << TipoSql::VarChar << 10 << QVariant(u"€ 1"_s) << u"€ 1"_s;
    // A null text gives a product with an empty text, not a missing product. QCOMPARE takes a null
    // QString and an empty one as equal, so either satisfies these rows.
    QTest::newRow("varchar nulo") << TipoSql::VarChar << 60 << QVariant() << QString();
    QTest::newRow("char nulo") << TipoSql::Char << 20 << QVariant() << QString();
    QTest::newRow("nvarchar nulo") << TipoSql::NVarChar << 60 << QVariant() << QString();
    QTest::newRow("nvarchar(max) nulo") << TipoSql::NVarChar << 0 << QVariant() << QString();
    QTest::newRow("nchar nulo") << TipoSql::NChar << 16 << QVariant() << QString();
}

// The product's text as the suite may store it; the price beside it is read all the same.
void TesteSqlServer::textos()
{
    QFETCH(TipoSql, tipo);
    QFETCH(int, tamanho);
    QFETCH(QVariant, valor);
    QFETCH(QString, esperado);
    const std::optional<Produto> produto
        = ProdutoUnico(TabelaProdutos({ u"produto"_s, tipo, tamanho }), valor, u"1.0000"_s);
    // QVERIFY leaves the test when no product was found, so the lines below have a value to
    // dereference.
    QVERIFY(produto);
    QCOMPARE(produto->Texto, esperado);
    // The stored price 1.0000, in ten-thousandths.
    QCOMPARE(produto->Preco, 10000);
}

// The numbers after the type are size, precision and scale, so 0, 18, 4 describes numeric(18,4).
// The expected price is in ten-thousandths whatever the scale of the column: 12.35 from
// numeric(9,2) gives 123500, and 0.005 from numeric(12,3) gives 50.
void TesteSqlServer::precos_data()
{
    QTest::addColumn<ColunaSql>("coluna");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<qint64>("esperado");
    const QString nome = u"precovenda"_s;
    QTest::newRow("numeric(18,4)") << ColunaSql { nome, TipoSql::Numeric, 0, 18, 4 }
                                   << QVariant(u"1234.5678"_s) << qint64(12345678);
    QTest::newRow("numeric(10,2)") << ColunaSql { nome, TipoSql::Numeric, 0, 10, 2 }
                                   << QVariant(u"12345678.91"_s) << qint64(123456789100);
    QTest::newRow("numeric(9,2)") << ColunaSql { nome, TipoSql::Numeric, 0, 9, 2 } << QVariant(u"12.35"_s)
                                  << qint64(123500);
    QTest::newRow("numeric(12,3)") << ColunaSql { nome, TipoSql::Numeric, 0, 12, 3 } << QVariant(u"0.005"_s)
                                   << qint64(50);
    // The smallest step below zero: the sign must survive although the integer part is 0.
    QTest::newRow("decimal(19,4)") << ColunaSql { nome, TipoSql::Decimal, 0, 19, 4 } << QVariant(u"-0.0001"_s)
                                   << qint64(-1);
    QTest::newRow("decimal(28,3) negativo")
        << ColunaSql { nome, TipoSql::Decimal, 0, 28, 3 } << QVariant(u"-7.125"_s) << qint64(-71250);
    QTest::newRow("money") << ColunaSql { nome, TipoSql::Money } << QVariant(u"19.9900"_s) << qint64(199900);
    // Sixteen significant digits, which must come through without a rounding step in between.
    QTest::newRow("money grande") << ColunaSql { nome, TipoSql::Money } << QVariant(u"922337203685.4775"_s)
                                  << qint64(9223372036854775);
    QTest::newRow("money negativo") << ColunaSql { nome, TipoSql::Money } << QVariant(u"-3.0001"_s)
                                    << qint64(-30001);
    QTest::newRow("smallmoney negativo")
        << ColunaSql { nome, TipoSql::SmallMoney } << QVariant(u"-0.5000"_s) << qint64(-5000);
    // The largest smallmoney, which SQL Server keeps as a 32-bit count of ten-thousandths; the
    // expected price is therefore the largest 32-bit integer.
    QTest::newRow("smallmoney máximo")
        << ColunaSql { nome, TipoSql::SmallMoney } << QVariant(u"214748.3647"_s) << qint64(2147483647);
    QTest::newRow("int") << ColunaSql { nome, TipoSql::Int } << QVariant(7) << qint64(70000);
    QTest::newRow("int negativo") << ColunaSql { nome, TipoSql::Int } << QVariant(-25) << qint64(-250000);
    QTest::newRow("smallint") << ColunaSql { nome, TipoSql::SmallInt } << QVariant(32767)
                              << qint64(327670000);
    QTest::newRow("tinyint") << ColunaSql { nome, TipoSql::TinyInt } << QVariant(255) << qint64(2550000);
    QTest::newRow("float") << ColunaSql { nome, TipoSql::Float } << QVariant(2.5) << qint64(25000);
    // Exact binary halves of a ten-thousandth: half to even.
    QTest::newRow("float metade para baixo")
        << ColunaSql { nome, TipoSql::Float } << QVariant(0.03125) << qint64(312);
    // 0.09375 is 937.5 ten-thousandths and goes up to the even 938, while 0.03125 above is 312.5
    // and goes down to the even 312.
    QTest::newRow("float metade para cima")
        << ColunaSql { nome, TipoSql::Float } << QVariant(0.09375) << qint64(938);
    // The nearest double to 0.1 is not exactly a tenth, so the reading has to round to 1000 and
    // not cut the remainder off.
    QTest::newRow("float mais próximo")
        << ColunaSql { nome, TipoSql::Float } << QVariant(0.1) << qint64(1000);
    // A null price reads as 0, and the product is still found. It is repeated over several types
    // because the null arrives in a column of a different type each time.
    QTest::newRow("numeric(10,2) nulo")
        << ColunaSql { nome, TipoSql::Numeric, 0, 10, 2 } << QVariant() << qint64(0);
    QTest::newRow("numeric(18,4) nulo")
        << ColunaSql { nome, TipoSql::Numeric, 0, 18, 4 } << QVariant() << qint64(0);
    QTest::newRow("money nulo") << ColunaSql { nome, TipoSql::Money } << QVariant() << qint64(0);
    QTest::newRow("int nulo") << ColunaSql { nome, TipoSql::Int } << QVariant() << qint64(0);
    QTest::newRow("float nulo") << ColunaSql { nome, TipoSql::Float } << QVariant() << qint64(0);
}

// The prices as the suite may store them, through the repeated lookup's own reading; the text beside
// them is read all the same.
void TesteSqlServer::precos()
{
    QFETCH(ColunaSql, coluna);
    QFETCH(QVariant, valor);
    QFETCH(qint64, esperado);
    const std::optional<Produto> produto
        = ProdutoUnico(TabelaProdutos({ u"produto"_s, TipoSql::VarChar, 60 }, coluna), u"ARROZ"_s, valor);
    QVERIFY(produto);
    QCOMPARE(produto->Texto, u"ARROZ"_s);
    QCOMPARE(produto->Preco, esperado);
}

// The type of the password column varies along with that of the level, so the lookup by name is
// exercised with both varchar and nvarchar.
void TesteSqlServer::niveis_data()
{
    QTest::addColumn<ColunaSql>("senha");
    QTest::addColumn<ColunaSql>("nivel");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<int>("esperado");
    const ColunaSql varchar { u"senha"_s, TipoSql::VarChar, 30 };
    const ColunaSql nvarchar { u"senha"_s, TipoSql::NVarChar, 30 };
    QTest::newRow("int") << varchar << ColunaSql { u"nivel"_s, TipoSql::Int } << QVariant(3) << 3;
    QTest::newRow("smallint") << varchar << ColunaSql { u"nivel"_s, TipoSql::SmallInt } << QVariant(-2) << -2;
    QTest::newRow("tinyint") << nvarchar << ColunaSql { u"nivel"_s, TipoSql::TinyInt } << QVariant(200)
                             << 200;
    QTest::newRow("numeric(5,0)") << varchar << ColunaSql { u"nivel"_s, TipoSql::Numeric, 0, 5, 0 }
                                  << QVariant(u"7"_s) << 7;
    // A null level is level 0 of an existing user, which differs from the empty optional of an
    // unknown one.
    QTest::newRow("nulo") << nvarchar << ColunaSql { u"nivel"_s, TipoSql::Int } << QVariant() << 0;
}

// The user's level as the suite may store it; a name that is not there has none.
void TesteSqlServer::niveis()
{
    QFETCH(ColunaSql, senha);
    QFETCH(ColunaSql, nivel);
    QFETCH(QVariant, valor);
    QFETCH(int, esperado);
    TabelaSql usuarios = TabelaUsuarios(senha, nivel);
    // The second user has a level that no row expects, so reading the wrong row would show.
    usuarios.Linhas = { { u"gerente"_s, valor }, { u"outro"_s, 9 } };
    m_Servidor->DefinirTabela(usuarios);
    Abrir();
    QCOMPARE(ConsultarNivelUsuario(*m_Consulta, u"gerente"_s), std::optional<int>(esperado));
    // The same Consulta is used again, so the first result is closed before the second lookup.
    m_Consulta->Fechar();
    QCOMPARE(ConsultarNivelUsuario(*m_Consulta, u"ninguem"_s), std::nullopt);
}

void TesteSqlServer::logotipos_data()
{
    QTest::addColumn<ColunaSql>("coluna");
    QTest::addColumn<QVariant>("imagem");
    // Holds each byte value once, zero included, so treating the image as text or stopping at a
    // null byte would change it.
    QByteArray pequena;
    for (int i = 0; i < 256; ++i)
        pequena.append(char(i));
    // A few hundred KB: chunks of the value over many packets.
    QByteArray grande;
    // i * 7 alone repeats every 256 bytes, so a lost or swapped block of that size would go
    // unseen. Adding i / 251 shifts the pattern: byte 0 is 0, but byte 256 is 1792 + 1, which
    // gives 1.
    for (int i = 0; i < 300 * 1024; ++i)
        grande.append(char((i * 7 + i / 251) & 0xFF));
    QTest::newRow("varbinary(8000)") << ColunaSql { u"imagem"_s, TipoSql::VarBinary, 8000 }
                                     << QVariant(pequena);
    QTest::newRow("varbinary(max)") << ColunaSql { u"imagem"_s, TipoSql::VarBinary, 0 } << QVariant(pequena);
    QTest::newRow("image") << ColunaSql { u"imagem"_s, TipoSql::Image } << QVariant(pequena);
    QTest::newRow("varbinary(max) 300 KB")
        << ColunaSql { u"imagem"_s, TipoSql::VarBinary, 0 } << QVariant(grande);
    QTest::newRow("image 300 KB") << ColunaSql { u"imagem"_s, TipoSql::Image } << QVariant(grande);
    QTest::newRow("varbinary(max) nulo") << ColunaSql { u"imagem"_s, TipoSql::VarBinary, 0 } << QVariant();
    QTest::newRow("image nulo") << ColunaSql { u"imagem"_s, TipoSql::Image } << QVariant();
}

// A stored null is an empty image, not a missing one.
void TesteSqlServer::logotipos()
{
    QFETCH(ColunaSql, coluna);
    QFETCH(QVariant, imagem);
    TabelaSql arquivos = TabelaArquivos(coluna);
    arquivos.Linhas = { { u"Logotipo"_s, imagem } };
    m_Servidor->DefinirTabela(arquivos);
    Abrir();
    const std::optional<QByteArray> lida = ConsultarLogotipo(*m_Consulta);
    // Fails when the lookup says there is no logo; a null column must still give a value here, of
    // size 0.
    QVERIFY(lida);
    const QByteArray esperada = imagem.toByteArray();
    // Sizes are compared first, so a truncated image reports both lengths. The content goes
    // through QVERIFY, which does not print the bytes of a 300 KB value.
    QCOMPARE(lida->size(), esperada.size());
    QVERIFY(*lida == esperada);
}

// Covers a connection whose definition sets no identity of its own: the login must carry the
// default application name and the name of this machine, and opening must take exactly one
// connection.
void TesteSqlServer::quemEstaNoLogin()
{
    Abrir();
    const QList<RegistroConexao> conexoes = m_Servidor->Conexoes();
    QCOMPARE(conexoes.size(), 1);
    QCOMPARE(conexoes.at(0).Login->Aplicacao, u"Vitrix"_s);
    QCOMPARE(conexoes.at(0).Login->Maquina, QSysInfo::machineHostName());
}

// A stored definition's own attributes go to the driver: the server sees the protocol version and the
// application name. Text values go as UTF-16, so an accented password arrives intact whatever client
// charset the definition names.
void TesteSqlServer::definicaoGuardadaChegaAoDriver()
{
    TabelaSql usuarios = TabelaUsuarios();
    usuarios.Linhas = { { u"é"_s, 1 } };
    m_Servidor->DefinirTabela(usuarios);
    // The definition goes into the folder that ConexaoBanco receives below, in a file with CRLF
    // line ends and one section named after the connection.
    QFile arquivo(m_Pasta.filePath(u"conexoes.ini"_s));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("[LOJA]\r\nServer=" + m_Servidor->Servidor().toUtf8()
        + "\r\nDatabase=loja\r\nUser_name=vitrix\r\nPassword=segredo\r\nTDS_Version=7.2\r\n"
          "ClientCharset=ISO-8859-1\r\nAPP=Caixa 3\r\n");
    // QFile buffers its writes, so the file must be closed before ConexaoBanco reads it.
    arquivo.close();
    // Built by hand in place of Abrir, so that the definition comes from the file. The query
    // object refers to the connection, which therefore has to exist and be open first.
    m_Conexao = std::make_unique<ConexaoBanco>(m_Pasta.path());
    AbrirConexaoEstacao(*m_Conexao, u"LOJA"_s);
    m_Consulta = std::make_unique<Consulta>(*m_Conexao);
    // Drops the requests made while connecting, so that the lookup must account for the single
    // request counted below.
    m_Servidor->PedidosDesde();
    QCOMPARE(ConsultarNivelUsuario(*m_Consulta, u"é"_s), 1);
    const QList<PedidoTds> pedidos = m_Servidor->PedidosDesde();
    QCOMPARE(pedidos.size(), 1);
    // The typed text travels as the last parameter of the request. Checking it at the server tells
    // a damaged value apart from a comparison that merely failed to match.
    QCOMPARE(pedidos.at(0).Parametros.last().Valor.toString(), u"é"_s);
    const LoginTds login = *m_Servidor->Conexoes().at(0).Login;
    // Both values differ from the defaults that the connection text otherwise carries, so they can
    // only have come from the file.
    QCOMPARE(login.VersaoTds, u"7.2"_s);
    QCOMPARE(login.Aplicacao, u"Caixa 3"_s);
}

QTEST_GUILESS_MAIN(TesteSqlServer)
#include "TesteSqlServer.moc"
