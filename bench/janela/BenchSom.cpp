/*
 * Measures what the station's sound costs a scan, in time and in memory. The parent starts the
 * program once per sound mode; the child fills a test store, opens the window, sends it 1000 scans
 * and prints eight numbers, which the parent splits and lays out as a table row. Sound goes to an
 * output that only notes when each piece arrives. Those times are shared with the scanning loop
 * under one mutex, since a piece may come from another thread.
 */
#include "bench/janela/BenchSom.h"

#include "bench/janela/ApoioBench.h"
#include "tests/support/JanelaTeste.h"
#include "voz/LocutorPadrao.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>

namespace {

using Relogio = std::chrono::steady_clock;

// When the first and the second piece of sound of a scan reached the output; nothing is kept.
class Cronometro {
public:
    // The factory keeps a pointer to this object and its outputs a reference, so the Cronometro
    // must outlive them all.
    FabricaSaida Fabrica()
    {
        return [this]() -> std::unique_ptr<SaidaAudio> { return std::make_unique<Saida>(*this); };
    }
    void Zerar()
    {
        std::lock_guard trava(m_Trava);
        m_Pedacos.clear();
    }
    // Empty while piece `i` has not arrived, which is what EsperarPedaco polls for.
    std::optional<Relogio::time_point> Pedaco(int i)
    {
        std::lock_guard trava(m_Trava);
        return i < int(m_Pedacos.size()) ? std::optional(m_Pedacos[size_t(i)]) : std::nullopt;
    }

private:
    class Saida : public SaidaAudio {
    public:
        explicit Saida(Cronometro& cronometro)
            : m_Cronometro(cronometro)
        { }
        void Tocar(const QByteArray&) override
        {
            std::lock_guard trava(m_Cronometro.m_Trava);
            // Two are enough to tell a beep from the speech after it; later pieces are ignored
            // until Zerar, so the list stays tiny.
            if (m_Cronometro.m_Pedacos.size() < 2)
                m_Cronometro.m_Pedacos.push_back(Relogio::now());
        }
        void Interromper() override { }

    private:
        Cronometro& m_Cronometro;
    };

