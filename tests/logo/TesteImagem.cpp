/*
 * Checks how picture bytes and files become a QImage, and how a list of image formats becomes the
 * text of a file dialog's filter. Helpers build sound, truncated and scrambled pictures in memory;
 * the cases pass them to CarregarImagemBytes, or write them to m_Pasta and pass the path to
 * CarregarImagemArquivo. Failures are read through MensagemDoErro, which turns a thrown
 * ErroAplicacao into its text, so the outcome can be compared as a value. Random data comes from
 * fixed seeds, which keeps runs repeatable. The plug-in case must run before the others, as loaded
 * libraries stay with the process.
 */
#include "comum/Erro.h"
#include "logo/Imagem.h"
#include "tests/support/BibliotecaCarregada.h"
#include "tests/support/ImagensTeste.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSize>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

namespace {

// What arquivoInvalidoLancaErro puts at the path before loading: a file with the row's bytes, a
// folder of that name, or nothing at all.
enum class Criacao { Arquivo, Pasta, Nada };

// The fixed seed gives the same 512 bytes on each run, so a failure can be repeated. The buffer
// may start uninitialised because the loop overwrites all of it; bounded(256) yields 0 to 255.
QByteArray BytesAleatorios()
{
    QRandomGenerator gerador(20240611);
    QByteArray bytes(512, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(gerador.bounded(256));
    return bytes;
}

// The first half keeps the PNG signature, so the data is still recognised as PNG and the failure
// comes later, from the missing rest.
QByteArray PngTruncado()
{
    const QByteArray png = ImagemCodificada(QSize(64, 64), Qt::blue, "PNG");
    return png.left(png.size() / 2);
}

// A JPEG whose left half is red and right half blue: which way it was turned shows in its corners.
QByteArray JpegMetades(const QSize& tamanho)
{
    QImage imagem(tamanho, QImage::Format_RGB32);
    imagem.fill(Qt::blue);
    for (int y = 0; y < tamanho.height(); ++y)
        for (int x = 0; x < tamanho.width() / 2; ++x)
            imagem.setPixelColor(x, y, Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "JPEG", 95);
    return bytes;
}

// A JPEG of noise, large enough that most of the file is image data.
QByteArray JpegRuido()
{
    QImage imagem(256, 256, QImage::Format_RGB32);
    QRandomGenerator gerador(20240612);
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            imagem.setPixel(x, y, gerador.generate() | 0xFF000000u);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "JPEG");
    return bytes;
}

// Overwrites the half-open range [inicio, fim) with seeded random bytes. The array is taken by
// value, so the caller's copy is unchanged.
QByteArray Embaralhado(QByteArray bytes, qsizetype inicio, qsizetype fim)
{
    QRandomGenerator gerador(20240613);
    for (qsizetype i = inicio; i < fim; ++i)
        bytes[i] = static_cast<char>(gerador.bounded(256));
    return bytes;
}

// Each channel may differ by up to 8: for an expected (0, 0, 255), a read (3, 0, 249) passes and
// (9, 0, 255) does not. Alpha is not compared.
bool CorProxima(const QColor& lida, const QColor& esperada)
{
    const int tolerancia = 8; // JPEG does not keep a flat colour exact
    return qAbs(lida.red() - esperada.red()) <= tolerancia
        && qAbs(lida.green() - esperada.green()) <= tolerancia
        && qAbs(lida.blue() - esperada.blue()) <= tolerancia;
}

// Gives std::nullopt when carregar completes and the message when it throws ErroAplicacao, so an
// empty message stays distinct from no error. Any other exception type passes through.
template <typename Carga> std::optional<QString> MensagemDoErro(Carga carregar)
{
    try {
        carregar();
    } catch (const ErroAplicacao& erro) {
        return erro.Mensagem();
    }
    return std::nullopt;
}

} // namespace

// Lets Criacao be the type of a data column. The macro specialises a Qt template, so it has to
// stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Criacao)

