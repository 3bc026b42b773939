#include "voz/AvisosSonoros.h"

#include <QObject>

// A build without sound (no speech library nor audio output for its platform): Voz and Bip are read
// from the configuration, and no voice is ever made, so nothing is heard.
class AvisosSonoros::Adiador : public QObject { };

AvisosSonoros::FabricaLocutor AvisosSonoros::FabricaPadrao()
{
    return {};
}

AvisosSonoros::AvisosSonoros()
    : m_Adiador(std::make_unique<Adiador>())
{ }

AvisosSonoros::~AvisosSonoros() = default;

void AvisosSonoros::Configurar(bool voz, bool bip, const FabricaLocutor& fabrica)
{
    m_Voz = voz;
    m_Bip = bip;
    m_Locutor = (voz || bip) && fabrica ? fabrica(voz) : nullptr;
}

void AvisosSonoros::ProdutoEncontrado(const QString&, qint64)
{
    if (m_Locutor && m_Bip)
        m_Locutor->Bipar(Locutor::Tom::Encontrado);
}

void AvisosSonoros::CodigoInvalido()
{
    Avisar(Locutor::Tom::Recusado, {});
}

void AvisosSonoros::CodigoNaoLocalizado()
{
    Avisar(Locutor::Tom::Recusado, {});
}

void AvisosSonoros::Calar()
{
    if (m_Locutor)
        m_Locutor->Calar();
}

// Only tones: sentences need the speech library's number words.
void AvisosSonoros::Avisar(Locutor::Tom tom, const std::function<QString()>&)
{
    if (m_Locutor && m_Bip)
        m_Locutor->Bipar(tom);
}
