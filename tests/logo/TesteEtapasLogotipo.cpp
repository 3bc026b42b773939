/*
 * Runs the two logo steps, the opening image and the choice of a new logo, against a test store
 * and scripted dialogs, with no window. Data rows give the file, the stored bytes or the prompt's
 * answer, and the error boxes, query count and image size to expect. Each case builds its own
 * Cenario, which fills the store and then opens a recorded connection; the step runs on its qryTmp
 * while the dialogs collect what would have been shown. The picture files are written once, before
 * the cases, and shared through m_Pasta.
 */
#include "comum/Erro.h"
#include "logo/EtapasLogotipo.h"
#include "store/ConexaoBanco.h"
#include "store/Consulta.h"
#include "tests/support/DialogosRoteirizados.h"
#include "tests/support/GravadorConsultas.h"
#include "tests/support/ImagensTeste.h"
#include "tests/support/LojaTeste.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Armazenados = QList<std::pair<QString, QVariant>>;

// The logo is read at most at the size of the screen it shows on.
const QSize TelaFullHd(1920, 1080);

// The store as the station reads it, recorded, with the scripted dialogs beside it.
class Cenario {
public:
    // Order matters here: the rows are inserted before the recorder exists, so Consultas() leaves
    // them out, and the connection gets its parameters before it is opened. qryTmp comes last
    // because it is built on the open connection.
    explicit Cenario(const Armazenados& armazenados, const QList<std::pair<QString, QVariant>>& usuarios = {})
    {
        for (const auto& [ident, imagem] : armazenados)
            Loja.InserirArquivo(ident, imagem);
        for (const auto& [senha, nivel] : usuarios)
            Loja.InserirUsuario(senha, nivel);
        m_Consultas = std::make_unique<GravadorConsultas>();
        m_Conexao = std::make_unique<ConexaoBanco>(QString());
        for (const QString& linha : Loja.ParametrosConexao())
            m_Conexao->Params().Adicionar(linha);
        m_Conexao->Abrir();
        qryTmp = std::make_unique<Consulta>(*m_Conexao);
    }
    // Members are destroyed in reverse order of declaration, which would end m_Conexao before
    // qryTmp. The query refers to that connection, so it is released here first.
    ~Cenario() { qryTmp.reset(); }

    int Consultas() const { return m_Consultas->Quantidade(); }

    LojaTeste Loja;
    DialogosRoteirizados Dialogos;
    std::unique_ptr<Consulta> qryTmp;

private:
    std::unique_ptr<GravadorConsultas> m_Consultas;
    std::unique_ptr<ConexaoBanco> m_Conexao;
};

QString Gravar(const QTemporaryDir& pasta, const QString& nome, const QByteArray& bytes)
{
    QFile arquivo(pasta.filePath(nome));
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write(bytes);
    return arquivo.fileName();
}

} // namespace

// The logo's steps without a window: what they show, what they query and the image they give back.
class TesteEtapasLogotipo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void imagemInicial_data();
    void imagemInicial();
    void imagemInicialConsultaQueFalha();
    void novoLogotipo_data();
    void novoLogotipo();

private:
    QTemporaryDir m_Pasta;
};

// Qt Test runs this once before the cases. No file called falta.png is written, and the row for a
// missing file relies on that.
void TesteEtapasLogotipo::initTestCase()
{
    Gravar(m_Pasta, u"logo.png"_s, ImagemCodificada({ 30, 20 }, Qt::darkGreen, "PNG"));
    Gravar(m_Pasta, u"texto.png"_s, "isto não é uma imagem\n");
    Gravar(m_Pasta, u"grande.png"_s, ImagemGrande({ 9000, 9000 }, "PNG"));
    Gravar(m_Pasta, u"bomba.png"_s, PngDeclarando({ 100000, 100000 }));
}

