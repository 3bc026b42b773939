#include "comum/Erro.h"
#include "store/ConexaoBanco.h"
#include "store/ConexaoEstacao.h"
#include "store/Consulta.h"
#include "store/ConsultasLoja.h"
#include "tests/support/tds/ServidorTds.h"

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(TipoSql)

using namespace Qt::StringLiterals;

namespace {

QString Repetido(const QString& letras, int tamanho)
{
    QString texto;
    for (int i = 0; i < tamanho; ++i)
        texto += letras.at(i % letras.size());
    return texto;
}

} // namespace

// The store's queries against a SQL Server through Qt's ODBC driver and FreeTDS, as the station runs them.
class TesteSqlServer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void senhas_data();
    void senhas();
    void idasPorLeitura_data();
    void idasPorLeitura();
    void quemEstaNoLogin();
    void definicaoGuardadaChegaAoDriver();

private:
    void Abrir(const QStringList& extras = {});

    QTemporaryDir m_Pasta;
    std::unique_ptr<ServidorTds> m_Servidor;
    std::unique_ptr<ConexaoBanco> m_Conexao;
    std::unique_ptr<Consulta> m_Consulta;
};

void TesteSqlServer::init()
{
    m_Servidor = std::make_unique<ServidorTds>();
}

void TesteSqlServer::cleanup()
{
    m_Consulta.reset();
    m_Conexao.reset();
    m_Servidor.reset();
}

void TesteSqlServer::Abrir(const QStringList& extras)
{
    m_Conexao = std::make_unique<ConexaoBanco>(m_Pasta.path());
    for (const QString& linha : m_Servidor->LinhasConexao() + extras)
        m_Conexao->Params().Adicionar(linha);
    m_Conexao->Abrir();
    m_Consulta = std::make_unique<Consulta>(*m_Conexao);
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
