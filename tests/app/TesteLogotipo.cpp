/*
 * Drives a whole test window through the logo's life. At opening, a picture named by the settings
 * is tried first and one kept in the store second; later, Ctrl+K asks for a password and then for
 * a file. Test rows feed both paths, and the checks read back the error texts, the picture's size,
 * the panels' visibility, the settings bytes and the number of queries. The size identifies the
 * picture that was loaded, so the pictures a test must tell apart differ in size. In every test
 * the store and the settings are prepared before the window opens, because opening is what reads
 * them.
 */
#include "app/QuadroLogotipo.h"
#include "store/ConexaoBanco.h"
#include "store/Consulta.h"
#include "tests/support/ImagensTeste.h"
#include "tests/support/JanelaTeste.h"
#include "tests/support/MainTeste.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Matched as the start of a shown message. The two carriage returns separate the fixed text from a
// detail, such as the path that was looked for.
const QString NaoEncontrado = QStringLiteral("O arquivo de logotipo não foi encontrado:\r\r");
const QString ErroArquivo = QStringLiteral("Erro ao carregar o arquivo de logotipo:\r\r");
const QString ErroArmazenado = QStringLiteral("Erro ao carregar o logotipo:\r\r");
const QString ErroImagem = QStringLiteral("Erro ao carregar a imagem:\r\r");
const QString NaoLocalizado = QStringLiteral("Usuário não localizado.");
const QString SemAcesso = QStringLiteral("Usuário não tem acesso para configurar.");

// Files of each kind the loading table names, made in a folder of the test.
class ArquivosImagem {
public:
    // The sizes differ by a pixel or more from file to file, so a size alone proves which one was
    // read: 30x20 can only be logo.png and 32x22 only logo.bmp.
    ArquivosImagem()
    {
        Gravar(QStringLiteral("logo.png"), ImagemCodificada({ 30, 20 }, Qt::darkGreen, "PNG"));
        Gravar(QStringLiteral("logo.jpg"), ImagemCodificada({ 31, 21 }, Qt::darkGreen, "JPG"));
        Gravar(QStringLiteral("logo.bmp"), ImagemCodificada({ 32, 22 }, Qt::darkGreen, "BMP"));
        Gravar(QStringLiteral("logo.gif"), GifVerde());
        // Has a picture's extension but plain text inside, so the file is found and the failure
        // comes from reading it.
        Gravar(QStringLiteral("texto.png"), "isto não é uma imagem\n");
        Gravar(QStringLiteral("grande.png"), ImagemGrande({ 9000, 9000 }, "PNG"));
        Gravar(QStringLiteral("grande.jpg"), ImagemGrande({ 12000, 8000 }, "JPEG"));
        // The size given here is what the rows expect to be refused as too large, unlike the
        // 9000x9000 file, which must load scaled down.
        Gravar(QStringLiteral("bomba.png"), PngDeclarando({ 100000, 100000 }));
        // A folder with a picture's name: the path exists, yet it must be reported as a file that
        // was not found.
        QDir(m_Pasta.path()).mkdir(QStringLiteral("pasta.png"));
    }
    // An empty name stays empty instead of becoming the folder's own path, because rows use it for
    // "no file configured" and "dialog cancelled".
    QString Caminho(const QString& nome) const { return nome.isEmpty() ? nome : m_Pasta.filePath(nome); }

private:
    // The QFile is closed when it goes out of scope, so the bytes are on disk before a test opens
    // the file by its path.
    void Gravar(const QString& nome, const QByteArray& bytes)
    {
        QFile arquivo(m_Pasta.filePath(nome));
        arquivo.open(QIODevice::WriteOnly);
        arquivo.write(bytes);
    }
    // Removes the folder and its files when destroyed, so paths from Caminho hold only while this
    // object lives.
    QTemporaryDir m_Pasta;
};

using Armazenados = QList<std::pair<QString, QVariant>>;

} // namespace

// The logo at start-up, from a file or from the store, and its choice with Ctrl+K.
class TesteLogotipo : public QObject {
    Q_OBJECT

private slots:
    void carregamento_data();
    void carregamento();
    void caminhoSoDeBrancos();
    void configuracao_data();
    void configuracao();
    void teclasQueAbremOPedido_data();
    void teclasQueAbremOPedido();
    void falhaAoGravarMantemNovoLogotipo();
    void logotipoNovoComAreaEscondidaEsperaReiniciar();

private:
    // Built once with the test object and shared by its tests, which only read the files. A test
    // that changed one would affect those that run after it.
    ArquivosImagem m_Arquivos;
};

