#include "tests/e2e/AnaliseFala.h"

#include "voz/SaidaAudio.h"
#include "voz/Tons.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>

namespace AnaliseFala {
namespace {

constexpr int Taxa = SaidaAudio::TaxaAmostras;
constexpr double ToleranciaComprimento = 0.10;
constexpr int LacunaMaximaMs = 30;
constexpr double PrimeiroSomMedianoMaximoMs = 50;
// The recorded tone against the one made in memory: the root of the squared differences' sum, over the
// tone's own.
constexpr double DesvioMaximoTom = 0.05;
// A new stream may lose its first milliseconds on the way to the sink.
constexpr int PerdaMaximaTomMs = 20;
// Where the tone is looked for after Enter.
constexpr int BuscaTomMs = 500;
// How long what was playing may go on after a new scan's Enter.
constexpr double SomAnteriorMaximoMs = 100;
// How long before where its Enter falls a tone is looked for, besides what that drift could shift it.
constexpr int FolgaAntesMs = 20;
// Tones found over a shorter stretch than this leave the drift unmeasured, and too small to matter.
constexpr double VaoMinimoAjusteNs = 20e9;
// Zeros in the recording where the tone has sound, this many or more: a gap added on the way, not a
// different sound. They also part a tone's beeps.
constexpr qint64 MenorSilencioAcrescido = 8;

int Amostras(int ms)
{
    return Taxa * ms / 1000;
}

double Ms(qint64 amostras)
{
    return 1000.0 * double(amostras) / Taxa;
}

// Where a time on the scans' clock falls in the recording: counted back from its last sample at the
// recorder's rate.
struct Relogio {
    qint64 FimNs = 0;
    qint64 Total = 0;
    double TaxaGravador = Taxa;

