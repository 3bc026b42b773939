#include "app/Temporizador.h"
#include "tests/support/JanelaTeste.h"
#include "tests/support/MainTeste.h"
#include "tests/support/tds/ServidorTds.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString Senha = u"segredo"_s;
const QString Produto = u"7891000100103"_s;
constexpr int EsperaLogin = 2;
constexpr int EsperaConsulta = 2;

enum class FalhaInicio { SilencioAoAceitar, SilencioAposPreLogin, SenhaErrada, BancoDesconhecido };
enum class Queda { Derrubada, DerrubadaEVolta, DerrubadaAntesDoAcesso };

void PrepararServidor(ServidorTds& servidor)
{
    TabelaSql produtos = TabelaProdutos();
    produtos.Linhas
        = { { Produto, u"LEITE INTEGRAL 1L"_s, u"4.9900"_s }, { u"96385074"_s, u"SAL 1KG"_s, u"2.5000"_s } };
    servidor.DefinirTabela(produtos);
    TabelaSql usuarios = TabelaUsuarios();
    usuarios.Linhas = { { u"gerente"_s, 3 } };
    servidor.DefinirTabela(usuarios);
    servidor.DefinirTabela(TabelaArquivos());
}

// The station's configuration naming the stand-in, with short time-outs so that the faults end soon.
void Configurar(
    JanelaTeste& janela, const ServidorTds& servidor, bool reconectar, const QStringList& trocas = {})
{
    QStringList linhas = servidor.LinhasConexao();
    linhas << u"LoginTimeout=%1"_s.arg(EsperaLogin) << u"QueryTimeout=%1"_s.arg(EsperaConsulta);
    for (const QString& troca : trocas)
        linhas.replaceInStrings(QRegularExpression(u"^"_s + troca.section(u'=', 0, 0) + u"=.*"_s), troca);
    janela.Configurar(linhas, reconectar ? "Reconectar=1\r\n" : "Reconectar=0\r\n");
}

// What makes the station read the table: a scan reads tabest1, Ctrl+K's password check tabuser.
void LerTabela(JanelaTeste& janela, const QString& tabela)
{
    if (tabela == u"tabest1"_s) {
        janela.Escanear(Produto);
        return;
    }
    janela.Dialogos.RespostasTexto.enqueue({ true, u"gerente"_s });
    janela.Tecla(Qt::Key_K, u"\x0b"_s, Qt::ControlModifier);
}

// Reads the table as LerTabela does and says how long it took, in the test's log too.
qint64 LerTabelaCronometrado(JanelaTeste& janela, const QString& tabela)
{
    QElapsedTimer relogio;
    relogio.start();
    LerTabela(janela, tabela);
    const qint64 decorridos = relogio.elapsed();
    qInfo("%s: %lld ms", QTest::currentDataTag(), decorridos);
    return decorridos;
}

// The screen after a read of the table failed: no row, the prompt back, the idle timer on after a scan.
void ExigirTelaAposFalha(VisaoJanela& tela, const QString& tabela)
{
    QCOMPARE(tela.Linhas().Quantidade(), 0);
    QVERIFY(tela.CodigoDigitado.isEmpty());
    QCOMPARE(tela.LabelPasseProduto->text(), u"Passe o produto"_s);
    QVERIFY(!tela.LabelPasseProduto->isHidden());
    QCOMPARE(tela.TimerPasse->Ligado(), tabela == u"tabest1"_s);
    QVERIFY(!tela.TimerMensagem->Ligado());
}

} // namespace

// The station against a SQL Server that fails, through Qt's ODBC driver and FreeTDS: each fault ends in
// the driver's message within its time-out, the screen as the failure rules leave it, and the password
// never on the wire in clear.
class TesteFalhasServidor : public QObject {
    Q_OBJECT

private slots:
    void falhaNoInicio_data();
    void falhaNoInicio();
    void consultaEstagnada_data();
    void consultaEstagnada();
    void servidorCongelado_data();
    void servidorCongelado();
    void conexaoPerdida_data();
    void conexaoPerdida();
    void erroComAcentos_data();
    void erroComAcentos();
    void senhaNaCaixa_data();
    void senhaNaCaixa();
};

