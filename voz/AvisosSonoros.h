#pragma once

#include "voz/Locutor.h"

#include <functional>
#include <memory>

// The sound after each scan as the configuration asks: a tone (Bip), the product and price or the
// refusal read aloud (Voz). With both off nothing is made, loaded or opened.
class AvisosSonoros {
public:
    // Makes the voice; `voz` says whether speech will be asked of it, not only tones.
    using FabricaLocutor = std::function<std::unique_ptr<Locutor>(bool voz)>;
    static FabricaLocutor FabricaPadrao();

    AvisosSonoros();
    ~AvisosSonoros();

    void Configurar(bool voz, bool bip, const FabricaLocutor& fabrica);
    void ProdutoEncontrado(const QString& produto, qint64 preco);
    void CodigoInvalido();
    void CodigoNaoLocalizado();
    // Stops what is being said or played.
    void Calar();

private:
    class Adiador;

    void Avisar(Locutor::Tom tom, const std::function<QString()>& frase);

    bool m_Voz = false;
    bool m_Bip = false;
    std::unique_ptr<Locutor> m_Locutor;
    // Holds the speech of a found product until the window has painted its new row.
    std::unique_ptr<Adiador> m_Adiador;
};