class TesteImagem : public QObject {
    Q_OBJECT

private slots:
    // First: no other case may have asked for a plug-in yet.
    void bytesSoComOPluginDoFormato();
    void carregaArquivoValido_data();
    void carregaArquivoValido();
    void arquivoInvalidoLancaErro_data();
    void arquivoInvalidoLancaErro();
    void carregaBytesValidos_data();
    void carregaBytesValidos();
    void bytesInvalidosLancamErro_data();
    void bytesInvalidosLancamErro();
    void bytesVaziosNaoMudamNada();
    void jpegLidoComoNoQt_data();
    void jpegLidoComoNoQt();
    void orientacaoExifAplicada_data();
    void orientacaoExifAplicada();
    void jpegDefeituosoLancaErro_data();
    void jpegDefeituosoLancaErro();
    void lidaNoTamanhoDaTela_data();
    void lidaNoTamanhoDaTela();
    void grandeDemaisLancaErro_data();
    void grandeDemaisLancaErro();

    void textoDoFiltro_data();
    void textoDoFiltro();
    void filtrosNoFormatoDoQt_data();
    void filtrosNoFormatoDoQt();
    void filtroDestaMaquina();

private:
    QTemporaryDir m_Pasta;
};

// A logo's bytes in a known format load that format's plug-in at most, not every one installed. The
// bytes are kept as they are: Qt's writers would load every plug-in themselves.
void TesteImagem::bytesSoComOPluginDoFormato()
{
#ifndef __linux__
    QSKIP("which libraries are mapped is read from /proc");
#endif
    const QByteArray pngVermelho = QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000002000000010802"
                                                       "0000007b40e8dd0000000d49444154789c63f8cfc000440008fe"
                                                       "01ffc69e79f70000000049454e44ae426082");
    const QByteArray bmpVermelho = QByteArray::fromHex("424d3e0000000000000036000000280000000200000001000000"
                                                       "010018000000000008000000130b0000130b0000000000000000"
                                                       "00000000ff0000ff0000");
    for (const QByteArray& bytes : { pngVermelho, bmpVermelho }) {
        const QImage imagem = CarregarImagemBytes(bytes);
        QCOMPARE(imagem.size(), QSize(2, 1));
        QCOMPARE(imagem.pixelColor(1, 0), QColor(Qt::red));
    }
    QCOMPARE(CarregarImagemBytes(GifVerde()).size(), QSize(6, 3));
    // The GIF plug-in is left out of the list because the line above reads a GIF. The check covers
    // the whole process, so a single JPEG read earlier would make libqjpeg fail here.
    for (const char* plugin :
        { "libqtiff", "libqwebp", "libqmng", "libqtga", "libqicns", "libqwbmp", "libqjpeg" })
        QVERIFY2(!BibliotecaCarregada(plugin), plugin);
}

void TesteImagem::carregaArquivoValido_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QSize>("tamanho");
    QTest::addColumn<QColor>("cor");

    QTest::newRow("PNG") << "logo.png" << ImagemCodificada(QSize(30, 20), Qt::red, "PNG") << QSize(30, 20)
                         << QColor(Qt::red);
    QTest::newRow("JPEG") << "logo.jpg" << ImagemCodificada(QSize(32, 16), Qt::blue, "JPEG") << QSize(32, 16)
                          << QColor(Qt::blue);
    QTest::newRow("BMP") << "logo.bmp" << ImagemCodificada(QSize(7, 5), Qt::yellow, "BMP") << QSize(7, 5)
                         << QColor(Qt::yellow);
    QTest::newRow("GIF") << "logo.gif" << GifVerde() << QSize(6, 3) << QColor(Qt::green);
    // The contents decide the format, not the name: PNG data under a .jpg name must load as well.
    QTest::newRow("PNG com extensão de JPEG")
        << "engano.jpg" << ImagemCodificada(QSize(9, 4), Qt::red, "PNG") << QSize(9, 4) << QColor(Qt::red);
    QTest::newRow("extensão maiúscula")
        << "LOGO.PNG" << ImagemCodificada(QSize(3, 8), Qt::cyan, "PNG") << QSize(3, 8) << QColor(Qt::cyan);
    QTest::newRow("sem extensão") << "logotipo" << ImagemCodificada(QSize(5, 5), Qt::magenta, "BMP")
                                  << QSize(5, 5) << QColor(Qt::magenta);
}

