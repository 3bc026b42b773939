#include "voz/AvisosSonoros.h"

#include "voz/CarregadorVoz.h"
#include "voz/Frases.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

class EventoAdiado : public QEvent {
public:
    explicit EventoAdiado(std::function<void()> acao)
        : QEvent(Tipo())
        , Acao(std::move(acao))
    { }
    static QEvent::Type Tipo()
    {
        static const auto tipo = QEvent::Type(QEvent::registerEventType());
        return tipo;
    }
    std::function<void()> Acao;
};

} // namespace

class AvisosSonoros::Adiador : public QObject {
public:
    // Posted below the priority of the window's repaint request, so the row is painted first.
    void Adiar(std::function<void()> acao)
    {
        QCoreApplication::postEvent(this, new EventoAdiado(std::move(acao)), Qt::LowEventPriority - 1);
    }
    void Cancelar() { QCoreApplication::removePostedEvents(this, EventoAdiado::Tipo()); }

protected:
    bool event(QEvent* evento) override
    {
        if (evento->type() != EventoAdiado::Tipo())
            return QObject::event(evento);
        static_cast<EventoAdiado*>(evento)->Acao();
        return true;
    }
};

// The voice comes from the speech module, loaded only now that Voz or Bip asks for it.
AvisosSonoros::FabricaLocutor AvisosSonoros::FabricaPadrao()
{
    return [](bool voz) { return CarregadorVoz::Unico().Criar(voz); };
}

AvisosSonoros::AvisosSonoros()
    : m_Adiador(std::make_unique<Adiador>())
{ }

AvisosSonoros::~AvisosSonoros() = default;

void AvisosSonoros::Configurar(bool voz, bool bip, const FabricaLocutor& fabrica)
{
    m_Adiador->Cancelar();
    m_Voz = voz;
    m_Bip = bip;
    m_Locutor = (voz || bip) && fabrica ? fabrica(voz) : nullptr;
    // ICU's number rules and the abbreviation pattern take tens of milliseconds to build: at start-up,
    // not on the first customer's scan.
    if (m_Locutor && voz)
        FraseProduto(QString(), 0);
}

// The tone at once; the speech once the row is painted, since synthesis takes a processor for tens of
// milliseconds and would otherwise compete with the painting for it.
void AvisosSonoros::ProdutoEncontrado(const QString& produto, qint64 preco)
{
    if (!m_Locutor)
        return;
    if (m_Bip)
        m_Locutor->Bipar(Locutor::Tom::Encontrado);
    if (m_Voz)
        m_Adiador->Adiar([this, produto, preco] { m_Locutor->Falar(FraseProduto(produto, preco)); });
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
    m_Adiador->Cancelar();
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