// Rows for the order of sources at start-up. A usable file ends the search without a query; a
// missing or unreadable one gives a message and falls back to the store, whose own failure adds a
// second message.
void TesteLogotipo::carregamento_data()
{
    // mensagens: the fixed texts expected, in order; a text ending in "\r\r" has a detail after it.
    QTest::addColumn<QString>("arquivo");
    // Pairs of ident and value, in the order the rows are to be stored; the last row of the table
    // depends on that order.
    QTest::addColumn<Armazenados>("armazenados");
    QTest::addColumn<QStringList>("mensagens");
    // A default QSize is -1x-1 and so invalid, which marks the rows where no logo may appear.
    QTest::addColumn<QSize>("tamanho");
    QTest::addColumn<bool>("consultou");

    // 50x40 is a size none of the files has, so it shows that the picture came from the store.
    const QVariant png = ImagemCodificada({ 50, 40 }, Qt::darkGreen, "PNG");
    const Armazenados nenhum;
    QTest::newRow("nada configurado nem guardado") << QString() << nenhum << QStringList() << QSize() << true;
    // Both sources hold a good picture; 30x20 and no query show that the store was not even asked.
    QTest::newRow("arquivo png vence, sem consulta")
        << "logo.png" << Armazenados { { "LOGOTIPO", png } } << QStringList() << QSize(30, 20) << false;
    QTest::newRow("arquivo jpeg") << "logo.jpg" << nenhum << QStringList() << QSize(31, 21) << false;
    QTest::newRow("arquivo bmp") << "logo.bmp" << nenhum << QStringList() << QSize(32, 22) << false;
    QTest::newRow("arquivo gif") << "logo.gif" << nenhum << QStringList() << QSize(6, 3) << false;
    // The message about the missing file is still shown although the stored logo then loads.
    QTest::newRow("arquivo ausente, logotipo guardado")
        << "falta.png" << Armazenados { { "LOGOTIPO", png } } << QStringList { NaoEncontrado }
        << QSize(50, 40) << true;
    QTest::newRow("arquivo ausente, nada guardado")
        << "falta.png" << nenhum << QStringList { NaoEncontrado } << QSize() << true;
    QTest::newRow("pasta no caminho")
        << "pasta.png" << nenhum << QStringList { NaoEncontrado } << QSize() << true;
    QTest::newRow("não é imagem, nada guardado")
        << "texto.png" << nenhum << QStringList { ErroArquivo } << QSize() << true;
    // Begins like a PNG and then breaks off, so both sources fail and the messages must come in
    // the order they were tried.
    QTest::newRow("não é imagem, guardado corrompido")
        << "texto.png" << Armazenados { { "LOGOTIPO", QByteArray("\x89PNG\r\n\x1a\nlixo") } }
        << QStringList { ErroArquivo, ErroArmazenado } << QSize() << true;
    // Offscreen, the screen is 800 x 800: big pictures are read scaled to fit it.
    QTest::newRow("arquivo png 9000x9000")
        << "grande.png" << nenhum << QStringList() << QSize(800, 800) << false;
    // Keeps the proportions: 12000 wide becomes 800, and 8000 * 800 / 12000 = 533.3 gives a height
    // of 533.
    QTest::newRow("arquivo jpeg 12000x8000")
        << "grande.jpg" << nenhum << QStringList() << QSize(800, 533) << false;
    // Here the expected text already includes the start of the detail. The test still wants
    // something after it, so a message ending exactly at these words fails.
    QTest::newRow("bomba de descompressão, nada guardado")
        << "bomba.png" << nenhum << QStringList { ErroArquivo + QStringLiteral("Image too large") } << QSize()
        << true;
    QTest::newRow("bomba de descompressão guardada")
        << QString() << Armazenados { { "LOGOTIPO", PngDeclarando({ 100000, 100000 }) } }
        << QStringList { ErroArmazenado + QStringLiteral("Image too large") } << QSize() << true;
    // A null value, like the empty one in the next row, counts as no logo: the query runs, but no
    // error is shown.
    QTest::newRow("guardado nulo") << QString() << Armazenados { { "LOGOTIPO", QVariant() } } << QStringList()
                                   << QSize() << true;
    QTest::newRow("guardado vazio") << QString() << Armazenados { { "LOGOTIPO", QByteArray("") } }
                                    << QStringList() << QSize() << true;
    QTest::newRow("ident guardado em minúsculas")
        << QString() << Armazenados { { "logotipo", png } } << QStringList() << QSize(50, 40) << true;
    // Idents match without regard to case, and the first match wins: 9x9 has another ident,
    // "Logotipo" gives 50x40, and the later 7x7 is not used.
    QTest::newRow("outros idents ignorados, vale a primeira linha")
        << QString()
        << Armazenados { { "OUTRO", ImagemCodificada({ 9, 9 }, Qt::darkGreen, "PNG") }, { "Logotipo", png },
               { "LOGOTIPO", ImagemCodificada({ 7, 7 }, Qt::darkGreen, "PNG") } }
        << QStringList() << QSize(50, 40) << true;
}