void TesteImagem::carregaArquivoValido()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, conteudo);
    QFETCH(QSize, tamanho);
    QFETCH(QColor, cor);
    QVERIFY(m_Pasta.isValid());
    QFile arquivo(m_Pasta.filePath(nome));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
    // Closing flushes the bytes to disk; the loader opens the file by name and could otherwise
    // find it incomplete.
    arquivo.close();

    const QImage imagem = CarregarImagemArquivo(arquivo.fileName());
    QCOMPARE(imagem.size(), tamanho);
    // The middle pixel is sampled, (15, 10) for 30x20, and compared with tolerance because the
    // JPEG row is lossy.
    const QColor lida = imagem.pixelColor(tamanho.width() / 2, tamanho.height() / 2);
    QVERIFY2(CorProxima(lida, cor), qPrintable(lida.name()));
}

void TesteImagem::arquivoInvalidoLancaErro_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<Criacao>("criacao");
    QTest::addColumn<QByteArray>("conteudo");

    QTest::newRow("texto") << "texto.png" << Criacao::Arquivo << QByteArray("Logotipo da loja\r\n");
    // An empty file is an error, whereas an empty byte array is not: see bytesVaziosNaoMudamNada.
    QTest::newRow("arquivo vazio") << "vazio.png" << Criacao::Arquivo << QByteArray();
    QTest::newRow("PNG truncado") << "truncado.png" << Criacao::Arquivo << PngTruncado();
    QTest::newRow("bytes aleatórios") << "aleatorio.bmp" << Criacao::Arquivo << BytesAleatorios();
    QTest::newRow("arquivo ausente") << "ausente.png" << Criacao::Nada << QByteArray();
    QTest::newRow("pasta") << "pasta.png" << Criacao::Pasta << QByteArray();
}

void TesteImagem::arquivoInvalidoLancaErro()
{
    QFETCH(QString, nome);
    QFETCH(Criacao, criacao);
    QFETCH(QByteArray, conteudo);
    QVERIFY(m_Pasta.isValid());
    const QString caminho = m_Pasta.filePath(nome);
    if (criacao == Criacao::Pasta)
        QVERIFY(QDir(m_Pasta.path()).mkpath(nome));
    if (criacao == Criacao::Arquivo) {
        QFile arquivo(caminho);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(conteudo);
    }

    const std::optional<QString> mensagem = MensagemDoErro([&] { CarregarImagemArquivo(caminho); });
    QVERIFY2(mensagem.has_value(), "no error was thrown");
    QVERIFY(!mensagem->isEmpty());
    // Aparado must find nothing to change in the text: the logo steps put it after their own words
    // in an error box.
    QCOMPARE(Aparado(*mensagem), *mensagem);
}

void TesteImagem::carregaBytesValidos_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("tamanho");

    QTest::newRow("PNG") << ImagemCodificada(QSize(12, 34), Qt::red, "PNG") << QSize(12, 34);
    QTest::newRow("JPEG") << ImagemCodificada(QSize(40, 10), Qt::blue, "JPEG") << QSize(40, 10);
    QTest::newRow("GIF") << GifVerde() << QSize(6, 3);
}

void TesteImagem::carregaBytesValidos()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, tamanho);
    QCOMPARE(CarregarImagemBytes(bytes).size(), tamanho);
}

void TesteImagem::bytesInvalidosLancamErro_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("texto") << QByteArray("logotipo");
    QTest::newRow("PNG truncado") << PngTruncado();
    // Recognisable as PNG, yet with no header or data to read: recognition alone must not count as
    // success.
    QTest::newRow("só a assinatura PNG") << QByteArray::fromHex("89504e470d0a1a0a");
    QTest::newRow("bytes aleatórios") << BytesAleatorios();
    QTest::newRow("um zero") << QByteArray(1, '\0');
}

void TesteImagem::bytesInvalidosLancamErro()
{
    QFETCH(QByteArray, bytes);
    const std::optional<QString> mensagem = MensagemDoErro([&] { CarregarImagemBytes(bytes); });
    QVERIFY2(mensagem.has_value(), "no error was thrown");
    QVERIFY(!mensagem->isEmpty());
    QCOMPARE(Aparado(*mensagem), *mensagem);
}

// Empty input means no picture, not a broken one: no exception, and a null QImage, whose size is
// 0x0.
void TesteImagem::bytesVaziosNaoMudamNada()
{
    QImage imagem;
    QVERIFY(MensagemDoErro([&] { imagem = CarregarImagemBytes(QByteArray()); }) == std::nullopt);
    QVERIFY(imagem.isNull());
    QCOMPARE(imagem.size(), QSize(0, 0));
}