    qint64 Indice(qint64 ns) const
    {
        return std::clamp<qint64>(Total - std::llround(double(FimNs - ns) * TaxaGravador / 1e9), 0, Total);
    }
};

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
    for (qint64 i = std::max<qint64>(inicio, 0); i < fim; ++i)
        if (amostras[i] != 0) {
            trecho.Inicio = i;
            break;
        }
    for (qint64 i = fim - 1; i >= trecho.Inicio && trecho.Inicio >= 0; --i)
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
double DesvioTom(
    const qint16* gravacao, qint64 total, qint64 inicio, const std::vector<qint16>& tom, qint64 desde)
{
    const qint64 quantas = qint64(tom.size());
    if (inicio < 0 || desde >= quantas)
        return 1;
    double diferenca = 0;
    double energia = 0;
    qint64 g = inicio;
    for (qint64 r = desde; r < quantas; ++r, ++g) {
        if (tom[r] != 0 && g < total && gravacao[g] == 0) {
            qint64 zeros = 0;
            while (g + zeros < total && gravacao[g + zeros] == 0)
                ++zeros;
            if (zeros >= MenorSilencioAcrescido)
                g += zeros;
        }
        if (g >= total)
            return 1;
        const double d = double(gravacao[g]) - tom[r];
        diferenca += d * d;
        energia += double(tom[r]) * tom[r];
    }
    return energia > 0 ? std::sqrt(diferenca / energia) : 1;
}

constexpr int Chave = 8;
using Chaves = std::map<std::array<qint16, Chave>, qint64>;

// One beep of a tone: its sound's samples [Inicio, Fim) in the tone, and the runs of Chave samples that
// occur once in it, each with the sample it starts at. A sine repeats (1568 Hz and 392 Hz both every 225
// samples at 22050 Hz), so only its ramps are there: a run from the steady part would align a tone
// whose start was lost a whole period off.
struct Toque {
    qint64 Inicio = 0;
    qint64 Fim = 0;
    Chaves Unicas;
};

struct ModeloTom {
    std::vector<qint16> Amostras;
    std::vector<Toque> Toques;
};

ModeloTom Modelo(Locutor::Tom qual)
{
    const QByteArray bytes = AmostrasTom(qual);
    ModeloTom modelo;
    modelo.Amostras.resize(size_t(bytes.size()) / 2);
    std::memcpy(modelo.Amostras.data(), bytes.constData(), modelo.Amostras.size() * 2);
    const std::vector<qint16>& a = modelo.Amostras;
    const qint64 n = qint64(a.size());
    for (qint64 i = 0; i < n;) {
        while (i < n && a[i] == 0)
            ++i;
        if (i == n)
            break;
        Toque toque { i, i + 1, {} };
        for (qint64 zeros = 0; i < n && zeros < MenorSilencioAcrescido; ++i) {
            zeros = a[i] == 0 ? zeros + 1 : 0;
            if (zeros == 0)
                toque.Fim = i + 1;
        }
        std::map<std::array<qint16, Chave>, std::pair<qint64, int>> vistas;
        for (qint64 k = toque.Inicio; k + Chave <= toque.Fim; ++k) {
            std::array<qint16, Chave> chave;
            std::copy(a.begin() + k, a.begin() + k + Chave, chave.begin());
            auto [lugar, nova] = vistas.try_emplace(chave, k, 0);
            ++lugar->second.second;
        }
        for (const auto& [chave, vista] : vistas)
            if (vista.second == 1)
                toque.Unicas.emplace(chave, vista.first);
        modelo.Toques.push_back(std::move(toque));
    }
    return modelo;
}

struct Achado {
    qint64 Inicio = -1; // where the tone's sample 0 falls in the recording
    qint64 Primeira = -1; // the tone's first sample heard
};

// The first place in [de, ate) where the recording holds one of the beep's own runs; from there matched
// back sample for sample to the first of the beep's samples that reached the sink.
Achado ProcurarToque(
    const qint16* gravacao, qint64 de, qint64 ate, const std::vector<qint16>& tom, const Toque& toque)
{
    for (qint64 p = std::max<qint64>(de, 0); p + Chave <= ate; ++p) {
        if (gravacao[p] == 0)
            continue;
        std::array<qint16, Chave> chave;
        std::copy(gravacao + p, gravacao + p + Chave, chave.begin());
        const auto achada = toque.Unicas.find(chave);
        if (achada == toque.Unicas.end())
            continue;
        const qint64 inicio = p - achada->second;
        qint64 primeira = achada->second;
        while (primeira > toque.Inicio && inicio + primeira > 0
            && gravacao[inicio + primeira - 1] == tom[size_t(primeira - 1)])
            --primeira;
        return { inicio, primeira };
    }
    return {};
}

struct TomOuvido {
    bool ComSom = false; // some sound after Enter
    bool Achado = false; // its first beep found sample for sample
    qint64 Inicio = 0; // where the tone's sample 0 falls in the recording
    qint64 Primeira = 0; // the tone's first sample heard
    double Desvio = 1;
    int Toques = 0; // how many of its beeps start where they should, with less than 20 ms lost

