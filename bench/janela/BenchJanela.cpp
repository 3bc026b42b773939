// Times what a customer waits for: from the Enter release to the new row painted, on a large store,
// and the cost of adding a row to a short and to a long list. Prints a table; asserts nothing.
#include "app/Aplicacao.h"
#include "app/TfrmInicial.h"
#include "tests/support/JanelaTeste.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString Codigo(int i)
{
    // Padded with zeros to seven digits: 42 gives P0000042.
    return QStringLiteral("P%1").arg(i, 7, 10, QLatin1Char('0'));
}

// Needs the table tabest1 to exist already with three columns. The connection has a name of its
// own, so it leaves the default one alone.
void PreencherLoja(const QString& caminho, int produtos)
{
    {
        QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        banco.setDatabaseName(caminho);
        banco.open();
        QSqlQuery consulta(banco);
        // One transaction for all the rows: outside it SQLite would commit each insert by itself,
        // far too slow for a million.
        banco.transaction();
        consulta.prepare(QStringLiteral("insert into tabest1 values (?, ?, ?)"));
        for (int i = 0; i < produtos; ++i) {
            consulta.addBindValue(Codigo(i));
            consulta.addBindValue(QStringLiteral("Produto de teste número %1").arg(i));
            consulta.addBindValue(
                QStringLiteral("%1.%2").arg(i % 1000).arg(i % 10000, 4, 10, QLatin1Char('0')));
            consulta.exec();
        }
        banco.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}

struct Estatistica {
    double p50, p99, max;
};

Estatistica Calcular(std::vector<double> amostras)
{
    std::sort(amostras.begin(), amostras.end());
    // Takes a sample that was really measured, with no interpolation: of 1000 sorted samples, p50
    // is the one at index 500 and p99 the one at index 990.
    auto posicao
        = [&](double q) { return amostras[std::min(amostras.size() - 1, size_t(q * amostras.size()))]; };
    return { posicao(0.50), posicao(0.99), amostras.back() };
}

void Soltar(QWindow* janela, Qt::Key tecla, const QString& texto)
{
    QKeyEvent solta(QEvent::KeyRelease, tecla, {}, texto);
    QCoreApplication::sendEvent(janela, &solta);
}

// Milliseconds from the Enter release to the window painted, per scan.
std::vector<double> MedirLeituras(JanelaTeste& janela, int leituras, bool encontrados, int produtos)
{
    std::vector<double> tempos;
    QWindow* alvo = janela.Janela->windowHandle();
    for (int i = 0; i < leituras; ++i) {
        // The stride spreads the lookups over the store instead of reading neighbouring rows: with
        // 1,000,000 products, scan 200 asks for P0583800. Codes starting with X miss every product
        // filled in here, as those start with P.
        const QString codigo = encontrados ? Codigo((i * 7919) % produtos) : QStringLiteral("X%1").arg(i);
        for (QChar c : codigo)
            Soltar(alvo, Qt::Key(c.toUpper().unicode()), QString(c));
        QElapsedTimer relogio;
        // Started once the code is typed, so only the Enter and what follows it are timed.
        relogio.start();
        Soltar(alvo, Qt::Key_Return, QStringLiteral("\r"));
        // Paints before returning, where update() would only queue the paint and leave it out of
        // the sample.
        janela.Janela->repaint();
        tempos.push_back(relogio.nsecsElapsed() / 1e6);
        // Called directly instead of waiting for its timer, and after the sample is taken, so it
        // costs the figures nothing.
        janela->TimerMensagemTimer();
        // After scans 50, 100 and so on, so that rows found earlier do not pile up over the run.
        if (i % 50 == 49)
            janela->Apagar();
    }
    return tempos;
}

// A stuck key or a scanner without its Enter: microseconds per accepted character, and milliseconds from
// the Enter to the message painted.
std::pair<double, double> MedirCodigoEnorme(JanelaTeste& janela, int caracteres)
{
    QWindow* alvo = janela.Janela->windowHandle();
    QElapsedTimer relogio;
    relogio.start();
    for (int i = 0; i < caracteres; ++i)
        Soltar(alvo, Qt::Key_7, QStringLiteral("7"));
    // Nanoseconds to microseconds, then per key: 5,000,000 ns over 1000 keys is 5 us.
    const double porCaractere = relogio.nsecsElapsed() / 1e3 / caracteres;
    // The Enter gets a span of its own, apart from the typing.
    relogio.restart();
    Soltar(alvo, Qt::Key_Return, QStringLiteral("\r"));
    janela.Janela->repaint();
    const double mensagem = relogio.nsecsElapsed() / 1e6;
    janela->TimerMensagemTimer();
    return { porCaractere, mensagem };
}

// Microseconds per AdicionarLinha with a list already holding `existentes` rows.
double MedirAdicionar(JanelaTeste& janela, int existentes, int repeticoes)
{
    // Starts from an empty list, so the rows added next are the only ones.
    janela->Apagar();
    for (int i = 0; i < existentes; ++i)
        janela->AdicionarLinha(QStringLiteral("Linha"), 10000);
    QElapsedTimer relogio;
    relogio.start();
    // The timed rows lengthen the list too: from 10 rows, 200 repetitions end at 210. No repaint
    // is forced here, unlike in the scan timings.
    for (int i = 0; i < repeticoes; ++i)
        janela->AdicionarLinha(QStringLiteral("Linha"), 10000);
    return relogio.nsecsElapsed() / 1e3 / repeticoes;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application is built, as Qt picks its platform plug-in then. Offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacao aplicacao(argc, argv);
    // Must be at least 1, since the found codes are taken modulo this count.
    const int produtos = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const int leituras = 1000;

    JanelaTeste janela;
    QElapsedTimer relogio;
    relogio.start();
    janela.CriarLoja({});
    // After CriarLoja, since the inserts need its table, and before the window starts.
    PreencherLoja(janela.CaminhoLoja(), produtos);
    const double construcao = relogio.elapsed() / 1000.0;
    janela.Configurar("SomenteCodigoBarras=0\r\nEspera=3600\r\n");
    if (!janela.Iniciar()) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }

    const Estatistica achados = Calcular(MedirLeituras(janela, leituras, true, produtos));
    const Estatistica faltas = Calcular(MedirLeituras(janela, leituras, false, produtos));
    // Same number of timed rows for both lengths, so the two averages compare directly.
    const double curta = MedirAdicionar(janela, 10, 200);
    const double longa = MedirAdicionar(janela, 10000, 200);
    // A hundredfold difference in length shows whether the cost per character grows with the code
    // already typed.
    const auto [curtoPorCaractere, curtoMensagem] = MedirCodigoEnorme(janela, 1000);
    const auto [longoPorCaractere, longoMensagem] = MedirCodigoEnorme(janela, 100000);

    std::printf("store: %d products, built in %.1f s\n\n", produtos, construcao);
    std::printf("| scan (Enter release -> painted) | p50 ms | p99 ms | max ms |\n|---|---|---|---|\n");
    std::printf("| found     | %.3f | %.3f | %.3f |\n", achados.p50, achados.p99, achados.max);
    std::printf("| not found | %.3f | %.3f | %.3f |\n\n", faltas.p50, faltas.p99, faltas.max);
    std::printf("| AdicionarLinha | us per row |\n|---|---|\n");
    // A ratio near 1 means that adding a row costs the same however long the list is; 3.0 us
    // against 2.0 us would print 1.50.
    std::printf("| after 10 rows     | %.1f |\n| after 10,000 rows | %.1f |\n| ratio | %.2f |\n", curta,
        longa, longa / curta);
    std::printf(
        "\n| code without Enter | us per character | Enter -> message painted, ms |\n|---|---|---|\n");
    std::printf("| 1,000 characters   | %.2f | %.1f |\n", curtoPorCaractere, curtoMensagem);
    std::printf("| 100,000 characters | %.2f | %.1f |\n", longoPorCaractere, longoMensagem);
    return 0;
}
