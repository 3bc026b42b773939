#include "lookup/Teclado.h"

#include <algorithm>
#include <iterator>

namespace {

struct ParTecla {
    int Qt;
    quint16 Virtual;
};

// Keys whose Qt code is not already their virtual-key code. Shifted symbols name the key that
// types them on a US layout, as Windows does.
constexpr ParTecla TabelaTeclas[] = {
    { Qt::Key_Return, 13 },
    { Qt::Key_Enter, 13 },
    { Qt::Key_Escape, 27 },
    { Qt::Key_Delete, 46 },
    { Qt::Key_Backspace, 8 },
    { Qt::Key_Tab, 9 },
    { Qt::Key_Backtab, 9 },
    { Qt::Key_Space, 32 },
    { Qt::Key_Left, 37 },
    { Qt::Key_Up, 38 },
    { Qt::Key_Right, 39 },
    { Qt::Key_Down, 40 },
    { Qt::Key_Home, 36 },
    { Qt::Key_End, 35 },
    { Qt::Key_PageUp, 33 },
    { Qt::Key_PageDown, 34 },
    { Qt::Key_Insert, 45 },
    { Qt::Key_Shift, 16 },
    { Qt::Key_Control, 17 },
    { Qt::Key_Alt, 18 },
    { Qt::Key_AltGr, 18 },
    { Qt::Key_Pause, 19 },
    { Qt::Key_CapsLock, 20 },
    { Qt::Key_NumLock, 144 },
    { Qt::Key_ScrollLock, 145 },
    { Qt::Key_Meta, 91 },
    { Qt::Key_Super_L, 91 },
    { Qt::Key_Super_R, 92 },
    { Qt::Key_Menu, 93 },
    { Qt::Key_Print, 44 },
    { Qt::Key_Semicolon, 186 },
    { Qt::Key_Colon, 186 },
    { Qt::Key_Equal, 187 },
    { Qt::Key_Plus, 187 },
    { Qt::Key_Comma, 188 },
    { Qt::Key_Less, 188 },
    { Qt::Key_Minus, 189 },
    { Qt::Key_Underscore, 189 },
    { Qt::Key_Period, 190 },
    { Qt::Key_Greater, 190 },
    { Qt::Key_Slash, 191 },
    { Qt::Key_Question, 191 },
    { Qt::Key_QuoteLeft, 192 },
    { Qt::Key_AsciiTilde, 192 },
    { Qt::Key_BracketLeft, 219 },
    { Qt::Key_BraceLeft, 219 },
    { Qt::Key_Backslash, 220 },
    { Qt::Key_Bar, 220 },
    { Qt::Key_BracketRight, 221 },
    { Qt::Key_BraceRight, 221 },
    { Qt::Key_Apostrophe, 222 },
    { Qt::Key_QuoteDbl, 222 },
    { Qt::Key_Exclam, '1' },
    { Qt::Key_At, '2' },
    { Qt::Key_NumberSign, '3' },
    { Qt::Key_Dollar, '4' },
    { Qt::Key_Percent, '5' },
    { Qt::Key_AsciiCircum, '6' },
    { Qt::Key_Ampersand, '7' },
    { Qt::Key_Asterisk, '8' },
    { Qt::Key_ParenLeft, '9' },
    { Qt::Key_ParenRight, '0' },
    { Qt::Key_Clear, 12 },
};

bool EhImprimivel(const QString& texto)
{
    return !texto.isEmpty() && texto.at(0).unicode() >= 32 && texto.at(0).unicode() != 127;
}

}

quint16 CodigoVirtual(int teclaQt)
{
    // Qt numbers letters, digits and F1-F24 in runs, as Windows does.
    if ((teclaQt >= Qt::Key_A && teclaQt <= Qt::Key_Z) || (teclaQt >= Qt::Key_0 && teclaQt <= Qt::Key_9))
        return static_cast<quint16>(teclaQt);
    if (teclaQt >= Qt::Key_F1 && teclaQt <= Qt::Key_F24)
        return static_cast<quint16>(112 + (teclaQt - Qt::Key_F1));
    const auto par = std::find_if(std::begin(TabelaTeclas), std::end(TabelaTeclas),
        [teclaQt](const ParTecla& p) { return p.Qt == teclaQt; });
    return par == std::end(TabelaTeclas) ? 0 : par->Virtual;
}

