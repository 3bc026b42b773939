#pragma once

#include <QTableView>

class GradePrecos;

// Fades the grid: a graphics effect on a scroll area does not repaint with its viewport, so the
// panel's background is laid over the grid instead, which looks the same.
class VeuOpacidade : public QWidget {
public:
    explicit VeuOpacidade(GradePrecos* grade);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    GradePrecos* m_Grade;
};

// The price grid: a view over the price model, fixed row height from its font, vertical scrolling only.
class GradePrecos : public QTableView {
    Q_OBJECT
public:
    explicit GradePrecos(QWidget* pai = nullptr);

    void DefinirFonteCelulas(const QFont& fonte);
    int AlturaLinha() const;
    // Decided from the rows' total height, since the scroll bar's visibility lags behind an insert.
    bool PrecisaRolagemVertical() const;
    // The width the columns show in: the grid less its frame and, when the rows need it, the scroll bar.
    int LarguraVisivel() const;
    // The width the price column needs to show its widest price whole in this font size; 0 with no rows.
    int LarguraNecessariaPrecos(int pixelsFonte) const;
    // The two columns' widths, the grid laid out and repainted in the same frame.
    void DefinirLargurasColunas(int produto, int preco);
    void setModel(QAbstractItemModel* modelo) override;
    void SelecionarUltimaLinha();
    void DefinirOpacidade(float opacidade);
    float Opacidade() const { return m_Opacidade; }

protected:
    void resizeEvent(QResizeEvent* evento) override;
    // Scanned digits must not move the selection to a matching row.
    void keyboardSearch(const QString&) override { }

private:
    void ColunaRedimensionada();
    void LinhasInseridas(int primeira, int ultima);
    void RemedirPrecos();

    VeuOpacidade* m_Veu;
    float m_Opacidade = 1.0f;
    // Kept as rows arrive, so that a long list costs no more to fit than a short one.
    int m_LinhaPrecoMaisLargo = -1;
    qreal m_LarguraPrecoMaisLargo = 0;
};
