// Reads back what the station said over a real sound server: the recording of the sink's monitor (16-bit
// mono at the station's own rate, so the samples pass unchanged) against each sentence synthesised alone.
//   vitrix_analise_fala duracoes <script>          milliseconds of each scan's sentence said alone
//   vitrix_analise_fala analisar <script> <recording.raw> <ns at its last sample> [--lacunas-informadas]
// The script has one scan a line: "<ns at Enter>\t<description>\t<price as decimal text>[\t<kind>]" (the
// time may be 0 for duracoes); kind "nao-localizado" is an unknown code (two low tones, then "Código não
// localizado"), "cortada" a found product whose sentence the next scan cuts. analisar prints a table and
// exits 1 when a scan's tone is not the one it should be (its first 20 ms may be missing: a new stream may
// lose them on the way to the sink), what was playing goes on more than 100 ms after Enter, a sentence is
// off its length by more than 10 % (a cut one: not shorter), a sentence carries a silence longer than 30 ms
// that it said alone does not have, or the first sound after Enter takes over 50 ms at the median. With
// --lacunas-informadas such silences are shown, not failed, and the length compared is the sentence's
// without them.
#include "voz/Frases.h"
#include "voz/SaidaAudio.h"
#include "voz/Sintetizador.h"
#include "voz/Tons.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int Taxa = SaidaAudio::TaxaAmostras;
constexpr double ToleranciaComprimento = 0.10;
constexpr int LacunaMaximaMs = 30;
constexpr double PrimeiroSomMedianoMaximoMs = 50;
// The recorded tone against the one made in memory: the root of the squared differences' sum, over the
// tone's own.
constexpr double DesvioMaximoTom = 0.05;
constexpr int PerdaMaximaTomMs = 20;
// Where the tone is looked for after Enter.
constexpr int BuscaTomMs = 500;
// The second of two beeps starts this long after the first: a beep and the pause between them.
constexpr int SegundoToqueMs = 250;
// How long what was playing may go on after a new scan's Enter.
constexpr double SomAnteriorMaximoMs = 100;

struct Leitura {
    qint64 EnterNs = 0;
    QString Frase;
    Locutor::Tom Tom = Locutor::Tom::Encontrado;
    bool Cortada = false;
};

int Amostras(int ms)
{
    return Taxa * ms / 1000;
}

double Ms(qint64 amostras)
{
    return 1000.0 * double(amostras) / Taxa;
}

qint64 DezMilesimos(const QString& preco)
{
    const QStringList partes = preco.split(QLatin1Char('.'));
    const QString fracao = QString(partes.value(1) + QStringLiteral("0000")).left(4);
    return partes.value(0).toLongLong() * 10000 + fracao.toLongLong();
}

std::vector<Leitura> LerRoteiro(const QString& caminho)
{
    QFile arquivo(caminho);
    std::vector<Leitura> leituras;
    if (!arquivo.open(QIODevice::ReadOnly))
        return leituras;
    QTextStream entrada(&arquivo);
    entrada.setEncoding(QStringConverter::Utf8);
    // Read to the end, not while atEnd(): a pipe has nothing buffered before its first line arrives.
    QString linha;
    while (entrada.readLineInto(&linha)) {
        const QStringList campos = linha.split(QLatin1Char('\t'));
        if (campos.size() < 3)
            continue;
        const QString tipo = campos.value(3);
        if (tipo == QLatin1String("nao-localizado"))
            leituras.push_back({ campos.at(0).toLongLong(), QStringLiteral("Código não localizado"),
                Locutor::Tom::Recusado, false });
        else
            leituras.push_back(
                { campos.at(0).toLongLong(), FraseProduto(campos.at(1), DezMilesimos(campos.at(2))),
                    Locutor::Tom::Encontrado, tipo == QLatin1String("cortada") });
    }
    return leituras;
}

std::vector<qint16> Sintetizada(Sintetizador& sintetizador, const QString& frase)
{
    std::vector<qint16> amostras;
    sintetizador.Sintetizar(frase, [&](const qint16* pedaco, int quantidade) {
        amostras.insert(amostras.end(), pedaco, pedaco + quantidade);
        return true;
    });
    return amostras;
}

// The silent runs (zero samples) strictly inside [inicio, fim), in samples.
std::vector<qint64> Silencios(const qint16* amostras, qint64 inicio, qint64 fim, qint64 minimo)
{
    std::vector<qint64> silencios;
    qint64 corrida = 0;
    for (qint64 i = inicio; i < fim; ++i) {
        if (amostras[i] == 0) {
            ++corrida;
            continue;
        }
        if (corrida >= minimo)
            silencios.push_back(corrida);
        corrida = 0;
    }
    return silencios;
}

