// Our own number words (voz/Extenso, what the station speaks) against ICU's spell-out rules, range by range:
// the time per number of each, the best of a few runs, and how many numbers the two spell differently.
#include "ExtensoIcu.h"
#include "voz/Extenso.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// A range's figure is the fastest of this many passes, which discards passes slowed by other work
// on the machine.
constexpr int Rodadas = 3;
constexpr int Espalhados = 200000;

struct Faixa {
    const char* Nome;
    std::vector<qint64> Numeros;
};

// Both ends are included, so Seguidos(0, 999) holds 1000 numbers. The last value must stay below
// the largest qint64, or the increment past it would overflow.
std::vector<qint64> Seguidos(qint64 primeiro, qint64 ultimo)
{
    std::vector<qint64> numeros;
    for (qint64 numero = primeiro; numero <= ultimo; ++numero)
        numeros.push_back(numero);
    return numeros;
}

// A fixed pseudo-random walk over magnitudes from 2^0 to 2^62, a sign for every other one when asked.
std::vector<qint64> Espalhadas(bool comNegativos)
{
    std::vector<qint64> numeros;
    // The state must not start at zero, since the shifts and XORs would then yield only zeros. The
    // fixed start gives both calls in main the same magnitudes.
    quint64 estado = Q_UINT64_C(0x9E3779B97F4A7C15);
    for (int i = 0; i < Espalhados; ++i) {
        estado ^= estado << 13;
        estado ^= estado >> 7;
        estado ^= estado << 17;
        // The shift runs from 1 to 63, so the top bit is clear and the value is never negative: i
        // = 0 keeps 63 bits, i = 62 keeps one. Negating it therefore cannot overflow.
        const qint64 numero = qint64(estado >> (1 + i % 63));
        numeros.push_back(comNegativos && i % 2 ? -numero : numero);
    }
    return numeros;
}

// The vector must not be empty, because the elapsed time is divided by its size. The clock spans
// the whole pass, so building and freeing each returned string counts too.
double NanossegundosPorNumero(const std::vector<qint64>& numeros, Soletrador soletrador)
{
    double melhor = 0;
    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        qsizetype letras = 0;
        const auto inicio = std::chrono::steady_clock::now();
        for (qint64 numero : numeros)
            letras += soletrador(numero).size();
        const auto fim = std::chrono::steady_clock::now();
        const double ns
            = std::chrono::duration<double, std::nano>(fim - inicio).count() / double(numeros.size());
        // The first round is taken as it is; a minimum against the initial 0 would stay 0.
        melhor = rodada == 0 ? ns : std::min(melhor, ns);
        // Reading the sum here gives the timed calls a visible use, so they cannot be dropped as
        // dead code.
        if (letras == 0)
            std::printf("(no words)\n");
    }
    return melhor;
}

qsizetype Diferentes(const std::vector<qint64>& numeros)
{
    return std::count_if(numeros.begin(), numeros.end(),
        [](qint64 numero) { return NumeroPorExtenso(numero) != NumeroPorExtensoIcu(numero); });
}

// Meaningful only while nothing else in the process has called this speller, so main runs it
// before the tables.
double MicrossegundosPrimeiraChamada(Soletrador soletrador)
{
    const auto inicio = std::chrono::steady_clock::now();
    soletrador(1234);
    const auto fim = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(fim - inicio).count();
}

} // namespace

int main()
{
    std::printf("Primeira chamada (us; o ICU monta suas regras nela): nossa %.1f, ICU %.1f\n\n",
        MicrossegundosPrimeiraChamada(NumeroPorExtenso), MicrossegundosPrimeiraChamada(NumeroPorExtensoIcu));
    const std::vector<Faixa> faixas {
        { "0 a 999", Seguidos(0, 999) },
        { "1.000 a 999.999", Seguidos(1000, 999999) },
        { "1.000.000 a 1.100.000", Seguidos(1000000, 1100000) },
        { "espalhados, 1 a 2^62", Espalhadas(false) },
        { "espalhados, com negativos", Espalhadas(true) },
    };
    std::printf("%-28s %10s %14s %14s %12s\n", "faixa", "numeros", "nossa (ns)", "ICU (ns)", "diferentes");
    for (const Faixa& faixa : faixas)
        std::printf("%-28s %10zu %14.0f %14.0f %12lld\n", faixa.Nome, faixa.Numeros.size(),
            NanossegundosPorNumero(faixa.Numeros, NumeroPorExtenso),
            NanossegundosPorNumero(faixa.Numeros, NumeroPorExtensoIcu),
            static_cast<long long>(Diferentes(faixa.Numeros)));
    return 0;
}
