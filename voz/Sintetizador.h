#pragma once

#include <QString>
#include <functional>

// espeak-ng's Brazilian Portuguese voice, synthesising into memory. The library is loaded when the
// first Sintetizador is built, so a station that never speaks never loads it; it then stays loaded and
// initialised for the rest of the process, as espeak-ng cannot be reliably initialised twice.
class Sintetizador {
public:
    // Receives each piece of 16-bit mono samples as it is made; false stops the synthesis.
    using Receptor = std::function<bool(const qint16* amostras, int quantidade)>;

    Sintetizador();

    // False when the library or the voice is missing; Sintetizar then does nothing.
    bool Pronto() const { return m_TaxaAmostras > 0; }
    int TaxaAmostras() const { return m_TaxaAmostras; }
    // True when the whole text was synthesised and handed over. The engine has one global state:
    // calls from several threads take turns.
    bool Sintetizar(const QString& texto, const Receptor& receptor);

private:
    int m_TaxaAmostras = 0;
};