// What Qt's own JPEG reader gives on Linux is what the Windows build must give too.
void TesteImagem::jpegLidoComoNoQt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("tamanho");
    QTest::addColumn<QImage::Format>("formato");
    QTest::addColumn<QColor>("cor");

    QTest::newRow("cor") << ImagemCodificada(QSize(24, 16), Qt::blue, "JPEG") << QSize(24, 16)
                         << QImage::Format_RGB32 << QColor(Qt::blue);
    // A grey JPEG stays in one 8-bit channel, while the colour ones, CMYK included, arrive as
    // RGB32.
    QTest::newRow("cinza") << ImagemGrande(QSize(20, 10), "JPEG") << QSize(20, 10)
                           << QImage::Format_Grayscale8 << QColor(90, 90, 90);
    QTest::newRow("CMYK") << JpegCmyk() << QSize(16, 8) << QImage::Format_RGB32 << QColor(Qt::red);
    QTest::newRow("progressivo") << JpegProgressivo() << QSize(16, 8) << QImage::Format_RGB32
                                 << QColor(Qt::red);
    // libjpeg ends a stream cut inside the image data early and fills the rest: the picture loads.
    const QByteArray ruido = JpegRuido();
    // The invalid QColor() turns the colour check off, since noise has no one colour to expect.
    // Multiplying by 8 before dividing by 10 keeps 80% in integer arithmetic, where 8 / 10 alone
    // would be 0.
    QTest::newRow("truncado nos dados da imagem")
        << ruido.left(ruido.size() * 8 / 10) << QSize(256, 256) << QImage::Format_RGB32 << QColor();
}

void TesteImagem::jpegLidoComoNoQt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, tamanho);
    QFETCH(QImage::Format, formato);
    QFETCH(QColor, cor);

    const QImage imagem = CarregarImagemBytes(bytes);
    QCOMPARE(imagem.size(), tamanho);
    QCOMPARE(imagem.format(), formato);
    if (cor.isValid()) {
        const QColor lida = imagem.pixelColor(tamanho.width() / 2, tamanho.height() / 2);
        QVERIFY2(CorProxima(lida, cor), qPrintable(lida.name()));
    }
}

void TesteImagem::orientacaoExifAplicada_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("tamanho");
    QTest::addColumn<QColor>("inicio"); // near the top-left corner
    QTest::addColumn<QColor>("fim"); // near the bottom-right corner
    const QByteArray metades = JpegMetades(QSize(32, 16));
    const QColor vermelho(Qt::red);
    const QColor azul(Qt::blue);

    // The reference: red on the left, blue on the right, 32x16. The rows below follow from turning
    // this picture; Intel and Motorola name the byte order of the EXIF block, which must not
    // change the result.
    QTest::newRow("sem EXIF") << metades << QSize(32, 16) << vermelho << azul;
    QTest::newRow("1, Intel") << ComOrientacaoExif(metades, 1, true) << QSize(32, 16) << vermelho << azul;
    QTest::newRow("2 espelhada") << ComOrientacaoExif(metades, 2, false) << QSize(32, 16) << azul << vermelho;
    QTest::newRow("3 meia-volta, Motorola")
        << ComOrientacaoExif(metades, 3, false) << QSize(32, 16) << azul << vermelho;
    QTest::newRow("3 meia-volta, Intel")
        << ComOrientacaoExif(metades, 3, true) << QSize(32, 16) << azul << vermelho;
    // A quarter turn swaps the sides to 16x32. Turned clockwise, the red left half ends up on top,
    // so the start is red; turned the other way, in the next row, it ends up at the bottom.
    QTest::newRow("6 um quarto à direita")
        << ComOrientacaoExif(metades, 6, false) << QSize(16, 32) << vermelho << azul;
    QTest::newRow("8 um quarto à esquerda")
        << ComOrientacaoExif(metades, 8, true) << QSize(16, 32) << azul << vermelho;
    // EXIF defines orientations 1 to 8; a value outside them is ignored and the picture stays as
    // stored.
    QTest::newRow("9 fora da faixa") << ComOrientacaoExif(metades, 9, true) << QSize(32, 16) << vermelho
                                     << azul;
}

