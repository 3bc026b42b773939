#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QWidget>

// The logo's image control: shows its picture scaled to fit, up or down, keeping proportions, centred.
class QuadroLogotipo : public QWidget {
    Q_OBJECT

public:
    explicit QuadroLogotipo(QWidget* pai = nullptr);

    void DefinirImagem(const QImage& imagem);
    const QImage& Imagem() const { return m_Imagem; }
    // The only test of whether a logo is present.
    bool ImagemVazia() const { return m_Imagem.width() == 0 && m_Imagem.height() == 0; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void AtualizarEscalada();

    QImage m_Imagem;
    QPixmap m_Escalada;
    QSize m_TamanhoDaEscalada;
};
