// Peak memory of the station with a big logo against the station without one, each measured in a
// process of its own: the whole start-up on the offscreen screen, and the logo's reading alone for a
// 4K screen. Prints a table; asserts nothing.
#include "app/Aplicacao.h"
#include "app/TfrmInicial.h"
#include "logo/Imagem.h"
#include "tests/support/JanelaTeste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
// psapi.h needs the types of windows.h.
#include <psapi.h>
#endif

namespace {

// The process's own peak resident memory (Linux: VmHWM, which, unlike ru_maxrss, starts afresh at exec).
double PicoMemoriaMb()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS contadores {};
    GetProcessMemoryInfo(GetCurrentProcess(), &contadores, sizeof(contadores));
    return double(contadores.PeakWorkingSetSize) / (1024.0 * 1024.0);
#else
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linha : estado.readAll().split('\n')) {
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
#endif
}

// A photo-like picture: a gradient in colour, so that neither the file nor its decoding is trivial.
void GravarFoto(const QString& caminho, const QSize& tamanho, const char* formato)
{
    QImage imagem(tamanho, QImage::Format_RGB888);
    QPainter pintor(&imagem);
    QLinearGradient gradiente(0, 0, tamanho.width(), tamanho.height());
    gradiente.setColorAt(0, Qt::darkBlue);
    gradiente.setColorAt(0.5, Qt::yellow);
    gradiente.setColorAt(1, Qt::darkRed);
    pintor.fillRect(imagem.rect(), gradiente);
    pintor.end();
    imagem.save(caminho, formato, 90);
}

// Child: "janela <logo>" starts the station with that logo (empty: none); "leitura <logo>" only reads
// it for a 3840 x 2160 screen. Prints the peak in MB and the milliseconds taken.
int Filho(const QString& modo, const QString& logotipo)
{
    QElapsedTimer relogio;
    double milissegundos = 0;
    if (modo == QLatin1String("janela")) {
        JanelaTeste janela;
        janela.Configurar(logotipo.isEmpty() ? QByteArray() : "Logotipo=" + logotipo.toUtf8() + "\r\n");
        relogio.start();
        if (!janela.Abrir())
            return 1;
        janela->Janela.grab();
        milissegundos = double(relogio.nsecsElapsed()) / 1e6;
    } else if (!logotipo.isEmpty()) {
        relogio.start();
        const QImage imagem = CarregarImagemArquivo(logotipo, QSize(3840, 2160));
        milissegundos = double(relogio.nsecsElapsed()) / 1e6;
        std::fprintf(stderr, "%dx%d\n", imagem.width(), imagem.height());
    }
    std::printf("%.1f %.1f\n", PicoMemoriaMb(), milissegundos);
    return 0;
}

struct Medida {
    double PicoMb = -1;
    double Milissegundos = -1;
};

Medida Medir(const QString& modo, const QString& logotipo)
{
    QProcess filho;
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--filho"), modo, logotipo });
    filho.waitForFinished(-1);
    const QStringList campos = QString::fromLatin1(filho.readAllStandardOutput()).split(QLatin1Char(' '));
    if (filho.exitCode() != 0 || campos.size() != 2)
        return {};
    return { campos.at(0).toDouble(), campos.at(1).toDouble() };
}

void Linha(const char* caso, const Medida& medida, const Medida& base)
{
    std::printf("| %s | %.1f | %+.1f | %.0f |\n", caso, medida.PicoMb, medida.PicoMb - base.PicoMb,
        medida.Milissegundos);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacao aplicacao(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments();
    if (argumentos.size() == 4 && argumentos.at(1) == QLatin1String("--filho"))
        return Filho(argumentos.at(2), argumentos.at(3));

    QTemporaryDir pasta;
    const QString png = pasta.filePath(QStringLiteral("foto-9000x9000.png"));
    const QString jpeg = pasta.filePath(QStringLiteral("foto-12000x8000.jpg"));
    GravarFoto(png, QSize(9000, 9000), "PNG");
    GravarFoto(jpeg, QSize(12000, 8000), "JPEG");
    std::printf("files: PNG 9000x9000 %.1f MB, JPEG 12000x8000 %.1f MB\n\n",
        double(QFile(png).size()) / 1048576.0, double(QFile(jpeg).size()) / 1048576.0);

    const Medida semLogo = Medir(QStringLiteral("janela"), QString());
    std::printf(
        "| station start-up (offscreen 800x800) | peak MB | vs. no logo MB | ms |\n|---|---|---|---|\n");
    Linha("no logo", semLogo, semLogo);
    Linha("PNG 9000x9000", Medir(QStringLiteral("janela"), png), semLogo);
    Linha("JPEG 12000x8000", Medir(QStringLiteral("janela"), jpeg), semLogo);

    const Medida nada = Medir(QStringLiteral("leitura"), QString());
    std::printf(
        "\n| logo read alone (3840x2160 screen) | peak MB | vs. no reading MB | ms |\n|---|---|---|---|\n");
    Linha("nothing read", nada, nada);
    Linha("PNG 9000x9000", Medir(QStringLiteral("leitura"), png), nada);
    Linha("JPEG 12000x8000", Medir(QStringLiteral("leitura"), jpeg), nada);
    return 0;
}
