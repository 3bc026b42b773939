// The speech analysis on recordings made in memory from the station's own tones and sentences: a session
// like the speech tests' one, by a recorder whose clock runs fast or slow against the scans' one, with
// each fault the analysis must catch put into one scan.
#include "tests/e2e/AnaliseFala.h"
#include "voz/Frases.h"
#include "voz/SaidaAudio.h"
#include "voz/Sintetizador.h"
#include "voz/Tons.h"

#include <QtTest>
#include <algorithm>
#include <cstring>

using namespace AnaliseFala;

namespace {

constexpr int Taxa = SaidaAudio::TaxaAmostras;

// What happens to the target scan's sound on its way, or what a faulty station does.
enum class Falha {
    Nenhuma,
    SilencioAcrescido, // 120 ms of zeros in the middle of the sentence
    FraseEsticada, // every fifth sample of its sound said twice
    FraseAusente, // the tone, then nothing
    TomAtrasado, // the tone 600 ms after Enter
    TomDanificado, // 10 ms of the tone upside down
    Perdidos19Ms, // the tone's first 19 ms never reach the sink: past its ramp, in the repeating part
    Perdidos25Ms,
    SegundoToqueAusente,
    SilencioNoTom, // 30 ms of zeros inside the tone, as Wine's output plays them
    CorteTardio, // the cut sentence goes on 160 ms after the next Enter before that scan's tone
    CortadaContinua, // the cut sentence is said whole, the next tone after it
    RespostaCarregada, // every answer 13 to 57 ms after Enter, as on a loaded machine
    RespostaLenta, // every answer 80 ms after Enter
};

struct Produto {
    const char* Descricao;
    const char* Preco;
};

const Produto Produtos[] = {
    { "Arroz Branco Tipo 1 5 quilos", "24.90" },
    { "Feijão Carioca 1 quilo", "7.99" },
    { "Café Torrado e Moído 500 gramas", "18.90" },
    { "Bala de Goma Unidade", "0.12" },
    { "Sabão em Pó 1 quilo", "13.90" },
    { "Chocolate ao Leite com Amêndoas 90 gramas", "12.35" },
};
constexpr int Longo = 5; // the one cut
constexpr int Encontrados = 12;
constexpr int NaoLocalizado = Encontrados;
constexpr int Cortada = Encontrados + 1;
constexpr int AposCorte = Encontrados + 2;
constexpr int Cedo = 1; // an early scan, where the drift counted back from the end is large

qint64 DezMilesimos(const char* preco)
{
    const QStringList partes = QString::fromLatin1(preco).split(QLatin1Char('.'));
    return partes.value(0).toLongLong() * 10000
        + QString(partes.value(1) + QStringLiteral("0000")).left(4).toLongLong();
}

std::vector<qint16> Amostras(const QByteArray& bytes)
{
    std::vector<qint16> amostras(size_t(bytes.size()) / 2);
    std::memcpy(amostras.data(), bytes.constData(), amostras.size() * 2);
    return amostras;
}

int MsEmAmostras(int ms)
{
    return Taxa * ms / 1000;
}

// A session as the recorder heard it, and the truth to check the analysis against.
struct Sessao {
    std::vector<Leitura> Leituras;
    std::vector<std::vector<qint16>> Sozinhas;
    std::vector<QString> Linhas; // the script, as fala-comum.sh writes it
    std::vector<qint16> Gravacao;
    qint64 FimNs = 0;
    std::vector<double> PrimeiroSomMs; // from Enter to the first sound, on the scans' clock
    std::vector<qint64> InicioTom; // where each tone was put in the recording
    std::vector<qint64> EnterNominal; // where the nominal rate counted back from the end puts each Enter
};

} // namespace

Q_DECLARE_METATYPE(Falha)

class TesteAnaliseFala : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void analise_data();
    void analise();

private:
    Sessao Gravar(double ppm, Falha falha, int alvo) const;

    // Each scan's sentence, synthesised in the scans' order, as the station and vitrix_analise_fala do:
    // espeak-ng's output for a sentence said again varies with what it said before.
    std::vector<Leitura> m_Roteiro;
    std::vector<QString> m_Linhas; // the script as fala-comum.sh writes it, less the Enter times
    std::vector<std::vector<qint16>> m_Frases;
};

