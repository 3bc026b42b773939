#pragma once

// The analysis of a recording of what the station said (16-bit mono at the station's rate, so the samples
// pass unchanged) against each sentence synthesised alone; vitrix_analise_fala runs it on a sound server's
// recording, teste_analise_fala on recordings made in memory.

#include "voz/Locutor.h"

#include <QString>
#include <vector>

namespace AnaliseFala {

// The recorder's clock is not the scans' one: PulseAudio's null sink at 22050 Hz runs 98 ppm fast. The
// rate fitted from the tones is held within this, so that a station answering ever slower or faster is
// not taken for the recorder's drift.
constexpr double DerivaMaxima = 300e-6;

struct Leitura {
    qint64 EnterNs = 0;
    QString Frase;
    Locutor::Tom Tom = Locutor::Tom::Encontrado;
    bool Cortada = false; // its sentence is cut by the next scan
};

// Why a scan failed: a set of these.
enum Motivo : unsigned {
    SemFrase = 1, // no sound after the tone
    Comprimento = 2, // off its length alone by more than 10 % (a cut one: not shorter)
    Lacuna = 4, // a silence over 30 ms that the sentence alone lacks
    TomErrado = 8, // a beep missing, not where it should be, or not the tone made in memory
    SomAnterior = 16, // what was playing went on more than 100 ms after Enter
};

struct Linha {
    double SozinhaMs = 0;
    double OuvidaMs = 0;
    double Razao = 0;
    double LacunaMs = 0;
    bool ComSom = false; // some sound after Enter
    double PrimeiroSomMs = 0; // from Enter to the tone's first sample heard
    int Toques = 0;
    double Desvio = 1;
    double PerdidasMs = 0;
    double AnteriorMs = 0;
    unsigned Motivos = 0;
};

struct Resultado {
    std::vector<Linha> Linhas;
    double TaxaGravador = 0; // samples per second of the recorder's clock, as fitted from the tones
    double TaxaMedida = 0; // the fit before it was bounded
    int TonsAjustados = 0;
    double PrimeiroSomMediano = 0;
    bool PrimeiroSomLento = false;
    bool Falhou() const;
};

// The recording holds `total` samples, the last taken at `fimNs` on the clock of the scans' Enter times;
// `sozinhas` holds each scan's sentence synthesised alone. With `lacunasInformadas` silences are shown,
// not failed, and the length compared is the sentence's without them.
Resultado Analisar(const std::vector<Leitura>& leituras, const std::vector<std::vector<qint16>>& sozinhas,
    const qint16* gravacao, qint64 total, qint64 fimNs, bool lacunasInformadas);

QString NomesMotivos(unsigned motivos);
// The clock fitted, a line per scan (its reasons, when it failed), and the median first sound.
QString Tabela(const std::vector<Leitura>& leituras, const Resultado& resultado);

} // namespace AnaliseFala
