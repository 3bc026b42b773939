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
// without them. The recorder's clock is not trusted: each sentence is bounded by the tones heard, and the
// Enter times are placed at the recorder's rate as the tones show it (AnaliseFala.h).
#include "tests/e2e/AnaliseFala.h"
#include "voz/Frases.h"
#include "voz/SaidaAudio.h"
#include "voz/Sintetizador.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <vector>

namespace {

using AnaliseFala::Leitura;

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

// Each scan's sentence said alone, in the scans' order: espeak-ng's output for a sentence said again varies
// by some milliseconds with what it said before, and the station said them in this order too.
std::vector<std::vector<qint16>> Sozinhas(Sintetizador& sintetizador, const std::vector<Leitura>& leituras)
{
    std::vector<std::vector<qint16>> sozinhas;
    for (const Leitura& leitura : leituras) {
        std::vector<qint16>& amostras = sozinhas.emplace_back();
        sintetizador.Sintetizar(leitura.Frase, [&](const qint16* pedaco, int quantidade) {
            amostras.insert(amostras.end(), pedaco, pedaco + quantidade);
            return true;
        });
    }
    return sozinhas;
}

bool Pronto(const Sintetizador& sintetizador)
{
    return sintetizador.Pronto() && sintetizador.TaxaAmostras() == SaidaAudio::TaxaAmostras;
}

int Duracoes(const std::vector<Leitura>& leituras)
{
    Sintetizador sintetizador;
    if (!Pronto(sintetizador))
        return 2;
    for (const std::vector<qint16>& amostras : Sozinhas(sintetizador, leituras))
        std::printf("%.0f\n", 1000.0 * double(amostras.size()) / SaidaAudio::TaxaAmostras);
    return 0;
}

int Analisar(const std::vector<Leitura>& leituras, const QString& caminhoGravacao, qint64 fimNs,
    bool lacunasInformadas)
{
    Sintetizador sintetizador;
    if (!Pronto(sintetizador) || leituras.empty())
        return 2;
    QFile arquivo(caminhoGravacao);
    if (!arquivo.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray bytes = arquivo.readAll();
    const AnaliseFala::Resultado resultado = AnaliseFala::Analisar(leituras, Sozinhas(sintetizador, leituras),
        reinterpret_cast<const qint16*>(bytes.constData()), bytes.size() / 2, fimNs, lacunasInformadas);
    std::fputs(AnaliseFala::Tabela(leituras, resultado).toUtf8().constData(), stdout);
    return resultado.Falhou() ? 1 : 0;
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