// Opens a window with the row's file and stored values, then compares messages, picture and
// layout. The column "consultou" is not fetched here because QTEST reads it by name.
void TesteLogotipo::carregamento()
{
    QFETCH(QString, arquivo);
    QFETCH(Armazenados, armazenados);
    QFETCH(QStringList, mensagens);
    QFETCH(QSize, tamanho);

    JanelaTeste janela;
    janela.CriarLoja({}, {}, armazenados);
    const QString caminho = m_Arquivos.Caminho(arquivo);
    janela.Configurar("Logotipo=" + caminho.toUtf8() + "\r\n");
    QVERIFY(janela.Abrir());

    const QStringList& mostradas = janela.Dialogos.Erros;
    // The counts must agree before the loop, which indexes the shown messages by the expected
    // ones; a failed QCOMPARE leaves the function.
    QCOMPARE(mostradas.size(), mensagens.size());
    for (int i = 0; i < mensagens.size(); ++i) {
        QVERIFY2(mostradas[i].startsWith(mensagens[i]), qPrintable(mostradas[i]));
        const QString detalhe = mostradas[i].mid(mensagens[i].size());
        QVERIFY(!detalhe.isEmpty());
        // Lines in a message are separated by carriage returns alone, so a line feed carried in
        // with an error's detail fails the test.
        QVERIFY(!mostradas[i].contains(QLatin1Char('\n')));
        // For a missing file the detail must be exactly the configured path. Other details vary,
        // so they need only be present and free of blanks at either end.
        if (mensagens[i] == NaoEncontrado)
            QCOMPARE(detalhe, caminho);
        else
            QCOMPARE(detalhe, detalhe.trimmed());
    }
    // A null QImage reports 0x0, not the invalid -1x-1 of the column, hence the conversion.
    QCOMPARE(janela->Logotipo->Imagem().size(), tamanho.isValid() ? tamanho : QSize(0, 0));
    const bool comLogotipo = tamanho.isValid();
    // The upper panel and the logo show together or not at all, and the lower panel fills the
    // window exactly when they are hidden.
    QCOMPARE(!janela->PainelSuperior->isHidden(), comLogotipo);
    QCOMPARE(!janela->Logotipo->isHidden(), comLogotipo);
    QCOMPARE(janela->PainelBaixoPreenche(), !comLogotipo);
    // The shared query must be closed again on every path, including those where the stored
    // picture fails to load.
    QVERIFY(!janela->qryTmp->Aberta());
    // Comes after the other checks, so that whatever this skips is only the count of queries.
    PULAR_SEM_GRAVADOR_CONSULTAS();
    QTEST(janela.Consultas.Quantidade() > 0, "consultou");
}

// Quoted blanks are a path, not an empty setting: the lookup runs and fails, and the message keeps
// all three blanks. The whole text is compared here, not just its start.
void TesteLogotipo::caminhoSoDeBrancos()
{
    JanelaTeste janela;
    janela.CriarLoja({});
    janela.Configurar("Logotipo=\"   \"\r\n");
    QVERIFY(janela.Abrir());
    QCOMPARE(janela.Dialogos.Erros, QStringList { NaoEncontrado + QStringLiteral("   ") });
}