void TesteFalhasServidor::falhaNoInicio_data()
{
    QTest::addColumn<FalhaInicio>("falha");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("limiteMs");

    const QString tempoEsgotado
        = u"[FreeTDS][SQL Server]Timeout expired [FreeTDS][SQL Server]Unable to connect to data source"_s;
    QTest::newRow("silêncio ao aceitar")
        << FalhaInicio::SilencioAoAceitar << tempoEsgotado << (EsperaLogin + 2) * 1000;
    QTest::newRow("silêncio após o pre-login")
        << FalhaInicio::SilencioAposPreLogin << tempoEsgotado << (EsperaLogin + 2) * 1000;
    QTest::newRow("senha errada") << FalhaInicio::SenhaErrada
                                  << u"[FreeTDS][SQL Server]Login failed for user 'vitrix'. "
                                     "[FreeTDS][SQL Server]Unable to connect to data source"_s
                                  << 2000;
    QTest::newRow("banco desconhecido")
        << FalhaInicio::BancoDesconhecido
        << u"[FreeTDS][SQL Server]Login failed for user 'vitrix'. "
           "[FreeTDS][SQL Server]Cannot open database \"matriz\" requested by the "
           "login. The login failed. [FreeTDS][SQL Server]Unable to connect to data "
           "source"_s
        << 2000;
}

void TesteFalhasServidor::falhaNoInicio()
{
    QFETCH(FalhaInicio, falha);
    QFETCH(int, limiteMs);
    ServidorTds servidor;
    PrepararServidor(servidor);
    JanelaTeste janela;
    switch (falha) {
    case FalhaInicio::SilencioAoAceitar:
        servidor.SilenciarAoAceitar();
        Configurar(janela, servidor, false);
        break;
    case FalhaInicio::SilencioAposPreLogin:
        servidor.SilenciarAposPreLogin();
        Configurar(janela, servidor, false);
        break;
    case FalhaInicio::SenhaErrada:
        Configurar(janela, servidor, false, { u"Password=outra"_s });
        break;
    case FalhaInicio::BancoDesconhecido:
        Configurar(janela, servidor, false, { u"Database=matriz"_s });
        break;
    }
    QElapsedTimer relogio;
    relogio.start();
    QVERIFY(!janela.Abrir());
    const qint64 decorridos = relogio.elapsed();
    qInfo("%s: %lld ms", QTest::currentDataTag(), decorridos);
    QVERIFY2(decorridos <= limiteMs, qPrintable(u"%1 ms"_s.arg(decorridos)));
    QTEST(janela.Dialogos.ErrosFatais.value(0), "mensagem");
    QCOMPARE(janela.Dialogos.ErrosFatais.size(), 1);
    QCOMPARE(janela->LabelPasseProduto->text(), u"Passe o produto"_s);
    QVERIFY(!servidor.RecebeuEmClaro(Senha));
    QVERIFY(!servidor.RecebeuEmClaro(u"outra"_s));
}

void TesteFalhasServidor::consultaEstagnada_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("mensagem");

    const QString tempoEsgotado
        = u"[FreeTDS][SQL Server]Timeout expired [FreeTDS][SQL Server]Operation was cancelled."_s;
    QTest::newRow("leitura") << u"tabest1"_s << tempoEsgotado;
    QTest::newRow("acesso") << u"tabuser"_s << tempoEsgotado;
}

// The server holds the answer far beyond the query time-out: the driver's error, and the station goes on.
void TesteFalhasServidor::consultaEstagnada()
{
    QFETCH(QString, tabela);
    ServidorTds servidor;
    PrepararServidor(servidor);
    JanelaTeste janela;
    // Reconectar on: a time-out is a failed query, not a lost connection, so nothing is reopened.
    Configurar(janela, servidor, true);
    QVERIFY2(janela.Abrir(), qPrintable(janela.Dialogos.ErrosFatais.join(u'|')));
    VisaoJanela& tela = *janela;
    servidor.EstagnarConsultas(60, tabela);

    const qint64 decorridos = LerTabelaCronometrado(janela, tabela);
    QVERIFY2(decorridos <= (EsperaConsulta + 2) * 1000, qPrintable(u"%1 ms"_s.arg(decorridos)));
    QCOMPARE(janela.Dialogos.Erros.size(), 1);
    QTEST(janela.Dialogos.Erros.value(0), "mensagem");
    ExigirTelaAposFalha(tela, tabela);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(janela.Dialogos.FiltrosPedidos.isEmpty());

    // The station goes on over the same connection once the server answers again.
    servidor.EstagnarConsultas(0);
    janela.Escanear(Produto);
    QCOMPARE(tela.Linhas().Quantidade(), 1);
    QCOMPARE(janela.Dialogos.Erros.size(), 1);
    QCOMPARE(servidor.Conexoes().size(), 1);
    QVERIFY(!servidor.RecebeuEmClaro(Senha));
}

