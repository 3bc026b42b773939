#pragma once

#include <QLabel>

// A label whose text is never cut: when a word, or the text wrapped at spaces, does not fit, its font
// shrinks until it does. It starts again from the design size for every text and every size.
class RotuloEncaixado : public QLabel {
public:
    RotuloEncaixado(const QString& texto, const QFont& fonteDesenho, QWidget* pai);

    void DefinirTexto(const QString& texto);
    const QFont& FonteDesenho() const { return m_FonteDesenho; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void Encaixar();

    QFont m_FonteDesenho;
};
