#include "tests/support/JanelaTeste.h"
#include "tests/support/LeitorExposicao.h"
#include "tests/support/MainTeste.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace {

QList<JanelaTeste::ProdutoTeste> ProdutosLoja()
{
    return {
        { QStringLiteral("7891234567895"), QStringLiteral("Arroz Tipo 1 5kg"), QStringLiteral("25.9000") },
        { QStringLiteral("96385074"), QStringLiteral("Sal Refinado 1kg"), QStringLiteral("1234.5000") },
    };
}

Exposicao LerArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return { QStringLiteral("no file ") + caminho, {}, {}, {} };
    return LerExposicao(arquivo.readAll());
}

double Leituras(const Exposicao& lida, const char* resultado)
{
    return lida.Valores.value(
        QStringLiteral("vitrix_leituras_total{resultado=\"%1\"}").arg(QLatin1String(resultado)), -1);
}

double TotalLeituras(const Exposicao& lida)
{
    return Leituras(lida, "encontrado") + Leituras(lida, "nao_localizado") + Leituras(lida, "recusado")
        + Leituras(lida, "falha");
}

// stderr into a file for as long as it lives, the descriptor itself, so that what the station writes
// there is caught whatever writes it.
class ErroPadraoCapturado {
public:
    ErroPadraoCapturado()
    {
        m_Arquivo.open();
        std::fflush(stderr);
        m_Anterior = ::dup(STDERR_FILENO);
        ::dup2(m_Arquivo.handle(), STDERR_FILENO);
    }
    ~ErroPadraoCapturado() { Restaurar(); }
    QStringList Linhas()
    {
        Restaurar();
        QFile lido(m_Arquivo.fileName());
        lido.open(QIODevice::ReadOnly);
        return QString::fromUtf8(lido.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void Restaurar()
    {
        if (m_Anterior < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_Anterior, STDERR_FILENO);
        ::close(m_Anterior);
        m_Anterior = -1;
    }

    QTemporaryFile m_Arquivo;
    int m_Anterior = -1;
};

} // namespace

// The station's window counts each completed code in the health file by how it ended, on a SQLite store.
class TesteMetricasJanela : public QObject {
    Q_OBJECT

private slots:
    void leiturasContadas_data();
    void leiturasContadas();
    void semPastaNadaEscrito();
    void pastaSemEscritaNaoParaAEstacao();
};

void TesteMetricasJanela::leiturasContadas_data()
{
    // Actions: "s:<code>" scans a code, "quebrar" takes the product table away so that the query fails.
    QTest::addColumn<bool>("somenteCodigoBarras");
    QTest::addColumn<QStringList>("acoes");
    QTest::addColumn<QList<int>>("contagens"); // encontrado, nao_localizado, recusado, falha
    QTest::addColumn<int>("respondeu");

    QTest::newRow("partida") << false << QStringList {} << QList<int> { 0, 0, 0, 0 } << 1;
    QTest::newRow("encontrado") << false << QStringList { "s:7891234567895" } << QList<int> { 1, 0, 0, 0 }
                                << 1;
    QTest::newRow("não localizado") << false << QStringList { "s:555" } << QList<int> { 0, 1, 0, 0 } << 1;
    QTest::newRow("recusado sem consulta")
        << true << QStringList { "s:7891234567890" } << QList<int> { 0, 0, 1, 0 } << 1;
    QTest::newRow("código livre não é recusado")
        << false << QStringList { "s:7891234567890" } << QList<int> { 0, 1, 0, 0 } << 1;
    QTest::newRow("falha") << false << QStringList { "quebrar", "s:7891234567895" }
                           << QList<int> { 0, 0, 0, 1 } << 0;
    QTest::newRow("banco perdido depois de responder")
        << true << QStringList { "s:7891234567895", "s:555", "quebrar", "s:96385074", "s:96385074" }
        << QList<int> { 1, 0, 1, 2 } << 0;
}

void TesteMetricasJanela::leiturasContadas()
{
    QFETCH(bool, somenteCodigoBarras);
    QFETCH(QStringList, acoes);
    QTemporaryDir metricas;
    const QString arquivo = metricas.filePath(QStringLiteral("vitrix.prom"));
    JanelaTeste janela;
    janela.CriarLoja(ProdutosLoja());
    janela.Configurar(QByteArray("SomenteCodigoBarras=") + (somenteCodigoBarras ? "1" : "0")
        + "\r\nPastaMetricas=" + metricas.path().toUtf8() + "\r\n");
    const qint64 antes = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(janela.Abrir());
    // Written as the connection opened, before the event loop has run.
    Exposicao lida = LerArquivo(arquivo);
    QVERIFY2(lida.Erro.isEmpty(), qPrintable(lida.Erro));
    const double partida = lida.Valores.value(QStringLiteral("vitrix_banco_resposta_timestamp_seconds"));
    QVERIFY(partida * 1000 >= antes - 1 && partida * 1000 <= QDateTime::currentMSecsSinceEpoch());

    // The file gives times in milliseconds: an answer in the start's millisecond would not be told apart.
    QTest::qWait(5);
    int leituras = 0;
    double ultimaResposta = partida;
    for (const QString& acao : std::as_const(acoes)) {
        if (acao == QLatin1String("quebrar")) {
            janela.Loja.Executar(QStringLiteral("alter table tabest1 rename to outra"));
            continue;
        }
        janela.Escanear(acao.mid(2));
        ++leituras;
        // A second write within a second waits for the next tick.
        QTRY_COMPARE_WITH_TIMEOUT(TotalLeituras(lida = LerArquivo(arquivo)), double(leituras), 5000);
        if (lida.Valores.value(QStringLiteral("vitrix_banco_respondeu")) == 1)
            ultimaResposta = lida.Valores.value(QStringLiteral("vitrix_banco_resposta_timestamp_seconds"));
    }

    QVERIFY2(lida.Erro.isEmpty(), qPrintable(lida.Erro));
    QFETCH(QList<int>, contagens);
    QCOMPARE((QList<double> { Leituras(lida, "encontrado"), Leituras(lida, "nao_localizado"),
                 Leituras(lida, "recusado"), Leituras(lida, "falha") }),
        (QList<double> {
            double(contagens[0]), double(contagens[1]), double(contagens[2]), double(contagens[3]) }));
    QTEST(int(lida.Valores.value(QStringLiteral("vitrix_banco_respondeu"), -1)), "respondeu");
    // Only an answer moves it: a refused code sends no query, a failed one got no answer.
    QCOMPARE(lida.Valores.value(QStringLiteral("vitrix_banco_resposta_timestamp_seconds")), ultimaResposta);
    if (contagens[0] + contagens[1] > 0)
        QVERIFY(ultimaResposta > partida);
    else
        QCOMPARE(ultimaResposta, partida);
    QCOMPARE(janela.Dialogos.Erros.size(), contagens[3]);
}

// The station as the suite's configuration leaves it: no health file, and nothing written anywhere.
void TesteMetricasJanela::semPastaNadaEscrito()
{
    QTemporaryDir trabalho;
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(trabalho.path());
    {
        JanelaTeste janela;
        janela.CriarLoja(ProdutosLoja());
        janela.Configurar("PastaMetricas=\r\n");
        QVERIFY(janela.Abrir());
        janela.Escanear(QStringLiteral("7891234567895"));
        QTest::qWait(1200);
        QCOMPARE((*janela).Linhas().Quantidade(), 1);
        QCOMPARE(
            QDir(janela.Pasta.Pasta()).entryList({ QStringLiteral("*.prom") }, QDir::Files), QStringList());
    }
    QDir::setCurrent(anterior);
    QCOMPARE(QDir(trabalho.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// Tests run as root: a folder inside a regular file is one that nobody can write. The station goes on,
// says it once on stderr, and shows no box.
void TesteMetricasJanela::pastaSemEscritaNaoParaAEstacao()
{
    QTemporaryDir raiz;
    QFile comum(raiz.filePath(QStringLiteral("arquivo")));
    QVERIFY(comum.open(QIODevice::WriteOnly));
    comum.close();
    const QString pasta = raiz.filePath(QStringLiteral("arquivo/metricas"));
    JanelaTeste janela;
    janela.CriarLoja(ProdutosLoja());
    janela.Configurar("SomenteCodigoBarras=1\r\nPastaMetricas=" + pasta.toUtf8() + "\r\n");

    ErroPadraoCapturado erroPadrao;
    QVERIFY(janela.Abrir());
    // Each scan a second after the last write, so that each is written (and fails) again.
    for (const char* codigo : { "7891234567895", "96385074", "7891234567890" }) {
        QTest::qWait(1100);
        janela.Escanear(QLatin1String(codigo));
    }
    const QStringList linhas = erroPadrao.Linhas();

    QCOMPARE((*janela).Linhas().Quantidade(), 2);
    QVERIFY(janela.Dialogos.Erros.isEmpty());
    QVERIFY(janela.Dialogos.ErrosFatais.isEmpty());
    const QStringList sobreOArquivo = linhas.filter(pasta + QStringLiteral("/vitrix.prom"));
    QVERIFY2(sobreOArquivo.size() == 1, qPrintable(linhas.join(QLatin1Char('\n'))));
}

VITRIX_TESTE_MAIN(TesteMetricasJanela)
#include "TesteMetricasJanela.moc"