struct Trecho {
    qint64 Inicio = -1;
    qint64 Fim = -1; // after the last sound
};

Trecho Som(const qint16* amostras, qint64 inicio, qint64 fim)
{
    Trecho trecho;
    for (qint64 i = inicio; i < fim; ++i)
        if (amostras[i] != 0) {
            trecho.Inicio = i;
            break;
        }
    for (qint64 i = fim - 1; i >= inicio && trecho.Inicio >= 0; --i)
        if (amostras[i] != 0) {
            trecho.Fim = i + 1;
            break;
        }
    return trecho;
}

struct Lacunas {
    qint64 Maior = 0;
    qint64 Total = 0;
};

// The silence the recording has and the sentence said alone lacks: each silence over 30 ms is matched, in
// order, with the reference's silence closest to it in length; what it has beyond that one was added on
// the way (a starved output plays zeros). The longest such addition, and all of them together.
Lacunas LacunasEstranhas(const std::vector<qint64>& gravadas, const std::vector<qint64>& referencia)
{
    Lacunas lacunas;
    size_t proxima = 0;
    for (qint64 lacuna : gravadas) {
        size_t melhor = referencia.size();
        for (size_t i = proxima; i < referencia.size(); ++i)
            if (melhor == referencia.size()
                || std::abs(referencia[i] - lacuna) < std::abs(referencia[melhor] - lacuna))
                melhor = i;
        qint64 acrescida = lacuna;
        if (melhor < referencia.size()) {
            proxima = melhor + 1;
            acrescida = std::max<qint64>(0, lacuna - referencia[melhor]);
        }
        lacunas.Maior = std::max(lacunas.Maior, acrescida);
        lacunas.Total += acrescida;
    }
    return lacunas;
}

// How far the recording from `inicio` is from the tone made in memory from its sample `desde` on: the root
// of the squared differences' sum over the tone's own; 1 or more when there is no sound to compare. A run
// of zeros in the recording where the tone has sound was added on the way and is stepped over, as a
// silence inside a sentence is counted as a gap, not as a different sound.
double DesvioTom(const qint16* gravacao, qint64 total, qint64 inicio, const QByteArray& tom, qint64 desde)
{
    constexpr qint64 MenorSilencioAcrescido = 8;
    const auto* referencia = reinterpret_cast<const qint16*>(tom.constData());
    const qint64 quantas = tom.size() / 2;
    if (inicio < 0 || desde >= quantas)
        return 1;
    double diferenca = 0;
    double energia = 0;
    qint64 g = inicio;
    for (qint64 r = desde; r < quantas; ++r, ++g) {
        if (referencia[r] != 0 && g < total && gravacao[g] == 0) {
            qint64 zeros = 0;
            while (g + zeros < total && gravacao[g + zeros] == 0)
                ++zeros;
            if (zeros >= MenorSilencioAcrescido)
                g += zeros;
        }
        if (g >= total)
            return 1;
        const double d = double(gravacao[g]) - referencia[r];
        diferenca += d * d;
        energia += double(referencia[r]) * referencia[r];
    }
    return energia > 0 ? std::sqrt(diferenca / energia) : 1;
}

struct TomOuvido {
    qint64 Inicio = -1; // where the tone's first sample would be in the recording
    qint64 Perdidas = 0; // samples of its start that never reached the sink
    double Desvio = 1;
    int Toques = 0; // how many of its beeps start where they should, sample for sample
};

constexpr int Chave = 8;
using Chaves = std::map<std::array<qint16, Chave>, qint64>;

// The tone's runs of Chave samples from each of its first PerdaMaximaTomMs (a new stream may lose its start
// on the way to the sink), and where each begins.
Chaves ChavesDoInicio(const QByteArray& tom)
{
    const auto* referencia = reinterpret_cast<const qint16*>(tom.constData());
    Chaves chaves;
    for (qint64 k = 1; k <= Amostras(PerdaMaximaTomMs); ++k) {
        std::array<qint16, Chave> chave;
        std::copy(referencia + k, referencia + k + Chave, chave.begin());
        chaves.emplace(chave, k);
    }
    return chaves;
}

