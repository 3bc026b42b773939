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
    void precos_data();
    void precos();
    void logotipos_data();
    void logotipos();
    void quemEstaNoLogin();
    void definicaoGuardadaChegaAoDriver();
};

void TesteSqlServer::init()
{
    Iniciar();
}

void TesteSqlServer::cleanup()
{
    Encerrar();
}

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
            QTest::addRow("%s %s euro", nome, versao)
                << tipo << v << u"€uro‰"_s << u"€uro‰"_s << std::optional(4);
            QTest::addRow("%s %s sem o acento", nome, versao)
                << tipo << v << u"Açaí"_s << u"Acai"_s << std::optional<int>();
            QTest::addRow("%s %s 200 caracteres", nome, versao)
                << tipo << v << longa << longa << std::optional(4);
            QTest::addRow("%s %s 200 acentuados", nome, versao)
                << tipo << v << longaAcentos << longaAcentos << std::optional(4);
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
    usuarios.Linhas = { { senha, 4 } };
    m_Servidor->DefinirTabela(usuarios);
    Abrir({ u"TDS_Version="_s + versao });
    QCOMPARE(ConsultarNivelUsuario(*m_Consulta, digitada), nivel);
}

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
    produtos.Linhas = { { u"789"_s, u"CAFÉ"_s, u"12.5000"_s }, { u"DUP"_s, u"PRIMEIRO"_s, u"1.0000"_s },
        { u"DUP"_s, u"SEGUNDO"_s, u"2.0000"_s } };
    m_Servidor->DefinirTabela(produtos);
    Abrir();
    int pedidosFeitos = 0;
    for (const QString& codigo : codigos) {
        const QStringList esperados { codigo == codigos.first() && pedidosFeitos == 0 ? u"sp_prepexec"_s
                                                                                      : u"sp_execute"_s };
        ++pedidosFeitos;
        m_Servidor->PedidosDesde();
        const std::optional<Produto> produto = ConsultarProduto(*m_Consulta, codigo);
        m_Consulta->Fechar();
        QCOMPARE(bool(produto), codigo != u"000"_s);
        if (codigo == u"DUP"_s)
            QCOMPARE(produto->Texto, u"PRIMEIRO"_s);
        QStringList pedidos;
        for (const PedidoTds& pedido : m_Servidor->PedidosDesde())
            pedidos << (pedido.Tipo == PedidoTds::Tipo::Atencao ? u"cancel"_s : pedido.Procedimento);
        QCOMPARE(pedidos, esperados);
    }
}

void TesteSqlServer::precos_data()
{
    QTest::addColumn<ColunaSql>("coluna");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<qint64>("esperado");
    const QString nome = u"precovenda"_s;
    QTest::newRow("numeric(10,2)") << ColunaSql { nome, TipoSql::Numeric, 0, 10, 2 }
                                   << QVariant(u"12345678.91"_s) << qint64(123456789100);
    QTest::newRow("numeric(12,3)") << ColunaSql { nome, TipoSql::Numeric, 0, 12, 3 } << QVariant(u"0.005"_s)
                                   << qint64(50);
    QTest::newRow("decimal(19,4)") << ColunaSql { nome, TipoSql::Decimal, 0, 19, 4 } << QVariant(u"-0.0001"_s)
                                   << qint64(-1);
    QTest::newRow("money") << ColunaSql { nome, TipoSql::Money } << QVariant(u"19.9900"_s) << qint64(199900);
    QTest::newRow("smallmoney") << ColunaSql { nome, TipoSql::SmallMoney } << QVariant(u"-0.5000"_s)
                                << qint64(-5000);
    QTest::newRow("int") << ColunaSql { nome, TipoSql::Int } << QVariant(7) << qint64(70000);
    // Exact binary halves of a ten-thousandth: half to even.
    QTest::newRow("float metade para baixo")
        << ColunaSql { nome, TipoSql::Float } << QVariant(0.03125) << qint64(312);
    QTest::newRow("float metade para cima")
        << ColunaSql { nome, TipoSql::Float } << QVariant(0.09375) << qint64(938);
    QTest::newRow("float mais próximo")
        << ColunaSql { nome, TipoSql::Float } << QVariant(0.1) << qint64(1000);
    QTest::newRow("numeric nulo") << ColunaSql { nome, TipoSql::Numeric, 0, 10, 2 } << QVariant()
                                  << qint64(0);
    QTest::newRow("float nulo") << ColunaSql { nome, TipoSql::Float } << QVariant() << qint64(0);
    QTest::newRow("money nulo") << ColunaSql { nome, TipoSql::Money } << QVariant() << qint64(0);
}

