#include "comum/Erro.h"
#include "store/Conexao.h"
#include "store/Consulta.h"
#include "store/ConsultasLoja.h"
#include "tests/support/tds/ServidorTds.h"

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

private:
    void Abrir(const QStringList& extras = {});

    QTemporaryDir m_Pasta;
    std::unique_ptr<ServidorTds> m_Servidor;
    std::unique_ptr<Conexao> m_Conexao;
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
    m_Conexao = std::make_unique<Conexao>(m_Pasta.path());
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

QTEST_GUILESS_MAIN(TesteSqlServer)
#include "TesteSqlServer.moc"