void TesteImagem::orientacaoExifAplicada()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, tamanho);
    QFETCH(QColor, inicio);
    QFETCH(QColor, fim);

    const QImage imagem = CarregarImagemBytes(bytes);
    QCOMPARE(imagem.size(), tamanho);
    // Sampled three pixels in from two opposite corners, (3, 3) and (28, 12) for 32x16, which is
    // clear of the middle, where the colours meet and JPEG blurs them.
    const QColor primeira = imagem.pixelColor(3, 3);
    const QColor ultima = imagem.pixelColor(tamanho.width() - 4, tamanho.height() - 4);
    QVERIFY2(CorProxima(primeira, inicio), qPrintable(primeira.name()));
    QVERIFY2(CorProxima(ultima, fim), qPrintable(ultima.name()));
}

// A JPEG that cannot be decoded fails with Qt's reading error, from bytes and from a file, on every build.
void TesteImagem::jpegDefeituosoLancaErro_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray jpeg = ImagemCodificada(QSize(64, 32), Qt::blue, "JPEG");
    const QByteArray ruido = JpegRuido();
    // 0xFFDA marks the start of the scan. Inside compressed data a 0xFF byte is followed by 0x00
    // or a restart marker, so the last match is a real marker; cutting there keeps the tables and
    // drops all the image data.
    const qsizetype inicioDosDados = ruido.lastIndexOf(QByteArray("\xFF\xDA", 2));

    QTest::newRow("só a marca de início") << jpeg.left(3);
    QTest::newRow("cortado nas tabelas") << jpeg.left(200);
    QTest::newRow("cortado antes dos dados") << ruido.left(inicioDosDados);
    // The first 20 bytes stay, so the data still begins as a JPEG; all after them is random.
    QTest::newRow("tabelas embaralhadas") << Embaralhado(jpeg, 20, jpeg.size());
    QByteArray semLargura = jpeg;
    // 0xFFC0 opens the baseline frame header: marker 2 bytes, length 2, precision 1, height 2,
    // then width 2. The width thus sits at offsets 7 and 8, and zeroing both makes it 0.
    const qsizetype quadro = semLargura.indexOf(QByteArray("\xFF\xC0", 2));
    semLargura[quadro + 7] = '\0';
    semLargura[quadro + 8] = '\0';
    QTest::newRow("largura zero no cabeçalho") << semLargura;
}

void TesteImagem::jpegDefeituosoLancaErro()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(m_Pasta.isValid());
    QFile arquivo(m_Pasta.filePath(QStringLiteral("defeituoso.jpg")));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(bytes);
    arquivo.close();
    const QString mensagem = QStringLiteral("Unable to read image data");

    // Compares the optional itself, so a load that throws nothing fails here too. Both ways in
    // must give the same text.
    QCOMPARE(MensagemDoErro([&] { CarregarImagemBytes(bytes); }), mensagem);
    QCOMPARE(MensagemDoErro([&] { CarregarImagemArquivo(arquivo.fileName()); }), mensagem);
}

void TesteImagem::lidaNoTamanhoDaTela_data()
{
    QTest::addColumn<QSize>("tamanho");
    QTest::addColumn<QByteArray>("formato");
    QTest::addColumn<QSize>("maximo");
    QTest::addColumn<QSize>("esperado");
    const QSize fullHd(1920, 1080);

    QTest::newRow("PNG 9000x9000, tela Full HD")
        << QSize(9000, 9000) << QByteArray("PNG") << fullHd << QSize(1080, 1080);
    // The smaller of the two ratios rules: 1920 / 12000 = 0.16 and 1080 / 8000 = 0.135, so the
    // result is 12000 x 0.135 = 1620 by 1080.
    QTest::newRow("JPEG 12000x8000, tela Full HD")
        << QSize(12000, 8000) << QByteArray("JPEG") << fullHd << QSize(1620, 1080);
    QTest::newRow("PNG 9000x9000, tela 800x600")
        << QSize(9000, 9000) << QByteArray("PNG") << QSize(800, 600) << QSize(600, 600);
    QTest::newRow("JPEG alto, tela larga")
        << QSize(2000, 8000) << QByteArray("JPEG") << fullHd << QSize(270, 1080);
    QTest::newRow("menor que a tela fica como é")
        << QSize(300, 200) << QByteArray("PNG") << fullHd << QSize(300, 200);
    // A default QSize is invalid (-1 x -1) and stands for no maximum.
    QTest::newRow("sem máximo, inteira")
        << QSize(3000, 2000) << QByteArray("PNG") << QSize() << QSize(3000, 2000);
    // BMP has no scaled reading: read whole, past Qt's default limit of 128 MB (6000 x 5600 x 4 bytes).
    QTest::newRow("BMP sem escala, acima do limite padrão do Qt")
        << QSize(6000, 5600) << QByteArray("BMP") << QSize(800, 600) << QSize(6000, 5600);
}

