#include "app/RotuloEncaixado.h"

#include "app/Proporcoes.h"

RotuloEncaixado::RotuloEncaixado(const QString& texto, const QFont& fonteDesenho, QWidget* pai)
    : QLabel(texto, pai)
    , m_FonteDesenho(fonteDesenho)
{
    setFont(fonteDesenho);
    setTextFormat(Qt::PlainText);
}

void RotuloEncaixado::DefinirTexto(const QString& texto)
{
    setText(texto);
    Encaixar();
}

void RotuloEncaixado::resizeEvent(QResizeEvent* evento)
{
    QLabel::resizeEvent(evento);
    Encaixar();
}

// A label not yet laid out has no size to fit: it fits when the layout gives it one.
void RotuloEncaixado::Encaixar()
{
    const QSize area = contentsRect().size();
    if (area.isEmpty())
        return;
    const int pixels = PixelsQueCabem(m_FonteDesenho, text(), area, wordWrap());
    if (font().pixelSize() == pixels)
        return;
    QFont fonte = m_FonteDesenho;
    fonte.setPixelSize(pixels);
    setFont(fonte);
}