    std::mutex m_Trava;
    std::vector<Relogio::time_point> m_Pedacos;
};

double Milissegundos(Relogio::time_point de, Relogio::time_point ate)
{
    return std::chrono::duration<double, std::milli>(ate - de).count();
}

// Peak resident memory of this process, in megabytes.
double PicoMemoriaMb()
{
#ifdef __linux__
    // A line such as "VmHWM:   204800 kB" loses its label and unit, and 204800 / 1024 gives 200.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& linha : status.readAll().split('\n'))
            if (linha.startsWith("VmHWM:"))
                return linha.mid(6).trimmed().split(' ').first().toDouble() / 1024;
#endif
    return 0;
}

// Waits for the scan's piece `i` of sound; the UI thread runs its event loop meanwhile, as between scans.
std::optional<double> EsperarPedaco(Cronometro& cronometro, int i, Relogio::time_point inicio)
{
    // Counted from Enter and not from this call, so waiting for the first and then the second
    // piece still ends two seconds after the scan.
    const auto limite = inicio + std::chrono::seconds(2);
    while (Relogio::now() < limite) {
        if (const auto quando = cronometro.Pedaco(i))
            return Milissegundos(inicio, *quando);
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    return std::nullopt;
}

struct Medidas {
    // The sound lists can be shorter than Pintura: a piece that does not come in time adds no
    // sample.
    std::vector<double> Pintura, PrimeiraAmostra, PrimeiraFala;
};

void Escanear(
    JanelaTeste& janela, int i, int produtos, bool voz, bool bip, Cronometro& cronometro, Medidas& medidas)
{
    QWindow* alvo = janela.Janela->windowHandle();
    // The multiplier spreads neighbouring scans over the store: with 1000 products, scans 1 and 2
    // ask for 919 and 838.
    for (QChar c : Codigo((i * 7919) % produtos))
        Soltar(alvo, Qt::Key(c.toUpper().unicode()), QString(c));
    // Cleared after the code is typed and before the clock starts, so that times left from the
    // previous scan are not taken for this one.
    cronometro.Zerar();
    const auto inicio = Relogio::now();
    Soltar(alvo, Qt::Key_Return, QStringLiteral("\r"));
    // repaint() paints before it returns, unlike update(), so the next reading includes the
    // painting.
    janela.Janela->repaint();
    medidas.Pintura.push_back(Milissegundos(inicio, Relogio::now()));
    if (const auto primeira = (voz || bip) ? EsperarPedaco(cronometro, 0, inicio) : std::nullopt)
        medidas.PrimeiraAmostra.push_back(*primeira);
    // With both sounds on, piece 0 counts as the beep and piece 1 as the speech; with voice alone,
    // piece 0 serves both lists.
    if (const auto fala = voz ? EsperarPedaco(cronometro, bip ? 1 : 0, inicio) : std::nullopt)
        medidas.PrimeiraFala.push_back(*fala);
    // The sentence is synthesised well before a next customer scans.
    if (voz)
        QThread::msleep(40);
}

QString Figuras(const std::vector<double>& tempos)
{
    // Two dashes stand in for the two numbers, so the child's line keeps its eight fields.
    if (tempos.empty())
        return QStringLiteral("- -");
    const Estatistica e = Calcular(tempos);
    return QStringLiteral("%1 %2").arg(e.p50, 0, 'f', 3).arg(e.p99, 0, 'f', 3);
}

} // namespace

int MedirSomNoProcesso(int produtos, const QString& modo)
{
    // "voz+bip" turns on both and "nenhum" neither.
    const bool voz = modo.contains(QLatin1String("voz"));
    const bool bip = modo.contains(QLatin1String("bip"));
    // Declared before the window so that it is destroyed after it: the outputs made for the window
    // refer to it.
    Cronometro cronometro;
    JanelaTeste janela;
    janela.CriarLoja({});
    PreencherLoja(janela.CaminhoLoja(), produtos);
    janela.Configurar(QStringLiteral("SomenteCodigoBarras=0\r\nEspera=3600\r\nVoz=%1\r\nBip=%2\r\n")
                          .arg(int(voz))
                          .arg(int(bip))
                          .toLatin1());
    janela.Criar();
    if (voz || bip)
        janela.Janela->DefinirFabricaLocutor(
            [&](bool comVoz) { return std::make_unique<LocutorPadrao>(comVoz, cronometro.Fabrica()); });
    if (!janela.Abrir())
        return 1;
    Medidas medidas;
    for (int i = 0; i < 1000; ++i) {
        Escanear(janela, i, produtos, voz, bip, cronometro, medidas);
        // True at i = 49, 99 and so on, 20 times in a run.
        if (i % 50 == 49)
            janela->Apagar();
    }
    const Estatistica pintura = Calcular(medidas.Pintura);
    // Three painting figures, two for each sound list and the memory: the parent counts on these
    // eight fields, separated by blanks.
    std::printf("%.3f %.3f %.3f %s %s %.1f\n", pintura.p50, pintura.p99, pintura.max,
        qPrintable(Figuras(medidas.PrimeiraAmostra)), qPrintable(Figuras(medidas.PrimeiraFala)),
        PicoMemoriaMb());
    return 0;
}

void ImprimirTabelaSom(const QString& programa, int produtos)
{
    std::printf(
        "\n| sound (1,000 found scans) | Enter -> painted p50 ms | p99 ms | max ms | Enter -> first sample "
        "p50 ms | p99 ms | Enter -> first speech sample p50 ms | p99 ms | peak RSS MB |\n"
        "|---|---|---|---|---|---|---|---|---|\n");
    double silencio = 0;
    // "nenhum" has to stay first, because its peak is the base for the difference shown in the
    // later rows.
    for (const QString& modo : { QStringLiteral("nenhum"), QStringLiteral("bip"), QStringLiteral("voz"),
             QStringLiteral("voz+bip") }) {
        QProcess filho;
        filho.start(programa, { QString::number(produtos), QStringLiteral("--som"), modo });
        filho.waitForFinished(-1);
        const QStringList f = QString::fromLatin1(filho.readAllStandardOutput()).simplified().split(u' ');
        // A child that could not start or open its window prints nothing, which splits into one
        // empty field and ends up here.
        if (f.size() != 8) {
            std::printf("| %s | failed |\n", qPrintable(modo));
            continue;
        }
        if (modo == QLatin1String("nenhum"))
            silencio = f[7].toDouble();
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s (%+.1f) |\n", qPrintable(modo),
            qPrintable(f[0]), qPrintable(f[1]), qPrintable(f[2]), qPrintable(f[3]), qPrintable(f[4]),
            qPrintable(f[5]), qPrintable(f[6]), qPrintable(f[7]), f[7].toDouble() - silencio);
    }
}
