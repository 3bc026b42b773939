#include "app/GradePrecos.h"

#include "app/Proporcoes.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

GradePrecos::GradePrecos(QWidget* pai)
    : QTableView(pai)
    , m_Veu(new VeuOpacidade(this))
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(false);
    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setTabKeyNavigation(true);
    setFocusPolicy(Qt::StrongFocus);
    setSortingEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // The style's default minimum, taken from the header's 40-pixel font, would keep a narrow screen's
    // description column wider than the room the price leaves it.
    horizontalHeader()->setMinimumSectionSize(1);
    // A column dragged with the pointer repaints at once too; Qt's own later repaint follows it.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &GradePrecos::ColunaRedimensionada);
    // The selection shows only while the grid has the keyboard focus.
    QPalette paleta = palette();
    paleta.setColor(QPalette::Inactive, QPalette::Highlight, paleta.color(QPalette::Active, QPalette::Base));
    paleta.setColor(
        QPalette::Inactive, QPalette::HighlightedText, paleta.color(QPalette::Active, QPalette::Text));
    setPalette(paleta);
}

void GradePrecos::DefinirFonteCelulas(const QFont& fonte)
{
    setFont(fonte);
    horizontalHeader()->setFont(fonte);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(fonte).height() + 8);
}

int GradePrecos::AlturaLinha() const
{
    return verticalHeader()->defaultSectionSize();
}

bool GradePrecos::PrecisaRolagemVertical() const
{
    const qint64 alturaLinhas = qint64(model() ? model()->rowCount() : 0) * AlturaLinha();
    return alturaLinhas > viewport()->height();
}

int GradePrecos::LarguraVisivel() const
{
    const int rolagem = PrecisaRolagemVertical()
        ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar())
        : 0;
    return width() - 2 * frameWidth() - rolagem;
}

namespace {

constexpr int ColunaProduto = 0;
constexpr int ColunaPreco = 1;

} // namespace

void GradePrecos::setModel(QAbstractItemModel* modelo)
{
    if (model())
        disconnect(model(), nullptr, this, nullptr);
    QTableView::setModel(modelo);
    RemedirPrecos();
    if (!modelo)
        return;
    connect(modelo, &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex&, int primeira, int ultima) { LinhasInseridas(primeira, ultima); });
    connect(modelo, &QAbstractItemModel::rowsRemoved, this, &GradePrecos::RemedirPrecos);
    connect(modelo, &QAbstractItemModel::modelReset, this, &GradePrecos::RemedirPrecos);
    connect(modelo, &QAbstractItemModel::dataChanged, this, &GradePrecos::RemedirPrecos);
}

void GradePrecos::LinhasInseridas(int primeira, int ultima)
{
    QFont fonte = font();
    // Prices are compared at one size, whatever size the grid shows them in at the moment.
    fonte.setPixelSize(PixelsFonteGrade);
    const QFontMetricsF medidas(fonte);
    for (int linha = primeira; linha <= ultima; ++linha) {
        const qreal largura = medidas.horizontalAdvance(model()->index(linha, ColunaPreco).data().toString());
        if (largura > m_LarguraPrecoMaisLargo) {
            m_LinhaPrecoMaisLargo = linha;
            m_LarguraPrecoMaisLargo = largura;
        }
    }
}

void GradePrecos::RemedirPrecos()
{
    m_LinhaPrecoMaisLargo = -1;
    m_LarguraPrecoMaisLargo = 0;
    if (model() && model()->rowCount() > 0)
        LinhasInseridas(0, model()->rowCount() - 1);
}

// Asked of the delegate that draws the cell, as Qt sizes a column to its contents, so that the style's
// margins are counted whatever the platform.
int GradePrecos::LarguraNecessariaPrecos(int pixelsFonte) const
{
    if (m_LinhaPrecoMaisLargo < 0)
        return 0;
    QStyleOptionViewItem opcao;
    initViewItemOption(&opcao);
    opcao.font.setPixelSize(pixelsFonte);
    opcao.fontMetrics = QFontMetrics(opcao.font);
    const QModelIndex indice = model()->index(m_LinhaPrecoMaisLargo, ColunaPreco);
    return itemDelegateForIndex(indice)->sizeHint(opcao, indice).width() + (showGrid() ? 1 : 0);
}

// With the header quiet: Qt repaints the cells after a column resize from a timer, a frame after the rest
// of the window, and on Wayland that frame needs a buffer of its own while the compositor still holds the
// last two. The grid lays out and repaints at once instead.
void GradePrecos::DefinirLargurasColunas(int produto, int preco)
{
    QHeaderView* cabecalho = horizontalHeader();
    if (cabecalho->sectionSize(ColunaProduto) == produto && cabecalho->sectionSize(ColunaPreco) == preco)
        return;
    {
        const QSignalBlocker silencio(cabecalho);
        cabecalho->resizeSection(ColunaProduto, produto);
        cabecalho->resizeSection(ColunaPreco, preco);
    }
    ColunaRedimensionada();
}

void GradePrecos::SelecionarUltimaLinha()
{
    const int ultima = model() ? model()->rowCount() - 1 : -1;
    if (ultima < 0 || currentIndex().row() == ultima)
        return;
    const QModelIndex indice = model()->index(ultima, qMax(currentIndex().column(), 0));
    setCurrentIndex(indice);
    // The scroll range is refreshed lazily after an insert; bring it up to date before scrolling.
    updateGeometries();
    scrollTo(indice);
}

void GradePrecos::ColunaRedimensionada()
{
    updateGeometries();
    viewport()->update();
}

void GradePrecos::DefinirOpacidade(float opacidade)
{
    m_Opacidade = opacidade;
    m_Veu->setGeometry(rect());
    m_Veu->raise();
    m_Veu->setVisible(opacidade < 1.0f);
    m_Veu->update();
}

void GradePrecos::resizeEvent(QResizeEvent* evento)
{
    QTableView::resizeEvent(evento);
    m_Veu->setGeometry(rect());
}

VeuOpacidade::VeuOpacidade(GradePrecos* grade)
    : QWidget(grade)
    , m_Grade(grade)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void VeuOpacidade::paintEvent(QPaintEvent*)
{
    // The grid over the panel's background at the given opacity: the background laid over it at the rest.
    const QWidget* painel = m_Grade->parentWidget() ? m_Grade->parentWidget() : m_Grade;
    QColor fundo = painel->palette().color(QPalette::Window);
    fundo.setAlphaF(1.0f - m_Grade->Opacidade());
    QPainter(this).fillRect(rect(), fundo);
}