void TesteAnaliseFala::initTestCase()
{
    Sintetizador sintetizador;
    QVERIFY2(sintetizador.Pronto(), "espeak-ng or its Brazilian Portuguese voice is missing");
    QCOMPARE(sintetizador.TaxaAmostras(), Taxa);
    for (int i = 0; i <= AposCorte; ++i) {
        Leitura leitura;
        if (i == NaoLocalizado) {
            leitura.Frase = QStringLiteral("Código não localizado");
            leitura.Tom = Locutor::Tom::Recusado;
            m_Linhas.push_back(QStringLiteral("-\t0\tnao-localizado"));
        } else {
            const Produto& produto = Produtos[i == Cortada ? Longo : i == AposCorte ? 0 : i % Longo];
            leitura.Frase = FraseProduto(QString::fromUtf8(produto.Descricao), DezMilesimos(produto.Preco));
            leitura.Cortada = i == Cortada;
            m_Linhas.push_back(
                QStringLiteral("%1\t%2\t%3")
                    .arg(QString::fromUtf8(produto.Descricao), QString::fromLatin1(produto.Preco),
                        leitura.Cortada ? QStringLiteral("cortada") : QString()));
        }
        m_Roteiro.push_back(leitura);
        std::vector<qint16>& amostras = m_Frases.emplace_back();
        QVERIFY(sintetizador.Sintetizar(leitura.Frase, [&](const qint16* pedaco, int quantidade) {
            amostras.insert(amostras.end(), pedaco, pedaco + quantidade);
            return true;
        }));
    }
    // The cut sentence must be long enough to be cut after 1.2 s, as in the speech tests.
    QVERIFY(m_Frases[Cortada].size() > size_t(Taxa) * 5 / 2);
}