void TesteFalhasServidor::servidorCongelado_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<bool>("reconectar");
    QTest::addColumn<QStringList>("erros"); // the boxes: the frozen read's, then two scans' after the thaw
    QTest::addColumn<int>("linhas");
    QTest::addColumn<int>("conexoes");

    // The driver gives up on a connection whose cancel went unanswered: the statement that waited
    // reports the time-out, or the dead link when the driver saw it die first; every later one the
    // dead link, whichever statement it is.
    const QString tempo = u"[FreeTDS][SQL Server]Timeout expired."_s;
    const QString perdida = u"[FreeTDS][SQL Server]Communication link failure."_s;
    QTest::newRow("congelado na leitura")
        << u"tabest1"_s << false << QStringList { tempo, perdida, perdida } << 0 << 1;
    QTest::newRow("congelado no acesso")
        << u"tabuser"_s << false << QStringList { perdida, perdida, perdida } << 0 << 1;
    QTest::newRow("congelado na leitura, Reconectar")
        << u"tabest1"_s << true << QStringList { tempo } << 2 << 2;
    QTest::newRow("congelado no acesso, Reconectar")
        << u"tabuser"_s << true << QStringList { perdida } << 2 << 2;
}

// The server's machine freezes: nothing answers, not even the cancel the driver sends at its time-out.
// The box still comes within the query time-out and a second; the screen is that of a failed lookup.
void TesteFalhasServidor::servidorCongelado()
{
    QFETCH(QString, tabela);
    QFETCH(bool, reconectar);
    ServidorTds servidor;
    PrepararServidor(servidor);
    JanelaTeste janela;
    Configurar(janela, servidor, reconectar);
    QVERIFY2(janela.Abrir(), qPrintable(janela.Dialogos.ErrosFatais.join(u'|')));
    VisaoJanela& tela = *janela;
    servidor.Congelar();

    const qint64 decorridos = LerTabelaCronometrado(janela, tabela);
    QVERIFY2(decorridos <= (EsperaConsulta + 1) * 1000, qPrintable(u"%1 ms"_s.arg(decorridos)));
    QCOMPARE(janela.Dialogos.Erros.size(), 1);
    ExigirTelaAposFalha(tela, tabela);
    if (QTest::currentTestFailed())
        return;

    // The server comes back; without Reconectar the station stays on the connection the driver gave up.
    servidor.Descongelar();
    janela.Escanear(Produto);
    janela.Escanear(Produto);
    QTEST(janela.Dialogos.Erros, "erros");
    QTEST(int(tela.Linhas().Quantidade()), "linhas");
    QTEST(int(servidor.Conexoes().size()), "conexoes");
    QVERIFY(janela.Dialogos.ErrosFatais.isEmpty());
}

void TesteFalhasServidor::conexaoPerdida_data()
{
    QTest::addColumn<Queda>("queda");
    QTest::addColumn<bool>("reconectar");
    QTest::addColumn<QStringList>("erros"); // the boxes, one per scan after the drop
    QTest::addColumn<QList<int>>("linhas"); // rows after each of those scans
    QTest::addColumn<int>("conexoes");

    // The first lookup to meet the dropped socket gets FreeTDS's error without a cause of its own;
    // later statements, and a password check that comes first, find the link dead.
    const QString escrita = u"[FreeTDS][SQL Server]Unknown error."_s;
    const QString perdida = u"[FreeTDS][SQL Server]Communication link failure."_s;
    const QString recusada
        = u"[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does "
          "not exist [FreeTDS][SQL Server]Unable to connect to data source."_s;
    QTest::newRow("derrubada") << Queda::Derrubada << false << QStringList { escrita, perdida, perdida }
                               << QList<int> { 1, 1, 1 } << 1;
    QTest::newRow("derrubada, Reconectar")
        << Queda::Derrubada << true << QStringList { escrita } << QList<int> { 1, 2, 3 } << 2;
    QTest::newRow("de volta") << Queda::DerrubadaEVolta << false << QStringList { escrita, perdida, perdida }
                              << QList<int> { 1, 1, 1 } << 1;
    QTest::newRow("de volta, Reconectar")
        << Queda::DerrubadaEVolta << true << QStringList { escrita, recusada } << QList<int> { 1, 1, 2 } << 2;
    QTest::newRow("no acesso, Reconectar")
        << Queda::DerrubadaAntesDoAcesso << true << QStringList { perdida } << QList<int> { 1, 2 } << 2;
}