void TesteEtapasLogotipo::imagemInicial_data()
{
    // arquivo: a name in the test's folder, "falta.png" being absent; mensagens: the boxes' fixed texts.
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<Armazenados>("armazenados");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<QSize>("tamanho"); // invalid: a null image
    QTest::addColumn<int>("consultas");

    const QVariant png = ImagemCodificada({ 50, 40 }, Qt::darkGreen, "PNG");
    const QString naoEncontrado = u"O arquivo de logotipo não foi encontrado:\r\r"_s;
    // The file is 30x20 and the stored picture 50x40, so the size shows which one was used; 0
    // queries means the store was not read at all.
    QTest::newRow("arquivo, loja intocada")
        << u"logo.png"_s << Armazenados { { u"LOGOTIPO"_s, png } } << QStringList() << QSize(30, 20) << 0;
    QTest::newRow("nenhum arquivo configurado: o guardado")
        << QString() << Armazenados { { u"LOGOTIPO"_s, png } } << QStringList() << QSize(50, 40) << 1;
    QTest::newRow("arquivo ausente: aviso, depois o guardado")
        << u"falta.png"_s << Armazenados { { u"LOGOTIPO"_s, png } } << QStringList { naoEncontrado }
        << QSize(50, 40) << 1;
    // A file that fails to load still leads to the store, hence one query; with nothing there, the
    // result is a null image and no second box.
    QTest::newRow("não é imagem, nada guardado")
        << u"texto.png"_s << Armazenados() << QStringList { u"Erro ao carregar o arquivo de logotipo:\r\r"_s }
        << QSize() << 1;
    QTest::newRow("bytes guardados sem imagem")
        << QString() << Armazenados { { u"LOGOTIPO"_s, QByteArray("\x89PNG\r\n\x1a\nlixo") } }
        << QStringList { u"Erro ao carregar o logotipo:\r\r"_s } << QSize() << 1;
    // A row whose image is null counts as no logo: no box and a null image, unlike stored bytes
    // that do not decode.
    QTest::newRow("guardado nulo") << QString() << Armazenados { { u"LOGOTIPO"_s, QVariant() } }
                                   << QStringList() << QSize() << 1;
    // Scaled to fit 1920x1080 with its proportions kept: 1080 / 9000 = 0.12, and 9000 x 0.12 =
    // 1080 on both sides.
    QTest::newRow("arquivo 9000x9000 lido no tamanho da tela")
        << u"grande.png"_s << Armazenados() << QStringList() << QSize(1080, 1080) << 0;
    QTest::newRow("arquivo bomba de descompressão, nada guardado")
        << u"bomba.png"_s << Armazenados()
        << QStringList { u"Erro ao carregar o arquivo de logotipo:\r\rImage too large: 100000 x 100000 pixels"_s }
        << QSize() << 1;
    QTest::newRow("bomba de descompressão guardada")
        << QString() << Armazenados { { u"LOGOTIPO"_s, PngDeclarando({ 100000, 100000 }) } }
        << QStringList { u"Erro ao carregar o logotipo:\r\rImage too large: 100000 x 100000 pixels"_s }
        << QSize() << 1;
}

void TesteEtapasLogotipo::imagemInicial()
{
    QFETCH(QString, arquivo);
    QFETCH(Armazenados, armazenados);
    QFETCH(QStringList, mensagens);
    QFETCH(QSize, tamanho);

    Cenario cenario(armazenados);
    // An empty name has to stay empty to mean that no file is configured; filePath would turn it
    // into the folder's own path.
    const QString caminho = arquivo.isEmpty() ? arquivo : m_Pasta.filePath(arquivo);
    const QImage imagem = ImagemLogotipoInicial(caminho, TelaFullHd, *cenario.qryTmp, cenario.Dialogos);

    // Comparing the counts first keeps Erros[i] within range below. Only the start of each text is
    // compared, so a row may leave out what follows the fixed part.
    QCOMPARE(cenario.Dialogos.Erros.size(), mensagens.size());
    for (int i = 0; i < mensagens.size(); ++i)
        QVERIFY2(cenario.Dialogos.Erros[i].startsWith(mensagens[i]), qPrintable(cenario.Dialogos.Erros[i]));
    QCOMPARE(imagem.isNull(), !tamanho.isValid());
    if (tamanho.isValid())
        QCOMPARE(imagem.size(), tamanho);
    QTEST(cenario.Consultas(), "consultas");
}

// The store's error is the caller's to show: it leaves the step, and no box is shown for it.
void TesteEtapasLogotipo::imagemInicialConsultaQueFalha()
{
    Cenario cenario({});
    cenario.Loja.Executar(u"drop table tabarquivos"_s);
    QVERIFY_THROWS_EXCEPTION(
        ErroAplicacao, ImagemLogotipoInicial(QString(), TelaFullHd, *cenario.qryTmp, cenario.Dialogos));
    QVERIFY(cenario.Dialogos.Erros.isEmpty());
}