TeclaEvento TraduzirTecla(int teclaQt, const QString& texto, Qt::KeyboardModifiers modificadores)
{
    const quint16 codigo = CodigoVirtual(teclaQt);
    if (codigo == 13 || codigo == 27 || codigo == 46)
        return { codigo, QChar() };
    // AltGr arrives as Ctrl and Alt together (Windows) or as neither (X11): both type characters.
    const bool ctrl = modificadores.testFlag(Qt::ControlModifier);
    const bool alt = modificadores.testFlag(Qt::AltModifier);
    if (EhImprimivel(texto) && ctrl == alt)
        return { 0, texto.at(0) };
    return { codigo, QChar() };
}

namespace {

quint64 Decorrido(quint64 de, quint64 ate)
{
    return ate >= de ? ate - de : 0;
}

// Whether a key down since `desde` is held at `agora`: down for the repeat delay. The event's clock is
// the truer one (events that waited in a busy station's queue arrive together), but Qt on Wayland
// stamps its own repeats with the press's time: for a repeat, when that clock stood still, the
// arrivals tell.
bool PassouAtraso(MomentoTecla desde, MomentoTecla agora, bool repeticao)
{
    quint64 decorrido = Decorrido(desde.Evento, agora.Evento);
    if (decorrido == 0 && repeticao)
        decorrido = Decorrido(desde.Chegada, agora.Chegada);
    return decorrido >= MemoriaTeclas::AtrasoMinimoRepeticao;
}

} // namespace

void MemoriaTeclas::Pressionada(quint32 id, TeclaEvento evento, bool repeticao, MomentoTecla momento)
{
    const Tecla anterior = m_Teclas.value(id);
    if (anterior.Estado == EstadoTecla::Segurada || anterior.Estado == EstadoTecla::Repetindo)
        return; // its automatic repeat
    // A key pressed while down repeats (X with detectable repeat sends no releases between) once flagged
    // or held; sooner and unflagged, it is a new press.
    if (anterior.Estado == EstadoTecla::Pressionada
        && (repeticao || PassouAtraso(anterior.Momento, momento, true))) {
        m_Teclas[id].Estado = EstadoTecla::Segurada;
        return;
    }
    const bool repete = anterior.Estado == EstadoTecla::SoltaAposSegurar
        && (repeticao || Decorrido(anterior.Momento.Evento, momento.Evento) <= IntervaloMaximoRepeticao);
    // Auto-repeat repeats only the last key pressed: once a key goes down, no other one repeats.
    m_Teclas.removeIf([](const auto& par) { return par.value().Estado == EstadoTecla::SoltaAposSegurar; });
    m_Teclas.insert(
        id, Tecla { repete ? EstadoTecla::Repetindo : EstadoTecla::Pressionada, evento, momento });
}

std::optional<TeclaEvento> MemoriaTeclas::Solta(quint32 id, bool repeticao, MomentoTecla momento)
{
    const auto tecla = m_Teclas.find(id);
    if (tecla == m_Teclas.end() || tecla->Estado == EstadoTecla::SoltaAposSegurar)
        return std::nullopt;
    if (tecla->Estado == EstadoTecla::Pressionada && PassouAtraso(tecla->Momento, momento, repeticao))
        tecla->Estado = EstadoTecla::Segurada;
    if (repeticao && tecla->Estado == EstadoTecla::Segurada)
        return std::nullopt; // half of one of its automatic release/press pairs
    std::optional<TeclaEvento> digitado;
    if (tecla->Estado != EstadoTecla::Repetindo)
        digitado = tecla->Evento;
    if (tecla->Estado == EstadoTecla::Pressionada)
        m_Teclas.erase(tecla);
    else // held: its unflagged repeats may still follow
        *tecla = Tecla { EstadoTecla::SoltaAposSegurar, TeclaEvento {}, momento };
    return digitado;
}
