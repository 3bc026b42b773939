// Reads back what the station said over a real sound server: the recording of the sink's monitor (16-bit
// mono at the station's own rate, so the samples pass unchanged) against each sentence synthesised alone.
//   vitrix_analise_fala duracoes <script>          milliseconds of each scan's sentence said alone
//   vitrix_analise_fala analisar <script> <recording.raw> <ns at its last sample>
// The script has one scan a line: "<ns at Enter>\t<description>\t<price as decimal text>" (the time may be
// 0 for duracoes). analisar prints a table and exits 1 when a sentence is off its length by more than 10 %
// or carries a silence longer than 30 ms that the sentence said alone does not have.
#include "voz/Frases.h"
#include "voz/SaidaAudio.h"
#include "voz/Sintetizador.h"
#include "voz/Tons.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Taxa = SaidaAudio::TaxaAmostras;
constexpr double ToleranciaComprimento = 0.10;
constexpr int LacunaMaximaMs = 30;

struct Leitura {
    qint64 EnterNs = 0;
    QString Frase;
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
        if (campos.size() == 3)
            leituras.push_back(
                { campos.at(0).toLongLong(), FraseProduto(campos.at(1), DezMilesimos(campos.at(2))) });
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

// The longest silence of the recording that the sentence said alone lacks: each silence over 30 ms is
// matched, in order, with the reference's silence closest to it in length; what it has beyond that one
// was added on the way (a starved output plays zeros).
qint64 LacunaEstranha(const std::vector<qint64>& gravadas, const std::vector<qint64>& referencia)
{
    qint64 pior = 0;
    size_t proxima = 0;
    for (qint64 lacuna : gravadas) {
        size_t melhor = referencia.size();
        for (size_t i = proxima; i < referencia.size(); ++i)
            if (melhor == referencia.size()
                || std::abs(referencia[i] - lacuna) < std::abs(referencia[melhor] - lacuna))
                melhor = i;
        if (melhor < referencia.size()) {
            proxima = melhor + 1;
            pior = std::max(pior, lacuna - referencia[melhor]);
        } else {
            pior = std::max(pior, lacuna);
        }
    }
    return pior;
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

int Analisar(const std::vector<Leitura>& leituras, const QString& caminhoGravacao, qint64 fimNs)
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
    const qint64 tom = AmostrasTom(Locutor::Tom::Encontrado).size() / 2;

    bool falhou = false;
    std::vector<double> atrasos;
    std::printf("%-4s %-60s %9s %9s %6s %8s %9s\n", "scan", "sentence", "alone ms", "heard ms", "ratio",
        "gap ms", "1st ms");
    for (size_t i = 0; i < leituras.size(); ++i) {
        const qint64 inicio = Indice(leituras[i].EnterNs);
        const qint64 fim = i + 1 < leituras.size() ? Indice(leituras[i + 1].EnterNs) : total;
        const std::vector<qint16> referencia = Sintetizada(sintetizador, leituras[i].Frase);
        const Trecho sozinha = Som(referencia.data(), 0, qint64(referencia.size()));
        const Trecho primeiro = Som(gravacao, inicio, fim);
        // The tone opens with a zero sample, then the sentence follows it.
        const Trecho frase = primeiro.Inicio < 0 ? Trecho() : Som(gravacao, primeiro.Inicio - 1 + tom, fim);
        double razao = 0;
        qint64 lacuna = 0;
        if (frase.Inicio >= 0 && sozinha.Inicio >= 0) {
            razao = double(frase.Fim - frase.Inicio) / double(sozinha.Fim - sozinha.Inicio);
            lacuna
                = LacunaEstranha(Silencios(gravacao, frase.Inicio, frase.Fim, Amostras(LacunaMaximaMs) + 1),
                    Silencios(referencia.data(), sozinha.Inicio, sozinha.Fim, 1));
        }
        const double atraso = primeiro.Inicio < 0 ? -1 : Ms(primeiro.Inicio - inicio);
        if (atraso >= 0)
            atrasos.push_back(atraso);
        const bool ruim = frase.Inicio < 0 || std::abs(razao - 1) > ToleranciaComprimento
            || lacuna > Amostras(LacunaMaximaMs);
        falhou = falhou || ruim;
        std::printf("%-4zu %-60s %9.0f %9.0f %6.3f %8.1f %9.0f%s\n", i + 1,
            leituras[i].Frase.left(60).toUtf8().constData(), Ms(sozinha.Fim - sozinha.Inicio),
            frase.Inicio < 0 ? 0.0 : Ms(frase.Fim - frase.Inicio), razao, Ms(lacuna), atraso,
            ruim ? "  FAIL" : "");
    }
    std::sort(atrasos.begin(), atrasos.end());
    if (!atrasos.empty())
        std::printf("first audio after Enter: p50 %.0f ms, max %.0f ms (%zu scans)\n",
            atrasos[atrasos.size() / 2], atrasos.back(), atrasos.size());
    return falhou ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    const QStringList argumentos = aplicacao.arguments();
    if (argumentos.size() == 3 && argumentos.at(1) == QLatin1String("duracoes"))
        return Duracoes(LerRoteiro(argumentos.at(2)));
    if (argumentos.size() == 5 && argumentos.at(1) == QLatin1String("analisar"))
        return Analisar(LerRoteiro(argumentos.at(2)), argumentos.at(3), argumentos.at(4).toLongLong());
    std::fprintf(
        stderr, "usage: vitrix_analise_fala duracoes <script> | analisar <script> <recording> <end ns>\n");
    return 2;
}