// Each row stops the dialogue at a different step: prompt, user lookup, level check, file dialog,
// picture, write. The three flags tell how far it got.
void TesteLogotipo::configuracao_data()
{
    // resposta: the prompt's answer (null: cancelled); arquivo: the file chosen (empty: cancelled).
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<bool>("consultou");
    QTest::addColumn<bool>("dialogo");
    QTest::addColumn<bool>("gravou");

    QTest::newRow("pedido da senha cancelado")
        << QString() << "logo.png" << QStringList() << false << false << false;
    // An answer of blanks alone ends quietly like a cancelled prompt, with no query and no
    // message.
    QTest::newRow("só brancos") << " \t "
                                << "logo.png" << QStringList() << false << false << false;
    QTest::newRow("senha desconhecida")
        << "nada"
        << "logo.png" << QStringList { NaoLocalizado } << true << false << false;
    // The quotes must reach the lookup as plain text. If they became part of the statement, the
    // condition would hold for every user and the message would not be "not found".
    QTest::newRow("texto sql fica dado")
        << "x' or '1'='1"
        << "logo.png" << QStringList { NaoLocalizado } << true << false << false;
    // Level 2 is refused while level 3, used by the last rows, is let in; a null level is refused
    // too.
    QTest::newRow("nível 2") << "caixa"
                             << "logo.png" << QStringList { SemAcesso } << true << false << false;
    QTest::newRow("nível nulo") << "nulo"
                                << "logo.png" << QStringList { SemAcesso } << true << false << false;
    // "comum" is stored with level 1 and then 9. The refusal shows that the first row decides, not
    // the highest level.
    QTest::newRow("senha repetida, a primeira linha decide")
        << "comum"
        << "logo.png" << QStringList { SemAcesso } << true << false << false;
    // Blanks around the answer are dropped before the lookup, while the apostrophe and the inner
    // space must survive it.
    QTest::newRow("diálogo cancelado")
        << "  d'Ávila 1 \t" << QString() << QStringList() << true << true << false;
    QTest::newRow("não é imagem") << "d'Ávila 1"
                                  << "texto.png" << QStringList { ErroImagem } << true << true << false;
    QTest::newRow("imagem boa") << " d'Ávila 1"
                                << "logo.bmp" << QStringList() << true << true << true;
}

void TesteLogotipo::configuracao()
{
    QFETCH(QString, resposta);
    QFETCH(QString, arquivo);
    QFETCH(QStringList, mensagens);
    QFETCH(bool, gravou);

    JanelaTeste janela;
    // Users are pairs of password and level. The 50x40 stored logo is showing before the key is
    // pressed, so a replaced picture can be told from a kept one.
    janela.CriarLoja({},
        { { "caixa", 2 }, { "nulo", QVariant() }, { "d'Ávila 1", 3 }, { "comum", 1 }, { "comum", 9 } },
        { { "LOGOTIPO", ImagemCodificada({ 50, 40 }, Qt::darkGreen, "PNG") } });
    // The comment and the other key are there to prove that saving a new path leaves the rest of
    // the file alone.
    janela.Configurar("; logo da loja\r\nLogotipo=\r\nEspera=7\r\n");
    QVERIFY(janela.Abrir());
    // Taken after opening, so that only what Ctrl+K does is measured; opening itself already
    // queries for the stored logo.
    const QByteArray iniAntes = janela.Pasta.LerIni();
    const int consultasAntes = janela.Consultas.Quantidade();

    // With nothing queued, the prompt counts as cancelled.
    if (!resposta.isNull())
        janela.Dialogos.RespostasTexto.enqueue({ true, resposta });
    // Queued even for rows that must never reach the file dialog; the "dialogo" column tells
    // whether it was asked for.
    janela.Dialogos.ArquivosEscolhidos.enqueue(m_Arquivos.Caminho(arquivo));
    // Character 11 is what Ctrl+K types, K being the eleventh letter.
    janela.Tecla(Qt::Key_K, QStringLiteral("\x0b"), Qt::ControlModifier);

    QCOMPARE(janela.Dialogos.TitulosPedidos, QStringList { "Configuração" });
    QCOMPARE(janela.Dialogos.RotulosPedidos, QStringList { QChar(1) + QStringLiteral("Senha:") });
    QCOMPARE(janela.Dialogos.Erros.size(), mensagens.size());
    for (int i = 0; i < mensagens.size(); ++i)
        QVERIFY2(janela.Dialogos.Erros[i].startsWith(mensagens[i]), qPrintable(janela.Dialogos.Erros[i]));
    const bool consultou = janela.Consultas.Quantidade() > consultasAntes;
    QTEST(!janela.Dialogos.FiltrosPedidos.isEmpty(), "dialogo");
    // Guarded because first() may not be called on an empty list, which is what rows without a
    // dialog leave.
    if (!janela.Dialogos.FiltrosPedidos.isEmpty())
        QVERIFY(janela.Dialogos.FiltrosPedidos.first().first().startsWith(QStringLiteral("All Files (")));
    QVERIFY(!janela->qryTmp->Aberta());

    const QByteArray iniDepois = janela.Pasta.LerIni();
    if (gravou) {
        // Only the Logotipo line may change, byte for byte, and the path is written with the
        // platform's own separators.
        const QByteArray linhaNova
            = "Logotipo=" + QDir::toNativeSeparators(m_Arquivos.Caminho(arquivo)).toUtf8() + "\r\n";
        QCOMPARE(iniDepois, QByteArray(iniAntes).replace(QByteArrayLiteral("Logotipo=\r\n"), linhaNova));
        QCOMPARE(janela->Logotipo->Imagem().size(), QSize(32, 22));
    } else {
        QCOMPARE(iniDepois, iniAntes);
        // Without a save the picture that was showing stays, even after a chosen file failed to
        // load.
        QCOMPARE(janela->Logotipo->Imagem().size(), QSize(50, 40));
    }
    PULAR_SEM_GRAVADOR_CONSULTAS();
    QTEST(consultou, "consultou");
}

