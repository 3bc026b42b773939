#include "voz/AvisosSonoros.h"

#include "voz/Frases.h"
#include "voz/LocutorPadrao.h"

AvisosSonoros::FabricaLocutor AvisosSonoros::FabricaPadrao()
{
    return [](bool voz) { return std::make_unique<LocutorPadrao>(voz); };
}

AvisosSonoros::AvisosSonoros() = default;
AvisosSonoros::~AvisosSonoros() = default;

void AvisosSonoros::Configurar(bool voz, bool bip, const FabricaLocutor& fabrica)
{
    m_Voz = voz;
    m_Bip = bip;
    m_Locutor = (voz || bip) && fabrica ? fabrica(voz) : nullptr;
    // ICU's number rules and the abbreviation pattern take tens of milliseconds to build: at start-up,
    // not on the first customer's scan.
    if (m_Locutor && voz)
        FraseProduto(QString(), 0);
}

void AvisosSonoros::ProdutoEncontrado(const QString& produto, qint64 preco)
{
    Avisar(Locutor::Tom::Encontrado, [&] { return FraseProduto(produto, preco); });
}

void AvisosSonoros::CodigoInvalido()
{
    Avisar(Locutor::Tom::Recusado, [] { return QStringLiteral("Código inválido"); });
}

void AvisosSonoros::CodigoNaoLocalizado()
{
    Avisar(Locutor::Tom::Recusado, [] { return QStringLiteral("Código não localizado"); });
}

void AvisosSonoros::Calar()
{
    if (m_Locutor)
        m_Locutor->Calar();
}

// The sentence is only built when it will be said.
void AvisosSonoros::Avisar(Locutor::Tom tom, const std::function<QString()>& frase)
{
    if (!m_Locutor)
        return;
    if (m_Bip)
        m_Locutor->Bipar(tom);
    if (m_Voz)
        m_Locutor->Falar(frase());
}