void TesteEtapasLogotipo::novoLogotipo_data()
{
    // resposta: the prompt's answer (null: cancelled); arquivo: the file chosen (empty: cancelled).
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<int>("consultas");
    QTest::addColumn<bool>("dialogo");
    QTest::addColumn<QSize>("tamanho"); // invalid: nothing chosen

    QTest::newRow("pedido da senha cancelado")
        << QString() << u"logo.png"_s << QStringList() << 0 << false << QSize();
    // Blanks alone count as no password: nothing is queried and no box appears, the same outcome
    // as a cancelled prompt.
    QTest::newRow("só brancos") << u" \t "_s << u"logo.png"_s << QStringList() << 0 << false << QSize();
    QTest::newRow("senha desconhecida")
        << u"nada"_s << u"logo.png"_s << QStringList { u"Usuário não localizado."_s } << 1 << false
        << QSize();
    QTest::newRow("nível 2") << u"caixa"_s << u"logo.png"_s
                             << QStringList { u"Usuário não tem acesso para configurar."_s } << 1 << false
                             << QSize();
    QTest::newRow("diálogo de arquivo cancelado")
        << u"gerente"_s << QString() << QStringList() << 1 << true << QSize();
    QTest::newRow("não é imagem") << u"gerente"_s << u"texto.png"_s
                                  << QStringList { u"Erro ao carregar a imagem:\r\r"_s } << 1 << true
                                  << QSize();
    // The user is stored without blanks around the password, so this row passes only if the answer
    // is trimmed before the lookup.
    QTest::newRow("imagem boa, senha aparada")
        << u" gerente \t"_s << u"logo.png"_s << QStringList() << 1 << true << QSize(30, 20);
    QTest::newRow("imagem 9000x9000 lida no tamanho da tela")
        << u"gerente"_s << u"grande.png"_s << QStringList() << 1 << true << QSize(1080, 1080);
    QTest::newRow("bomba de descompressão")
        << u"gerente"_s << u"bomba.png"_s
        << QStringList { u"Erro ao carregar a imagem:\r\rImage too large: 100000 x 100000 pixels"_s } << 1
        << true << QSize();
}

void TesteEtapasLogotipo::novoLogotipo()
{
    QFETCH(QString, resposta);
    QFETCH(QString, arquivo);
    QFETCH(QStringList, mensagens);
    QFETCH(QSize, tamanho);

    Cenario cenario({}, { { u"caixa"_s, 2 }, { u"gerente"_s, 3 } });
    if (!resposta.isNull())
        cenario.Dialogos.RespostasTexto.enqueue({ true, resposta });
    const QString caminho = arquivo.isEmpty() ? arquivo : m_Pasta.filePath(arquivo);
    // Queued even for rows that stop earlier; their dialogo column then checks that the file
    // dialog was not reached.
    cenario.Dialogos.ArquivosEscolhidos.enqueue(caminho);

    const std::optional<NovoLogotipo> novo
        = EscolherNovoLogotipo(TelaFullHd, *cenario.qryTmp, cenario.Dialogos);

    // Holds for each row: the password prompt is shown exactly once, whatever the answer.
    QCOMPARE(cenario.Dialogos.TitulosPedidos, QStringList { u"Configuração"_s });
    QCOMPARE(cenario.Dialogos.Erros.size(), mensagens.size());
    for (int i = 0; i < mensagens.size(); ++i)
        QVERIFY2(cenario.Dialogos.Erros[i].startsWith(mensagens[i]), qPrintable(cenario.Dialogos.Erros[i]));
    QTEST(cenario.Consultas(), "consultas");
    QTEST(!cenario.Dialogos.FiltrosPedidos.isEmpty(), "dialogo");
    // The step must leave the shared query closed on each way out, cancelled and refused ones
    // included.
    QVERIFY(!cenario.qryTmp->Aberta());
    QCOMPARE(novo.has_value(), tamanho.isValid());
    if (!novo)
        return;
    QCOMPARE(novo->Caminho, caminho);
    QCOMPARE(novo->Imagem.size(), tamanho);
}

QTEST_GUILESS_MAIN(TesteEtapasLogotipo)
#include "TesteEtapasLogotipo.moc"