    qint64 PrimeiraNaGravacao() const { return Inicio + Primeira; }
};

// The scan's tone in [de, ate), which may begin before Enter (`entrada`) as the recorder's clock has it.
// The samples pass unchanged, so the tone's own ramps mark where it is, whatever sound came before it
// (the end of a cut sentence); each further beep must start where the tone has it, within 20 ms. Without
// such a run the tone is taken at the first sound after Enter, for the table to show how far off it is.
TomOuvido OuvirTom(const qint16* gravacao, qint64 total, qint64 de, qint64 ate, qint64 entrada, qint64 fim,
    const ModeloTom& modelo)
{
    const Toque& primeiro = modelo.Toques.front();
    const qint64 tolerancia = Amostras(PerdaMaximaTomMs);
    const Achado achado = ProcurarToque(gravacao, de, ate, modelo.Amostras, primeiro);
    if (achado.Primeira < 0) {
        const Trecho som = Som(gravacao, entrada, fim);
        if (som.Inicio < 0)
            return {};
        return { true, false, som.Inicio - primeiro.Inicio, primeiro.Inicio,
            DesvioTom(gravacao, total, som.Inicio, modelo.Amostras, primeiro.Inicio), 0 };
    }
    TomOuvido ouvido { true, true, achado.Inicio, achado.Primeira,
        DesvioTom(gravacao, total, achado.Inicio + achado.Primeira, modelo.Amostras, achado.Primeira), 0 };
    if (achado.Primeira - primeiro.Inicio < tolerancia)
        ++ouvido.Toques;
    for (size_t t = 1; t < modelo.Toques.size(); ++t) {
        const Toque& toque = modelo.Toques[t];
        const Achado outro = ProcurarToque(gravacao, ouvido.Inicio + toque.Inicio - tolerancia,
            std::min(total, ouvido.Inicio + toque.Fim + tolerancia), modelo.Amostras, toque);
        if (outro.Primeira >= 0 && std::abs(outro.Inicio - ouvido.Inicio) <= tolerancia
            && outro.Primeira - toque.Inicio < tolerancia)
            ++ouvido.Toques;
    }
    return ouvido;
}

// Every scan's tone. Each is looked for from before where the clock puts its Enter, by as much as the
// drift allowed could shift it, but not before the previous scan's tone ends: a found product's tone is
// the same every time.
std::vector<TomOuvido> OuvirTons(const std::vector<Leitura>& leituras, const qint16* gravacao,
    const Relogio& relogio, const ModeloTom& encontrado, const ModeloTom& recusado)
{
    std::vector<TomOuvido> tons;
    qint64 depoisDoAnterior = 0;
    for (size_t i = 0; i < leituras.size(); ++i) {
        const ModeloTom& modelo = leituras[i].Tom == Locutor::Tom::Recusado ? recusado : encontrado;
        const qint64 entrada = relogio.Indice(leituras[i].EnterNs);
        const qint64 proxima
            = i + 1 < leituras.size() ? relogio.Indice(leituras[i + 1].EnterNs) : relogio.Total;
        const qint64 folga = Amostras(FolgaAntesMs)
            + std::llround(DerivaMaxima * double(relogio.FimNs - leituras[i].EnterNs) * Taxa / 1e9);
        const qint64 de = std::max(entrada - folga, depoisDoAnterior);
        const qint64 ate = std::min(proxima, entrada + Amostras(BuscaTomMs));
        tons.push_back(OuvirTom(gravacao, relogio.Total, de, ate, entrada, proxima, modelo));
        depoisDoAnterior = tons.back().Achado ? tons.back().Inicio + qint64(modelo.Amostras.size()) : entrada;
    }
    return tons;
}

// The recorder's rate from the tones found: the median slope of a tone's place against its Enter over
// pairs of scans at least a third of the stretch apart (Theil and Sen's estimate). An answer's own time
// enters a slope only by how much it differs from the other scan's, over the time between them, and the
// median leaves out the pairs with a slow answer.
double TaxaMedida(const std::vector<Leitura>& leituras, const std::vector<TomOuvido>& tons, int& usados)
{
    std::vector<std::pair<qint64, qint64>> pontos;
    for (size_t i = 0; i < tons.size(); ++i)
        if (tons[i].Achado)
            pontos.emplace_back(leituras[i].EnterNs, tons[i].Inicio);
    usados = int(pontos.size());
    if (pontos.size() < 2 || double(pontos.back().first - pontos.front().first) < VaoMinimoAjusteNs)
        return Taxa;
    const double minimo = double(pontos.back().first - pontos.front().first) / 3;
    std::vector<double> inclinacoes;
    for (size_t i = 0; i < pontos.size(); ++i)
        for (size_t j = i + 1; j < pontos.size(); ++j) {
            const double ns = double(pontos[j].first - pontos[i].first);
            if (ns >= minimo)
                inclinacoes.push_back(double(pontos[j].second - pontos[i].second) * 1e9 / ns);
        }
    std::nth_element(
        inclinacoes.begin(), inclinacoes.begin() + qsizetype(inclinacoes.size() / 2), inclinacoes.end());
    return inclinacoes[inclinacoes.size() / 2];
}

// The last sound before the tone, in milliseconds after Enter: what was playing when the scan came in
// (the sentence it cut) and how long it went on; 0 when there was none.
double SomAnteriorMs(const qint16* gravacao, qint64 inicio, qint64 tom)
{
    for (qint64 i = tom - 1; i >= inicio; --i)
        if (gravacao[i] != 0)
            return Ms(i + 1 - inicio);
    return 0;
}

} // namespace

bool Resultado::Falhou() const
{
    const auto comSom = [](const Linha& linha) { return linha.ComSom; };
    if (PrimeiroSomLento || std::none_of(Linhas.begin(), Linhas.end(), comSom))
        return true;
    return std::any_of(Linhas.begin(), Linhas.end(), [](const Linha& linha) { return linha.Motivos != 0; });
}

Resultado Analisar(const std::vector<Leitura>& leituras, const std::vector<std::vector<qint16>>& sozinhas,
    const qint16* gravacao, qint64 total, qint64 fimNs, bool lacunasInformadas)
{
    Resultado resultado;
    if (leituras.empty() || sozinhas.size() != leituras.size())
        return resultado;
    const ModeloTom encontrado = Modelo(Locutor::Tom::Encontrado);
    const ModeloTom recusado = Modelo(Locutor::Tom::Recusado);
    // The tones where the recorder's nominal rate puts each Enter; then, with the rate they show, again.
    Relogio relogio { fimNs, total, double(Taxa) };
    std::vector<TomOuvido> tons = OuvirTons(leituras, gravacao, relogio, encontrado, recusado);
    resultado.TaxaMedida = TaxaMedida(leituras, tons, resultado.TonsAjustados);
    relogio.TaxaGravador
        = std::clamp(resultado.TaxaMedida, Taxa * (1 - DerivaMaxima), Taxa * (1 + DerivaMaxima));
    resultado.TaxaGravador = relogio.TaxaGravador;
    tons = OuvirTons(leituras, gravacao, relogio, encontrado, recusado);

    std::vector<double> atrasos;
    for (size_t i = 0; i < leituras.size(); ++i) {
        const Leitura& leitura = leituras[i];
        const ModeloTom& modelo = leitura.Tom == Locutor::Tom::Recusado ? recusado : encontrado;
        const TomOuvido& ouvido = tons[i];
        const qint64 entrada = relogio.Indice(leitura.EnterNs);
        // A sentence runs up to the next tone as heard, which the clock may put before that scan's Enter.
        qint64 fim = total;
        if (i + 1 < leituras.size())
            fim = tons[i + 1].Achado ? tons[i + 1].PrimeiraNaGravacao()
                                     : relogio.Indice(leituras[i + 1].EnterNs);
        const std::vector<qint16>& referencia = sozinhas[i];
        const Trecho sozinha = Som(referencia.data(), 0, qint64(referencia.size()));
        const int toques = int(modelo.Toques.size());
        Linha linha;
        // Strict: the tone sample for sample. With silences only shown, a tone the way damaged is shown
        // too; each of its beeps must still begin where it should.
        if (ouvido.Toques != toques || (!lacunasInformadas && ouvido.Desvio > DesvioMaximoTom))
            linha.Motivos |= TomErrado;
        const Trecho frase = ouvido.ComSom
            ? Som(gravacao, std::min(fim, ouvido.Inicio + qint64(modelo.Amostras.size())), fim)
            : Trecho();
        linha.AnteriorMs = ouvido.ComSom ? SomAnteriorMs(gravacao, entrada, ouvido.PrimeiraNaGravacao()) : 0;
        Lacunas lacunas;
        if (frase.Inicio >= 0 && sozinha.Inicio >= 0) {
            linha.Razao = double(frase.Fim - frase.Inicio) / double(sozinha.Fim - sozinha.Inicio);
            lacunas
                = LacunasEstranhas(Silencios(gravacao, frase.Inicio, frase.Fim, Amostras(LacunaMaximaMs) + 1),
                    Silencios(referencia.data(), sozinha.Inicio, sozinha.Fim, 1));
            // Silences shown, not failed: the sentence's own sound is what must be as long as alone.
            if (lacunasInformadas)
                linha.Razao
                    = double(frase.Fim - frase.Inicio - lacunas.Total) / double(sozinha.Fim - sozinha.Inicio);
        }
        linha.ComSom = ouvido.ComSom;
        if (ouvido.ComSom) {
            linha.PrimeiroSomMs = Ms(ouvido.PrimeiraNaGravacao() - entrada);
            atrasos.push_back(linha.PrimeiroSomMs);
        }
        if (frase.Inicio < 0)
            linha.Motivos |= SemFrase;
        if (leitura.Cortada ? linha.Razao > 1 - ToleranciaComprimento
                            : std::abs(linha.Razao - 1) > ToleranciaComprimento)
            linha.Motivos |= Comprimento;
        if (!lacunasInformadas && lacunas.Maior > Amostras(LacunaMaximaMs))
            linha.Motivos |= Lacuna;
        if (linha.AnteriorMs > SomAnteriorMaximoMs)
            linha.Motivos |= SomAnterior;
        linha.SozinhaMs = Ms(sozinha.Fim - sozinha.Inicio);
        linha.OuvidaMs = frase.Inicio < 0 ? 0.0 : Ms(frase.Fim - frase.Inicio);
        linha.LacunaMs = Ms(lacunas.Maior);
        linha.Toques = ouvido.Toques;
        linha.Desvio = ouvido.Desvio;
        linha.PerdidasMs = ouvido.ComSom ? Ms(ouvido.Primeira - modelo.Toques.front().Inicio) : 0;
        resultado.Linhas.push_back(linha);
    }
    std::sort(atrasos.begin(), atrasos.end());
    if (!atrasos.empty()) {
        resultado.PrimeiroSomMediano = atrasos[atrasos.size() / 2];
        resultado.PrimeiroSomLento = resultado.PrimeiroSomMediano > PrimeiroSomMedianoMaximoMs;
    }
    return resultado;
}

QString NomesMotivos(unsigned motivos)
{
    static const std::pair<Motivo, const char*> nomes[]
        = { { SemFrase, "no sentence" }, { Comprimento, "length" }, { Lacuna, "gap" }, { TomErrado, "tone" },
              { SomAnterior, "sound before" } };
    QStringList lista;
    for (const auto& [motivo, nome] : nomes)
        if (motivos & motivo)
            lista << QString::fromLatin1(nome);
    return lista.join(QStringLiteral(", "));
}

QString Tabela(const std::vector<Leitura>& leituras, const Resultado& resultado)
{
    QString texto = QString::asprintf("recorder's clock: %.2f Hz, %+.0f ppm from %d tones",
        resultado.TaxaGravador, (resultado.TaxaGravador / Taxa - 1) * 1e6, resultado.TonsAjustados);
    if (resultado.TaxaMedida != resultado.TaxaGravador)
        texto += QString::asprintf(" (measured %+.0f ppm, held to %.0f)",
            (resultado.TaxaMedida / Taxa - 1) * 1e6, DerivaMaxima * 1e6);
    texto += QString::asprintf("\n%-4s %-60s %9s %9s %6s %8s %9s %5s %6s %9s %9s\n", "scan", "sentence",
        "alone ms", "heard ms", "ratio", "gap ms", "1st ms", "beeps", "tone", "lost ms", "before ms");
    for (size_t i = 0; i < resultado.Linhas.size() && i < leituras.size(); ++i) {
        const Linha& linha = resultado.Linhas[i];
        texto += QString::asprintf("%-4zu %-60s %9.0f %9.0f %6.3f %8.1f %9.0f %5d %6.3f %9.1f %9.1f%s", i + 1,
            leituras[i].Frase.left(60).toUtf8().constData(), linha.SozinhaMs, linha.OuvidaMs, linha.Razao,
            linha.LacunaMs, linha.PrimeiroSomMs, linha.Toques, linha.Desvio, linha.PerdidasMs,
            linha.AnteriorMs, leituras[i].Cortada ? "  (cut)" : "");
        if (linha.Motivos != 0)
            texto += QStringLiteral("  FAIL: ") + NomesMotivos(linha.Motivos);
        texto += QLatin1Char('\n');
    }
    const auto comSom = [](const Linha& linha) { return linha.ComSom; };
    if (std::any_of(resultado.Linhas.begin(), resultado.Linhas.end(), comSom)) {
        const double maximo = std::accumulate(resultado.Linhas.begin(), resultado.Linhas.end(), -1e9,
            [](double m, const Linha& linha) { return linha.ComSom ? std::max(m, linha.PrimeiroSomMs) : m; });
        texto += QString::asprintf("first audio after Enter: p50 %.0f ms, max %.0f ms (%zu scans)%s\n",
            resultado.PrimeiroSomMediano, maximo,
            size_t(std::count_if(resultado.Linhas.begin(), resultado.Linhas.end(), comSom)),
            resultado.PrimeiroSomLento ? "  FAIL" : "");
    } else {
        texto += QStringLiteral("no sound after any Enter  FAIL\n");
    }
    return texto;
}

} // namespace AnaliseFala