// Where in [de, ate) the recording holds one of those runs: its place and the tone's sample it starts at.
std::pair<qint64, qint64> ProcurarChave(const qint16* gravacao, qint64 de, qint64 ate, const Chaves& chaves)
{
    for (qint64 p = std::max<qint64>(de, 0); p < ate - Chave; ++p) {
        if (gravacao[p] == 0)
            continue;
        std::array<qint16, Chave> chave;
        std::copy(gravacao + p, gravacao + p + Chave, chave.begin());
        const auto achada = chaves.find(chave);
        if (achada != chaves.end())
            return { p, achada->second };
    }
    return { -1, 0 };
}

// The scan's tone in the recording from Enter on. The samples pass unchanged, so the tone's own first
// samples mark where it is, whatever sound came before it (the end of a cut sentence); for two beeps, the
// second must start 250 ms after the first. Without such a run the tone is taken at the first sound, for
// the table to show how far off it is.
TomOuvido OuvirTom(const qint16* gravacao, qint64 inicio, qint64 fim, qint64 total, Locutor::Tom qual)
{
    const QByteArray tom = AmostrasTom(qual);
    const Chaves chaves = ChavesDoInicio(tom);
    const auto [lugar, desde]
        = ProcurarChave(gravacao, inicio, std::min(fim, inicio + Amostras(BuscaTomMs)), chaves);
    if (lugar < 0) {
        const Trecho som = Som(gravacao, inicio, fim);
        if (som.Inicio < 0)
            return {};
        return { som.Inicio - 1, 0, DesvioTom(gravacao, total, som.Inicio, tom, 1), 0 };
    }
    TomOuvido ouvido { lugar - desde, desde - 1, DesvioTom(gravacao, total, lugar, tom, desde), 1 };
    if (qual == Locutor::Tom::Recusado) {
        const qint64 segundo = ouvido.Inicio + Amostras(SegundoToqueMs);
        if (ProcurarChave(
                gravacao, segundo - Amostras(PerdaMaximaTomMs), segundo + Amostras(PerdaMaximaTomMs), chaves)
                .first
            >= 0)
            ++ouvido.Toques;
    }
    return ouvido;
}

// The last sound before the tone, in milliseconds after Enter: what was playing when the scan came in
// (the sentence it cut) and how long it went on; 0 when there was none.
double SomAnterior(const qint16* gravacao, qint64 inicio, qint64 tom)
{
    for (qint64 i = tom - 1; i >= inicio; --i)
        if (gravacao[i] != 0)
            return Ms(i + 1 - inicio);
    return 0;
}

int Duracoes(const std::vector<Leitura>& leituras)
{
    Sintetizador sintetizador;
    if (!sintetizador.Pronto() || sintetizador.TaxaAmostras() != Taxa)
        return 2;
    for (const Leitura& leitura : leituras) {
        const std::vector<qint16> amostras = Sintetizada(sintetizador, leitura.Frase);
        std::printf("%.0f\n", Ms(qint64(amostras.size())));
    }
    return 0;
}