// Ctrl is what counts: adding Shift or Alt changes nothing, and Alt without Ctrl does not open the
// prompt.
void TesteLogotipo::teclasQueAbremOPedido_data()
{
    QTest::addColumn<int>("modificadores");
    QTest::addColumn<bool>("abre");
    QTest::newRow("ctrl") << int(Qt::ControlModifier) << true;
    QTest::newRow("ctrl shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
    QTest::newRow("ctrl alt") << int(Qt::ControlModifier | Qt::AltModifier) << true;
    QTest::newRow("k sozinho") << 0 << false;
    QTest::newRow("alt") << int(Qt::AltModifier) << false;
}

void TesteLogotipo::teclasQueAbremOPedido()
{
    QFETCH(int, modificadores);
    JanelaTeste janela;
    janela.CriarLoja({});
    janela.Configurar();
    QVERIFY(janela.Abrir());
    // No answer is queued, because the recorded title is enough to tell whether the prompt opened.
    janela.Tecla(Qt::Key_K, QStringLiteral("k"), Qt::KeyboardModifiers(modificadores));
    QTEST(!janela.Dialogos.TitulosPedidos.isEmpty(), "abre");
}

void TesteLogotipo::falhaAoGravarMantemNovoLogotipo()
{
    // The chosen path cannot be written in the file's code page, so the write fails even for root.
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("logo_日本.png"));
    // The picture itself must be good, so that loading succeeds and the failure can only come from
    // saving the path.
    QVERIFY(QImage::fromData(ImagemCodificada({ 12, 10 }, Qt::darkGreen, "PNG")).save(caminho, "PNG"));
    JanelaTeste janela;
    janela.CriarLoja({}, { { "gerente", 3 } });
    janela.Configurar("Logotipo=\r\n");
    QVERIFY(janela.Abrir());
    const QByteArray iniAntes = janela.Pasta.LerIni();

    janela.Dialogos.RespostasTexto.enqueue({ true, QStringLiteral("gerente") });
    janela.Dialogos.ArquivosEscolhidos.enqueue(caminho);
    janela.Tecla(Qt::Key_K, QStringLiteral("\x0b"), Qt::ControlModifier);

    QCOMPARE(janela.Dialogos.Erros,
        QStringList { QStringLiteral("Unable to write to ") + janela.Pasta.Arquivo() + QLatin1Char('.') });
    // The failed write leaves the old settings whole, yet the 12x10 picture stays on screen.
    QCOMPARE(janela.Pasta.LerIni(), iniAntes);
    QCOMPARE(janela->Logotipo->Imagem().size(), QSize(12, 10));
}

// With no logo at opening the upper panel is hidden. A newly chosen picture is held at once but
// does not bring the panel back; the next Delete does.
void TesteLogotipo::logotipoNovoComAreaEscondidaEsperaReiniciar()
{
    JanelaTeste janela;
    janela.CriarLoja({}, { { "gerente", 3 } });
    janela.Configurar();
    QVERIFY(janela.Abrir());
    QVERIFY(janela->PainelSuperior->isHidden());

    janela.Dialogos.RespostasTexto.enqueue({ true, QStringLiteral("gerente") });
    janela.Dialogos.ArquivosEscolhidos.enqueue(m_Arquivos.Caminho(QStringLiteral("logo.png")));
    janela.Tecla(Qt::Key_K, QStringLiteral("\x0b"), Qt::ControlModifier);
    QCOMPARE(janela->Logotipo->Imagem().size(), QSize(30, 20));
    // The picture is already set here, so visibility has to be checked apart from the picture.
    QVERIFY(janela->PainelSuperior->isHidden());

    janela.Tecla(Qt::Key_Delete);
    QVERIFY(!janela->PainelSuperior->isHidden());
    QVERIFY(!janela->Logotipo->isHidden());
    QVERIFY(!janela->PainelBaixoPreenche());
}

VITRIX_TESTE_MAIN(TesteLogotipo)
#include "TesteLogotipo.moc"
