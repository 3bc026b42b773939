/*
 * Checks a product lookup end to end: a local TDS server is given a table, the station's
 * connection opens against it, and the answers and the recorded login are compared. A new server
 * is made before a test and dropped after it.
 */
#include "comum/Erro.h"
#include "store/Conexao.h"
#include "store/Consulta.h"
#include "store/ConsultasLoja.h"
#include "tests/support/tds/ServidorTds.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The stand-in as the station meets it: Qt's ODBC driver over FreeTDS, through the station's own Conexao.
class TesteServidorTds : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ConsultarProduto_pelaConexaoDaEstacao();

private:
    void Abrir();

    QTemporaryDir m_Pasta;
    std::unique_ptr<ServidorTds> m_Servidor;
    std::unique_ptr<Conexao> m_Conexao;
};

void TesteServidorTds::init()
{
    m_Servidor = std::make_unique<ServidorTds>();
}

void TesteServidorTds::cleanup()
{
    // The client goes first, while its server still exists.
    m_Conexao.reset();
    m_Servidor.reset();
}

void TesteServidorTds::Abrir()
{
    m_Conexao = std::make_unique<Conexao>(m_Pasta.path());
    // The server supplies the connection parameters, so they must be added before opening.
    for (const QString& linha : m_Servidor->LinhasConexao())
        m_Conexao->Params().Adicionar(linha);
    m_Conexao->Abrir();
}

void TesteServidorTds::ConsultarProduto_pelaConexaoDaEstacao()
{
    TabelaSql produtos = TabelaProdutos();
    produtos.Linhas = { { u"7891000100103"_s, u"LEITE INTEGRAL 1L"_s, u"4.9900"_s },
        { u"789"_s, u"CAFÉ"_s, u"12.5000"_s } };
    m_Servidor->DefinirTabela(produtos);
    Abrir();
    Consulta consulta(*m_Conexao);
    const std::optional<Produto> produto = ConsultarProduto(consulta, u"7891000100103"_s);
    QVERIFY(produto);
    QCOMPARE(produto->Texto, u"LEITE INTEGRAL 1L"_s);
    // Prices are integers in ten-thousandths: 4.9900 is 49900.
    QCOMPARE(produto->Preco, 49900);
    QVERIFY(!ConsultarProduto(consulta, u"000"_s));
    consulta.Fechar();
    const QList<RegistroConexao> conexoes = m_Servidor->Conexoes();
    // Both lookups must have shared a single connection.
    QCOMPARE(conexoes.size(), 1);
    QVERIFY(conexoes.at(0).Login);
    QCOMPARE(conexoes.at(0).Login->Usuario, u"vitrix"_s);
    QCOMPARE(conexoes.at(0).Login->Senha, u"segredo"_s);
    QCOMPARE(conexoes.at(0).Login->Banco, u"loja"_s);
}

// Runs without a GUI. The moc output follows because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TesteServidorTds)
#include "TesteServidorTds.moc"