// The prices as the suite may store them, through the repeated lookup's own reading.
void TesteSqlServer::precos()
{
    QFETCH(ColunaSql, coluna);
    QFETCH(QVariant, valor);
    QFETCH(qint64, esperado);
    TabelaSql produtos = TabelaProdutos({ u"produto"_s, TipoSql::VarChar, 60 }, coluna);
    produtos.Linhas = { { u"1"_s, u"X"_s, valor } };
    m_Servidor->DefinirTabela(produtos);
    Abrir();
    const std::optional<Produto> produto = ConsultarProduto(*m_Consulta, u"1"_s);
    QVERIFY(produto);
    QCOMPARE(produto->Preco, esperado);
}

void TesteSqlServer::logotipos_data()
{
    QTest::addColumn<ColunaSql>("coluna");
    QTest::addColumn<QByteArray>("imagem");
    QByteArray pequena;
    for (int i = 0; i < 256; ++i)
        pequena.append(char(i));
    // A few hundred KB: chunks of the value over many packets.
    QByteArray grande;
    for (int i = 0; i < 300 * 1024; ++i)
        grande.append(char((i * 7 + i / 251) & 0xFF));
    QTest::newRow("varbinary(8000)") << ColunaSql { u"imagem"_s, TipoSql::VarBinary, 8000 } << pequena;
    QTest::newRow("varbinary(max)") << ColunaSql { u"imagem"_s, TipoSql::VarBinary, 0 } << pequena;
    QTest::newRow("image") << ColunaSql { u"imagem"_s, TipoSql::Image } << pequena;
    QTest::newRow("varbinary(max) 300 KB") << ColunaSql { u"imagem"_s, TipoSql::VarBinary, 0 } << grande;
    QTest::newRow("image 300 KB") << ColunaSql { u"imagem"_s, TipoSql::Image } << grande;
}

void TesteSqlServer::logotipos()
{
    QFETCH(ColunaSql, coluna);
    QFETCH(QByteArray, imagem);
    TabelaSql arquivos = TabelaArquivos(coluna);
    arquivos.Linhas = { { u"Logotipo"_s, imagem } };
    m_Servidor->DefinirTabela(arquivos);
    Abrir();
    const std::optional<QByteArray> lida = ConsultarLogotipo(*m_Consulta);
    QVERIFY(lida);
    QCOMPARE(lida->size(), imagem.size());
    QVERIFY(*lida == imagem);
}

void TesteSqlServer::quemEstaNoLogin()
{
    Abrir();
    const QList<RegistroConexao> conexoes = m_Servidor->Conexoes();
    QCOMPARE(conexoes.size(), 1);
    QCOMPARE(conexoes.at(0).Login->Aplicacao, u"Vitrix"_s);
    QCOMPARE(conexoes.at(0).Login->Maquina, QSysInfo::machineHostName());
}

// A stored definition's own attributes go to the driver: the server sees the protocol version, the
// application name and, in the bytes of a text value, the client charset that the definition names.
void TesteSqlServer::definicaoGuardadaChegaAoDriver()
{
    TabelaSql usuarios = TabelaUsuarios();
    usuarios.Linhas = { { u"é"_s, 1 } };
    m_Servidor->DefinirTabela(usuarios);
    QFile arquivo(m_Pasta.filePath(u"conexoes.ini"_s));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("[LOJA]\r\nServer=" + m_Servidor->Servidor().toUtf8()
        + "\r\nDatabase=loja\r\nUser_name=vitrix\r\nPassword=segredo\r\nTDS_Version=7.2\r\n"
          "ClientCharset=ISO-8859-1\r\nAPP=Caixa 3\r\n");
    arquivo.close();
    m_Conexao = std::make_unique<ConexaoBanco>(m_Pasta.path());
    AbrirConexaoEstacao(*m_Conexao, u"LOJA"_s);
    m_Consulta = std::make_unique<Consulta>(*m_Conexao);
    m_Servidor->PedidosDesde();
    // Qt hands the driver UTF-8; read as ISO-8859-1, "é" is two characters.
    QCOMPARE(ConsultarNivelUsuario(*m_Consulta, u"é"_s), std::nullopt);
    const QList<PedidoTds> pedidos = m_Servidor->PedidosDesde();
    QCOMPARE(pedidos.size(), 1);
    QCOMPARE(pedidos.at(0).Parametros.last().Valor.toString(), u"Ã©"_s);
    const LoginTds login = *m_Servidor->Conexoes().at(0).Login;
    QCOMPARE(login.VersaoTds, u"7.2"_s);
    QCOMPARE(login.Aplicacao, u"Caixa 3"_s);
}

QTEST_GUILESS_MAIN(TesteSqlServer)
#include "TesteSqlServer.moc"
