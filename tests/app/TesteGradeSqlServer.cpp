#include "tests/support/JanelaTeste.h"
#include "tests/support/MainTeste.h"
#include "tests/support/tds/EstacaoTds.h"

Q_DECLARE_METATYPE(TipoSql)

using namespace Qt::StringLiterals;

namespace {

const QString Codigo = u"7891000100103"_s;

} // namespace

// The station's window against a SQL Server, through Qt's ODBC driver and FreeTDS: what the grid shows.
class TesteGradeSqlServer : public QObject {
    Q_OBJECT

private slots:
    void descricaoInteira_data();
    void descricaoInteira();
};

void TesteGradeSqlServer::descricaoInteira_data()
{
    QTest::addColumn<TipoSql>("tipo");
    QTest::addColumn<QString>("descricao");
    const QString simples = u"ARROZ TIPO 1 "_s;
    const QString acentos = u"ÇÃÕÉÊÍÓÔÚÜÀÂçãõéêíóôúüàâ"_s;
    const QString misto = u"MAÇÃ, LIMÃO, MELÃO, PÊSSEGO, AÇAÍ E CAJÚ - SELEÇÃO ORGÂNICA € “x” – ™ "_s;
    const std::pair<TipoSql, const char*> tipos[]
        = { { TipoSql::VarChar, "varchar" }, { TipoSql::NVarChar, "nvarchar" } };
    for (const auto& [tipo, nomeTipo] : tipos) {
        for (int tamanho : { 1, 60, 255, 4000 }) {
            for (const auto& [letras, nome] : { std::pair { simples, "simples" },
                     std::pair { acentos, "acentos" }, std::pair { misto, "misto" } }) {
                QTest::addRow("%s %d %s", nomeTipo, tamanho, nome) << tipo << Repetido(letras, tamanho);
            }
        }
    }
}

// Accented letters take more bytes than the column's declared length in the client's charset.
void TesteGradeSqlServer::descricaoInteira()
{
    QFETCH(TipoSql, tipo);
    QFETCH(QString, descricao);
    ServidorTds servidor;
    // The column as long as the description: its declared length is what the driver reads by.
    TabelaSql produtos = TabelaProdutos({ u"produto"_s, tipo, int(descricao.size()) });
    produtos.Linhas = { { Codigo, descricao, u"3.5000"_s } };
    servidor.DefinirTabela(produtos);
    servidor.DefinirTabela(TabelaArquivos());
    JanelaTeste janela;
    janela.Configurar(servidor.LinhasConexao(), "SomenteCodigoBarras=0\r\n");
    QVERIFY2(janela.Abrir(), qPrintable(janela.Dialogos.ErrosFatais.join(u'|')));
    janela.Escanear(Codigo);
    QCOMPARE(janela.Dialogos.Erros, QStringList());
    QCOMPARE(janela->Linhas().Quantidade(), 1);
    QCOMPARE(janela->GridPrecosGetValue(0, 0), descricao);
}

VITRIX_TESTE_MAIN(TesteGradeSqlServer)
#include "TesteGradeSqlServer.moc"