// Twelve found products, an unknown code, the longest sentence cut after 1.2 s by the next scan; each
// scan let finish and 4 s more, which makes the session about two minutes long, as the real one. The
// station's samples pass unchanged, each sample of the recording taking 1/(22050 (1 + ppm/10^6)) s of
// the scans' clock.
Sessao TesteAnaliseFala::Gravar(double ppm, Falha falha, int alvo) const
{
    Sessao sessao;
    constexpr qint64 InicioNs = 1'700'000'000'000'000'000;
    const double amostrasPorNs = Taxa * (1 + ppm * 1e-6) / 1e9;
    const auto Indice = [&](qint64 ns) { return qint64(double(ns - InicioNs) * amostrasPorNs); };
    struct Bloco {
        qint64 Inicio;
        std::vector<qint16> Som;
    };
    std::vector<Bloco> blocos;
    qint64 enter = InicioNs + 1'000'000'000;
    for (int i = 0; i < int(m_Roteiro.size()); ++i) {
        Leitura leitura = m_Roteiro[size_t(i)];
        leitura.EnterNs = enter;
        sessao.Leituras.push_back(leitura);
        sessao.Sozinhas.push_back(m_Frases[size_t(i)]);
        sessao.Linhas.push_back(QString::number(enter) + QLatin1Char('\t') + m_Linhas[size_t(i)]);

        int respostaMs = 13 + i * 5 % 6;
        if (falha == Falha::RespostaCarregada)
            respostaMs = 13 + i * 37 % 45;
        else if (falha == Falha::RespostaLenta)
            respostaMs = 80 + i % 6;
        else if (i == alvo && falha == Falha::TomAtrasado)
            respostaMs = 600;
        else if (i == alvo && falha == Falha::CorteTardio)
            respostaMs = 160;
        std::vector<qint16> tom = Amostras(AmostrasTom(leitura.Tom));
        std::vector<qint16> fala = m_Frases[size_t(i)];
        if (i == alvo) {
            switch (falha) {
            case Falha::SilencioAcrescido: {
                // Within sound, so that it is not taken for a longer pause of the sentence's own.
                size_t meio = fala.size() / 2;
                while (std::any_of(fala.begin() + qsizetype(meio) - 20, fala.begin() + qsizetype(meio) + 20,
                    [](qint16 a) { return a == 0; }))
                    ++meio;
                fala.insert(fala.begin() + qsizetype(meio), size_t(MsEmAmostras(120)), 0);
                break;
            }
            case Falha::FraseEsticada: {
                std::vector<qint16> esticada;
                int sons = 0;
                for (qint16 a : fala) {
                    esticada.push_back(a);
                    if (a != 0 && ++sons % 5 == 0)
                        esticada.push_back(a);
                }
                fala = esticada;
                break;
            }
            case Falha::FraseAusente:
                fala.clear();
                break;
            case Falha::TomDanificado:
                for (size_t k = tom.size() / 2; k < tom.size() / 2 + size_t(MsEmAmostras(10)); ++k)
                    tom[k] = qint16(-tom[k]);
                break;
            case Falha::Perdidos19Ms:
            case Falha::Perdidos25Ms:
                std::fill_n(tom.begin(), MsEmAmostras(falha == Falha::Perdidos19Ms ? 19 : 25), 0);
                break;
            case Falha::SegundoToqueAusente:
                std::fill(tom.begin() + qsizetype(tom.size() / 2), tom.end(), 0);
                break;
            case Falha::SilencioNoTom:
                tom.insert(tom.begin() + qsizetype(tom.size() / 2), size_t(MsEmAmostras(30)), 0);
                break;
            default:
                break;
            }
        }
        const auto primeiroSom = std::find_if(tom.begin(), tom.end(), [](qint16 a) { return a != 0; });
        sessao.PrimeiroSomMs.push_back(respostaMs + 1000.0 * double(primeiroSom - tom.begin()) / Taxa);
        Bloco bloco { Indice(enter + respostaMs * 1'000'000LL), tom };
        bloco.Som.insert(bloco.Som.end(), fala.begin(), fala.end());
        // A station that does not stop the cut sentence plays the next tone after it.
        if (!blocos.empty() && i == alvo + 1 && falha == Falha::CortadaContinua)
            bloco.Inicio = std::max(bloco.Inicio, blocos.back().Inicio + qint64(blocos.back().Som.size()));
        sessao.InicioTom.push_back(bloco.Inicio);
        blocos.push_back(std::move(bloco));

        const qint64 somNs = qint64(double(blocos.back().Som.size()) * 1e9 / Taxa);
        enter += i == Cortada ? 1'200'000'000
                              : respostaMs * 1'000'000LL + somNs + 1'400'000'000 + 4'000'000'000;
    }
    const Bloco& ultimo = blocos.back();
    sessao.Gravacao.assign(size_t(ultimo.Inicio) + ultimo.Som.size() + size_t(Taxa), 0);
    sessao.FimNs = InicioNs + qint64(double(sessao.Gravacao.size()) / amostrasPorNs);
    // What the next block starts cuts the one before it.
    for (size_t b = 0; b < blocos.size(); ++b) {
        const qint64 fim = b + 1 < blocos.size() ? blocos[b + 1].Inicio : qint64(sessao.Gravacao.size());
        const qint64 quantas = std::min<qint64>(qint64(blocos[b].Som.size()), fim - blocos[b].Inicio);
        std::copy_n(blocos[b].Som.begin(), quantas, sessao.Gravacao.begin() + blocos[b].Inicio);
    }
    for (const Leitura& leitura : sessao.Leituras)
        sessao.EnterNominal.push_back(
            qint64(sessao.Gravacao.size()) - qint64(double(sessao.FimNs - leitura.EnterNs) * Taxa / 1e9));
    return sessao;
}

using Esperadas = QMap<int, uint>; // the scans that must fail, each with the reasons it must give at least