// A good scan, then the server drops the connection; "de volta": it refuses new ones until the second
// scan has been tried, then comes back; "no acesso": Ctrl+K's password check is the first to meet the
// dropped connection, and a scan follows.
void TesteFalhasServidor::conexaoPerdida()
{
    QFETCH(Queda, queda);
    QFETCH(bool, reconectar);
    QFETCH(QList<int>, linhas);
    ServidorTds servidor;
    PrepararServidor(servidor);
    JanelaTeste janela;
    Configurar(janela, servidor, reconectar);
    QVERIFY2(janela.Abrir(), qPrintable(janela.Dialogos.ErrosFatais.join(u'|')));
    VisaoJanela& tela = *janela;
    janela.Escanear(Produto);
    QCOMPARE(tela.Linhas().Quantidade(), 1);

    servidor.DerrubarConexoes();
    if (queda == Queda::DerrubadaEVolta)
        servidor.RecusarConexoes();
    for (int vez = 0; vez < linhas.size(); ++vez) {
        if (vez == 2 && queda == Queda::DerrubadaEVolta)
            servidor.Voltar();
        QElapsedTimer relogio;
        relogio.start();
        const bool acesso = vez == 0 && queda == Queda::DerrubadaAntesDoAcesso;
        LerTabela(janela, acesso ? u"tabuser"_s : u"tabest1"_s);
        const qint64 decorridos = relogio.elapsed();
        qInfo("%s, leitura %d: %lld ms", QTest::currentDataTag(), vez + 1, decorridos);
        QVERIFY2(decorridos <= (EsperaLogin + 2) * 1000, qPrintable(u"%1 ms"_s.arg(decorridos)));
        QCOMPARE(tela.Linhas().Quantidade(), linhas.at(vez));
        QVERIFY(tela.CodigoDigitado.isEmpty());
    }
    QTEST(janela.Dialogos.Erros, "erros");
    QTEST(int(servidor.Conexoes().size()), "conexoes");
    QVERIFY(janela.Dialogos.ErrosFatais.isEmpty());
    QVERIFY(janela.Dialogos.FiltrosPedidos.isEmpty());
    QVERIFY(!servidor.RecebeuEmClaro(Senha));
}

void TesteFalhasServidor::erroComAcentos_data()
{
    QTest::addColumn<QString>("tabela");

    QTest::newRow("leitura") << u"tabest1"_s;
    QTest::newRow("acesso") << u"tabuser"_s;
}

// The server's own words, accents and all, reach the box whole.
void TesteFalhasServidor::erroComAcentos()
{
    QFETCH(QString, tabela);
    ServidorTds servidor;
    PrepararServidor(servidor);
    JanelaTeste janela;
    Configurar(janela, servidor, false);
    QVERIFY2(janela.Abrir(), qPrintable(janela.Dialogos.ErrosFatais.join(u'|')));
    servidor.FalharConsultas(u"Preço indisponível: não é possível ler a tabela"_s, tabela);

    LerTabela(janela, tabela);
    QCOMPARE(janela.Dialogos.Erros,
        QStringList { u"[FreeTDS][SQL Server]Preço indisponível: não é possível ler a tabela."_s });
    QCOMPARE(janela->Linhas().Quantidade(), 0);
    QVERIFY(janela.Dialogos.FiltrosPedidos.isEmpty());
}

// Short and common passwords, and the login name itself, occur inside the driver's own words; the box
// shows those words intact.
void TesteFalhasServidor::senhaNaCaixa_data()
{
    QTest::addColumn<QString>("senha");
    QTest::addColumn<bool>("portaFechada");
    QTest::addColumn<QString>("mensagem");

    const QString semServidor
        = u"[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does "
          "not exist [FreeTDS][SQL Server]Unable to connect to data source"_s;
    const QString recusada = u"[FreeTDS][SQL Server]Login failed for user 'vitrix'. "
                             "[FreeTDS][SQL Server]Unable to connect to data source"_s;
    for (const QString& senha : { u"a"_s, u"e"_s, u"sql"_s, u"connect"_s, u"vitrix"_s }) {
        QTest::newRow(qPrintable(senha + u", porta fechada"_s)) << senha << true << semServidor;
        QTest::newRow(qPrintable(senha + u", login recusado"_s)) << senha << false << recusada;
    }
}

void TesteFalhasServidor::senhaNaCaixa()
{
    QFETCH(QString, senha);
    QFETCH(bool, portaFechada);
    ServidorTds servidor;
    JanelaTeste janela;
    // Port 1 of the loopback is closed: FreeTDS is refused at once. The stand-in expects another password.
    Configurar(janela, servidor, false,
        { u"Password="_s + senha, portaFechada ? u"Server=127.0.0.1,1"_s : servidor.LinhasConexao().at(1) });
    QVERIFY(!janela.Abrir());
    QCOMPARE(janela.Dialogos.ErrosFatais.size(), 1);
    QTEST(janela.Dialogos.ErrosFatais.at(0), "mensagem");
}

VITRIX_TESTE_MAIN(TesteFalhasServidor)
#include "TesteFalhasServidor.moc"
