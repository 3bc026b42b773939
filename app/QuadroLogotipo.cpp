#include "app/QuadroLogotipo.h"

#include <QPainter>
#include <QPoint>
#include <QRect>

QuadroLogotipo::QuadroLogotipo(QWidget* pai)
    : QWidget(pai)
{ }

void QuadroLogotipo::DefinirImagem(const QImage& imagem)
{
    m_Imagem = imagem;
    m_Escalada = QPixmap();
    // Scaled now rather than when painted: at start-up this overlaps the display server taking the first
    // frame, which the next paint would otherwise wait for before scaling.
    if (isVisible() && !m_Imagem.isNull() && !size().isEmpty())
        AtualizarEscalada();
    update();
}

void QuadroLogotipo::resizeEvent(QResizeEvent* evento)
{
    m_Escalada = QPixmap();
    QWidget::resizeEvent(evento);
}

// Scaling a large logo is slow, so it is done once per widget size and picture.
void QuadroLogotipo::AtualizarEscalada()
{
    if (!m_Escalada.isNull() && m_TamanhoDaEscalada == size())
        return;
    m_TamanhoDaEscalada = size();
    const qreal proporcaoTela = devicePixelRatioF();
    const QSize tamanhoFisico = size() * proporcaoTela;
    m_Escalada
        = QPixmap::fromImage(m_Imagem.scaled(tamanhoFisico, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_Escalada.setDevicePixelRatio(proporcaoTela);
}

void QuadroLogotipo::paintEvent(QPaintEvent*)
{
    if (m_Imagem.isNull() || size().isEmpty())
        return;
    AtualizarEscalada();
    if (m_Escalada.isNull())
        return;
    const QSize tamanho = m_Escalada.deviceIndependentSize().toSize();
    const QPoint canto((width() - tamanho.width()) / 2, (height() - tamanho.height()) / 2);
    QPainter pintor(this);
    pintor.drawPixmap(QRect(canto, tamanho), m_Escalada);
}