void TesteAnaliseFala::analise_data()
{
    QTest::addColumn<double>("ppm");
    QTest::addColumn<Falha>("falha");
    QTest::addColumn<int>("alvo");
    QTest::addColumn<bool>("lacunasInformadas");
    QTest::addColumn<Esperadas>("esperadas");
    QTest::addColumn<bool>("lenta");

    // Exact sound, whatever the recorder's clock; PulseAudio's null sink at 22050 Hz runs 98 ppm fast.
    QTest::newRow("relogio-exato") << 0.0 << Falha::Nenhuma << -1 << false << Esperadas() << false;
    QTest::newRow("gravador-98ppm-rapido") << 98.0 << Falha::Nenhuma << -1 << false << Esperadas() << false;
    QTest::newRow("gravador-200ppm-rapido") << 200.0 << Falha::Nenhuma << -1 << false << Esperadas() << false;
    QTest::newRow("gravador-200ppm-lento") << -200.0 << Falha::Nenhuma << -1 << false << Esperadas() << false;
    // Past what the fit may take: the Enter times fall up to 26 ms late, the sentences are still bounded
    // by the tones heard.
    QTest::newRow("gravador-500ppm-rapido") << 500.0 << Falha::Nenhuma << -1 << false << Esperadas() << false;
    QTest::newRow("maquina-carregada")
        << 200.0 << Falha::RespostaCarregada << -1 << false << Esperadas() << false;
    // Up to 20 ms of a new stream may be lost; 19 ms is past the ramp, where the sine repeats.
    QTest::newRow("tom-sem-19ms") << 200.0 << Falha::Perdidos19Ms << Cedo << false << Esperadas() << false;
    QTest::newRow("tom-recusado-sem-19ms")
        << -200.0 << Falha::Perdidos19Ms << NaoLocalizado << false << Esperadas() << false;
    // Wine's output: silences shown, not failed.
    QTest::newRow("informada-silencio-na-frase")
        << 200.0 << Falha::SilencioAcrescido << Cedo << true << Esperadas() << false;
    QTest::newRow("informada-silencio-no-tom")
        << 200.0 << Falha::SilencioNoTom << Cedo << true << Esperadas() << false;

    // Each fault, in an early scan or where it belongs, caught there with its reason.
    QTest::newRow("silencio-acrescido")
        << 200.0 << Falha::SilencioAcrescido << Cedo << false << Esperadas { { Cedo, Lacuna } } << false;
    QTest::newRow("silencio-acrescido-gravador-lento")
        << -200.0 << Falha::SilencioAcrescido << Cedo << false << Esperadas { { Cedo, Lacuna } } << false;
    QTest::newRow("frase-esticada") << 200.0 << Falha::FraseEsticada << Cedo << false
                                    << Esperadas { { Cedo, Comprimento } } << false;
    QTest::newRow("frase-ausente") << 200.0 << Falha::FraseAusente << Cedo << false
                                   << Esperadas { { Cedo, SemFrase } } << false;
    QTest::newRow("tom-atrasado") << 200.0 << Falha::TomAtrasado << Cedo << false
                                  << Esperadas { { Cedo, TomErrado } } << false;
    QTest::newRow("tom-danificado") << -200.0 << Falha::TomDanificado << Cedo << false
                                    << Esperadas { { Cedo, TomErrado } } << false;
    QTest::newRow("tom-sem-25ms") << 200.0 << Falha::Perdidos25Ms << Cedo << false
                                  << Esperadas { { Cedo, TomErrado } } << false;
    QTest::newRow("segundo-toque-ausente") << 200.0 << Falha::SegundoToqueAusente << NaoLocalizado << false
                                           << Esperadas { { NaoLocalizado, TomErrado } } << false;
    QTest::newRow("corte-tardio") << 200.0 << Falha::CorteTardio << AposCorte << false
                                  << Esperadas { { AposCorte, SomAnterior } } << false;
    QTest::newRow("cortada-continua") << 200.0 << Falha::CortadaContinua << Cortada << false
                                      << Esperadas { { AposCorte, TomErrado } } << false;
    QTest::newRow("resposta-lenta") << 200.0 << Falha::RespostaLenta << -1 << false << Esperadas() << true;
}