int Analisar(const std::vector<Leitura>& leituras, const QString& caminhoGravacao, qint64 fimNs,
    bool lacunasInformadas)
{
    Sintetizador sintetizador;
    if (!sintetizador.Pronto() || sintetizador.TaxaAmostras() != Taxa || leituras.empty())
        return 2;
    QFile arquivo(caminhoGravacao);
    if (!arquivo.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray bytes = arquivo.readAll();
    const auto* gravacao = reinterpret_cast<const qint16*>(bytes.constData());
    const qint64 total = bytes.size() / 2;
    // The recording's clock: its last sample was taken when it was stopped.
    const qint64 inicioNs = fimNs - total * 1000000000 / Taxa;
    auto Indice
        = [&](qint64 ns) { return std::clamp<qint64>((ns - inicioNs) * Taxa / 1000000000, 0, total); };

    bool falhou = false;
    std::vector<double> atrasos;
    std::printf("%-4s %-60s %9s %9s %6s %8s %9s %5s %6s %9s %9s\n", "scan", "sentence", "alone ms",
        "heard ms", "ratio", "gap ms", "1st ms", "beeps", "tone", "lost ms", "before ms");
    for (size_t i = 0; i < leituras.size(); ++i) {
        const qint64 inicio = Indice(leituras[i].EnterNs);
        const qint64 fim = i + 1 < leituras.size() ? Indice(leituras[i + 1].EnterNs) : total;
        const std::vector<qint16> referencia = Sintetizada(sintetizador, leituras[i].Frase);
        const Trecho sozinha = Som(referencia.data(), 0, qint64(referencia.size()));
        const QByteArray amostrasTom = AmostrasTom(leituras[i].Tom);
        const TomOuvido ouvido = OuvirTom(gravacao, inicio, fim, total, leituras[i].Tom);
        const int toques = leituras[i].Tom == Locutor::Tom::Recusado ? 2 : 1;
        // Strict: the tone sample for sample. With silences only shown, a tone the way damaged is shown
        // too; each of its beeps must still begin where it should.
        const bool tomRuim
            = ouvido.Toques != toques || (!lacunasInformadas && ouvido.Desvio > DesvioMaximoTom);
        const Trecho frase
            = ouvido.Inicio < 0 ? Trecho() : Som(gravacao, ouvido.Inicio + amostrasTom.size() / 2, fim);
        const double anterior = ouvido.Inicio < 0 ? 0 : SomAnterior(gravacao, inicio, ouvido.Inicio);
        double razao = 0;
        Lacunas lacunas;
        if (frase.Inicio >= 0 && sozinha.Inicio >= 0) {
            razao = double(frase.Fim - frase.Inicio) / double(sozinha.Fim - sozinha.Inicio);
            lacunas
                = LacunasEstranhas(Silencios(gravacao, frase.Inicio, frase.Fim, Amostras(LacunaMaximaMs) + 1),
                    Silencios(referencia.data(), sozinha.Inicio, sozinha.Fim, 1));
            // Silences shown, not failed: the sentence's own sound is what must be as long as alone.
            if (lacunasInformadas)
                razao
                    = double(frase.Fim - frase.Inicio - lacunas.Total) / double(sozinha.Fim - sozinha.Inicio);
        }
        const double atraso = ouvido.Inicio < 0 ? -1 : Ms(ouvido.Inicio + 1 + ouvido.Perdidas - inicio);
        if (atraso >= 0)
            atrasos.push_back(atraso);
        const bool comprimentoRuim = leituras[i].Cortada ? razao > 1 - ToleranciaComprimento
                                                         : std::abs(razao - 1) > ToleranciaComprimento;
        const bool lacunaRuim = !lacunasInformadas && lacunas.Maior > Amostras(LacunaMaximaMs);
        const bool ruim
            = frase.Inicio < 0 || comprimentoRuim || lacunaRuim || tomRuim || anterior > SomAnteriorMaximoMs;
        falhou = falhou || ruim;
        std::printf("%-4zu %-60s %9.0f %9.0f %6.3f %8.1f %9.0f %5d %6.3f %9.1f %9.1f%s%s\n", i + 1,
            leituras[i].Frase.left(60).toUtf8().constData(), Ms(sozinha.Fim - sozinha.Inicio),
            frase.Inicio < 0 ? 0.0 : Ms(frase.Fim - frase.Inicio), razao, Ms(lacunas.Maior), atraso,
            ouvido.Toques, ouvido.Desvio, Ms(ouvido.Perdidas), anterior, leituras[i].Cortada ? "  (cut)" : "",
            ruim ? "  FAIL" : "");
    }
    std::sort(atrasos.begin(), atrasos.end());
    if (atrasos.empty())
        return 1;
    const double mediana = atrasos[atrasos.size() / 2];
    std::printf("first audio after Enter: p50 %.0f ms, max %.0f ms (%zu scans)%s\n", mediana, atrasos.back(),
        atrasos.size(), mediana > PrimeiroSomMedianoMaximoMs ? "  FAIL" : "");
    return falhou || mediana > PrimeiroSomMedianoMaximoMs ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    const QStringList argumentos = aplicacao.arguments();
    if (argumentos.size() == 3 && argumentos.at(1) == QLatin1String("duracoes"))
        return Duracoes(LerRoteiro(argumentos.at(2)));
    const bool lacunasInformadas
        = argumentos.size() == 6 && argumentos.at(5) == QLatin1String("--lacunas-informadas");
    if ((argumentos.size() == 5 || lacunasInformadas) && argumentos.at(1) == QLatin1String("analisar"))
        return Analisar(
            LerRoteiro(argumentos.at(2)), argumentos.at(3), argumentos.at(4).toLongLong(), lacunasInformadas);
    std::fprintf(stderr,
        "usage: vitrix_analise_fala duracoes <script> | analisar <script> <recording> <end ns> "
        "[--lacunas-informadas]\n");
    return 2;
}