void TesteImagem::lidaNoTamanhoDaTela()
{
    QFETCH(QSize, tamanho);
    QFETCH(QByteArray, formato);
    QFETCH(QSize, maximo);
    QFETCH(QSize, esperado);
    const QByteArray bytes = ImagemGrande(tamanho, formato.constData());

    QCOMPARE(CarregarImagemBytes(bytes, maximo).size(), esperado);
}

void TesteImagem::grandeDemaisLancaErro_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("mensagem");

    // 100000 x 100000 is 10,000,000,000 pixels, more than a 32-bit int can hold, so this row would
    // also show a product that overflows.
    QTest::newRow("bomba de 100000x100000")
        << PngDeclarando(QSize(100000, 100000)) << QStringLiteral("Image too large: 100000 x 100000 pixels");
    // 12000 x 12000 = 144,000,000 is over 128 Mi = 134,217,728, while the 12000x8000 row of
    // lidaNoTamanhoDaTela_data, at 96,000,000, is under it.
    QTest::newRow("12000x12000 passa de 128 Mi pixels")
        << PngDeclarando(QSize(12000, 12000)) << QStringLiteral("Image too large: 12000 x 12000 pixels");
}

void TesteImagem::grandeDemaisLancaErro()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mensagem);
    QVERIFY(m_Pasta.isValid());
    QFile arquivo(m_Pasta.filePath(QStringLiteral("bomba.png")));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(bytes);
    arquivo.close();

    // The declared size is refused even though the picture would be scaled down to the screen: a
    // maximum does not lift the limit, and neither does leaving it out, as in the last check.
    QCOMPARE(MensagemDoErro([&] { CarregarImagemBytes(bytes, QSize(1920, 1080)); }), mensagem);
    QCOMPARE(MensagemDoErro([&] { CarregarImagemArquivo(arquivo.fileName(), QSize(1920, 1080)); }), mensagem);
    QCOMPARE(MensagemDoErro([&] { CarregarImagemArquivo(arquivo.fileName()); }), mensagem);
}