void TesteAnaliseFala::analise()
{
    QFETCH(double, ppm);
    QFETCH(Falha, falha);
    QFETCH(int, alvo);
    QFETCH(bool, lacunasInformadas);
    QFETCH(Esperadas, esperadas);
    QFETCH(bool, lenta);

    const Sessao sessao = Gravar(ppm, falha, alvo);
    // Off by 150 ppm or more, the nominal rate puts the first tone, answered in 13 ms, before its Enter.
    if (ppm >= 150 && falha != Falha::RespostaLenta)
        QVERIFY(sessao.InicioTom.front() < sessao.EnterNominal.front());
    const Resultado resultado = Analisar(sessao.Leituras, sessao.Sozinhas, sessao.Gravacao.data(),
        qint64(sessao.Gravacao.size()), sessao.FimNs, lacunasInformadas);
    const QString tabela = Tabela(sessao.Leituras, resultado);
    // A copy to read with vitrix_analise_fala, on request.
    const QString pasta = qEnvironmentVariable("VITRIX_GRAVACOES_FALA");
    if (!pasta.isEmpty()) {
        const QString base = pasta + QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag());
        QFile gravacao(base + QStringLiteral(".raw"));
        QFile roteiro(base + QStringLiteral(".tsv"));
        QVERIFY(gravacao.open(QIODevice::WriteOnly) && roteiro.open(QIODevice::WriteOnly));
        gravacao.write(
            reinterpret_cast<const char*>(sessao.Gravacao.data()), qint64(sessao.Gravacao.size()) * 2);
        for (const QString& linha : sessao.Linhas)
            roteiro.write((linha + QLatin1Char('\n')).toUtf8());
        QFile fim(base + QStringLiteral(".fim"));
        QVERIFY(fim.open(QIODevice::WriteOnly));
        fim.write(QByteArray::number(sessao.FimNs));
    }

    QCOMPARE(resultado.Linhas.size(), sessao.Leituras.size());
    Esperadas falhas;
    for (size_t i = 0; i < resultado.Linhas.size(); ++i)
        if (resultado.Linhas[i].Motivos != 0)
            falhas.insert(int(i), resultado.Linhas[i].Motivos);
    QVERIFY2(falhas.keys() == esperadas.keys(), qPrintable(tabela));
    for (auto esperada = esperadas.cbegin(); esperada != esperadas.cend(); ++esperada)
        QVERIFY2((falhas.value(esperada.key()) & esperada.value()) == esperada.value(),
            qPrintable(QStringLiteral("scan %1 should fail for %2\n")
                           .arg(esperada.key() + 1)
                           .arg(NomesMotivos(esperada.value()))
                + tabela));
    QVERIFY2(resultado.PrimeiroSomLento == lenta, qPrintable(tabela));
    QCOMPARE(resultado.Falhou(), !esperadas.isEmpty() || lenta);
    if (!esperadas.isEmpty() || lenta || std::abs(ppm) * 1e-6 > DerivaMaxima)
        return;

    // The recorder's rate as the tones show it, and each first sound where it was put: from the tones
    // found, not from the recorder's clock.
    const double ppmAjustado = (resultado.TaxaGravador / Taxa - 1) * 1e6;
    const double erroPpm = falha == Falha::RespostaCarregada ? 60 : 10;
    QVERIFY2(std::abs(ppmAjustado - ppm) <= erroPpm, qPrintable(tabela));
    const double erroMs = falha == Falha::RespostaCarregada ? 8 : 1.5;
    for (size_t i = 0; i < resultado.Linhas.size(); ++i)
        QVERIFY2(std::abs(resultado.Linhas[i].PrimeiroSomMs - sessao.PrimeiroSomMs[i]) <= erroMs,
            qPrintable(QStringLiteral("scan %1 first sound %2 ms, put at %3 ms\n")
                           .arg(i + 1)
                           .arg(resultado.Linhas[i].PrimeiroSomMs)
                           .arg(sessao.PrimeiroSomMs[i])
                + tabela));
}

QTEST_GUILESS_MAIN(TesteAnaliseFala)
#include "TesteAnaliseFala.moc"
