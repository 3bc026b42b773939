#include "app/ReceptorTeclas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace {

quint32 IdTecla(const QKeyEvent* evento)
{
    return evento->nativeScanCode() ? evento->nativeScanCode() : quint32(evento->key());
}

TeclaEvento Traduzir(const QKeyEvent* evento)
{
    return TraduzirTecla(evento->key(), evento->text(), evento->modifiers());
}

// How old a key is, for telling a held key from a fast one: the event's own time plus the station's
// clock when the event arrives. Under X, events that waited in the queue arrive together but keep
// their times; on Wayland, Qt repeats a held key itself and stamps every repeat with the press's time,
// yet the repeats arrive after the repeat delay. Either clock alone misses one of the two.
quint64 Instante(const QKeyEvent* evento)
{
    static const QElapsedTimer relogio = [] {
        QElapsedTimer iniciado;
        iniciado.start();
        return iniciado;
    }();
    return quint64(evento->timestamp()) + quint64(relogio.elapsed());
}

} // namespace

ReceptorTeclas::ReceptorTeclas(QWidget* janela, Tratador aoPressionar, Tratador aoSoltar)
    : QObject(janela)
    , m_Janela(janela)
    , m_AoPressionar(std::move(aoPressionar))
    , m_AoSoltar(std::move(aoSoltar))
{
    qApp->installEventFilter(this);
}

bool ReceptorTeclas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_Janela->windowHandle() && m_Janela->windowHandle()) {
        if (evento->type() == QEvent::KeyPress)
            Pressionada(static_cast<QKeyEvent*>(evento));
        else if (evento->type() == QEvent::KeyRelease)
            Solta(static_cast<QKeyEvent*>(evento));
        else if (evento->type() == QEvent::FocusOut)
            m_Teclas.Esquecer();
    }
    return QObject::eventFilter(objeto, evento);
}

void ReceptorTeclas::Pressionada(const QKeyEvent* evento)
{
    const TeclaEvento solta = Traduzir(evento);
    m_Teclas.Pressionada(IdTecla(evento), solta, evento->isAutoRepeat(), Instante(evento));
    // A press carries the key's code whatever the modifiers: Ctrl+Alt+K is still K.
    quint16 tecla = CodigoVirtual(evento->key());
    QChar caractere = solta.KeyChar;
    m_AoPressionar(tecla, caractere, evento->modifiers());
}

void ReceptorTeclas::Solta(const QKeyEvent* evento)
{
    // A held key repeats as release/press pairs; only the physical release of a press seen here counts.
    std::optional<TeclaEvento> solta
        = m_Teclas.Solta(IdTecla(evento), evento->isAutoRepeat(), Instante(evento));
    if (solta)
        m_AoSoltar(solta->Key, solta->KeyChar, evento->modifiers());
}