void TesteImagem::textoDoFiltro_data()
{
    QTest::addColumn<QByteArrayList>("formatos");
    QTest::addColumn<QString>("esperado");

    // The text alternates label and patterns, split by |, and the first pair joins all the
    // formats. bmp, jpg, jpeg and png come in a fixed order, whatever the order of the input; webp
    // follows.
    QTest::newRow("ordem do Windows antes das demais")
        << QByteArrayList { "png", "bmp", "jpeg", "jpg", "webp" }
        << "All Files (*.bmp;*.jpg;*.jpeg;*.png;*.webp)|*.bmp;*.jpg;*.jpeg;*.png;*.webp"
           "|Bitmaps (*.bmp)|*.bmp|JPEG Images (*.jpg)|*.jpg|JPEG Images (*.jpeg)|*.jpeg"
           "|PNG Images (*.png)|*.png|WebP Images (*.webp)|*.webp";
    // The fixed order runs on through gif, tif, tiff and ico; the rest, from cur to xpm, is
    // alphabetical.
    QTest::newRow("formatos do Qt 6.4")
        << QByteArrayList { "bmp", "cur", "gif", "icns", "ico", "jpeg", "jpg", "mng", "pbm", "pgm", "png",
               "ppm", "tga", "tif", "tiff", "wbmp", "webp", "xbm", "xpm" }
        << "All Files "
           "(*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.tiff;*.ico;*.cur;*.icns;*.mng;*.pbm;*.pgm;*.ppm;"
           "*.tga;*.wbmp;*.webp;*.xbm;*.xpm)"
           "|*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.tiff;*.ico;*.cur;*.icns;*.mng;*.pbm;*.pgm;*.ppm;"
           "*.tga;*.wbmp;*.webp;*.xbm;*.xpm"
           "|Bitmaps (*.bmp)|*.bmp|JPEG Images (*.jpg)|*.jpg|JPEG Images (*.jpeg)|*.jpeg"
           "|PNG Images (*.png)|*.png|GIF Images (*.gif)|*.gif|TIFF Images (*.tif)|*.tif"
           "|TIFF Images (*.tiff)|*.tiff|Icons (*.ico)|*.ico|Cursors (*.cur)|*.cur|Apple Icons "
           "(*.icns)|*.icns"
           "|MNG Images (*.mng)|*.mng|Portable Bitmaps (*.pbm)|*.pbm|Portable Graymaps (*.pgm)|*.pgm"
           "|Portable Pixmaps (*.ppm)|*.ppm|TGA Images (*.tga)|*.tga|WBMP Images (*.wbmp)|*.wbmp"
           "|WebP Images (*.webp)|*.webp|X Bitmaps (*.xbm)|*.xbm|XPM Images (*.xpm)|*.xpm";
    // Formats are compared without regard to case, so PNG and png give one entry, written in lower
    // case.
    QTest::newRow("repetidos e maiúsculos uma vez só")
        << QByteArrayList { "PNG", "png", "svg", "Svg", "gif" }
        << "All Files (*.png;*.gif;*.svg)|*.png;*.gif;*.svg"
           "|PNG Images (*.png)|*.png|GIF Images (*.gif)|*.gif|SVG Images (*.svg)|*.svg";
    // Asking for jxr alone also brings in hdp, placed before it.
    QTest::newRow("JPEG XR traz a entrada do Windows")
        << QByteArrayList { "jxr", "bmp" }
        << "All Files (*.bmp;*.hdp;*.jxr)|*.bmp;*.hdp;*.jxr"
           "|Bitmaps (*.bmp)|*.bmp|WMP Images (*.hdp)|*.hdp|WMP Images (*.jxr)|*.jxr";
    // Such a format takes its own name in capitals as its description; avif comes first though it
    // was given second, as formats outside the fixed order are sorted.
    QTest::newRow("formato sem descrição conhecida")
        << QByteArrayList { "qoi", "avif" }
        << "All Files (*.avif;*.qoi)|*.avif;*.qoi|AVIF Images (*.avif)|*.avif|QOI Images (*.qoi)|*.qoi";
    QTest::newRow("nenhum formato") << QByteArrayList {} << "All Files ()|";
}

void TesteImagem::textoDoFiltro()
{
    QFETCH(QByteArrayList, formatos);
    QFETCH(QString, esperado);
    QCOMPARE(TextoFiltroImagens(formatos), esperado);
}

void TesteImagem::filtrosNoFormatoDoQt_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperados");

    // Each label and pattern pair becomes one string in Qt's form, with the patterns in
    // parentheses separated by spaces instead of semicolons.
    QTest::newRow("filtro das imagens")
        << TextoFiltroImagens({ "png", "bmp", "jpeg", "jpg", "webp" })
        << QStringList { "All Files (*.bmp *.jpg *.jpeg *.png *.webp)", "Bitmaps (*.bmp)",
               "JPEG Images (*.jpg)", "JPEG Images (*.jpeg)", "PNG Images (*.png)", "WebP Images (*.webp)" };
    // A label without parentheses gets them from the pattern half.
    QTest::newRow("rótulo sem parênteses")
        << "Imagens|*.png;*.bmp" << QStringList { "Imagens (*.png *.bmp)" };
    QTest::newRow("nenhum formato") << TextoFiltroImagens(QByteArrayList {})
                                    << QStringList { "All Files ()" };
}

void TesteImagem::filtrosNoFormatoDoQt()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, esperados);
    QCOMPARE(FiltrosQt(texto), esperados);
}

// Works on the formats installed where it runs, so it asserts only on bmp and png, which Qt reads
// without plug-ins. The space after *.bmp also checks that the semicolons were replaced.
void TesteImagem::filtroDestaMaquina()
{
    const QString texto = TextoFiltroImagens();
    QVERIFY(texto.startsWith(QStringLiteral("All Files (")));
    QVERIFY(texto.contains(QStringLiteral("*.png")));
    const QStringList filtros = FiltrosQt(texto);
    QVERIFY(filtros.first().startsWith(QStringLiteral("All Files (*.bmp ")));
    QVERIFY(filtros.contains(QStringLiteral("PNG Images (*.png)")));
}

QTEST_GUILESS_MAIN(TesteImagem)
#include "TesteImagem.moc"
