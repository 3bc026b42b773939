#pragma once

#include "lookup/ListaPrecos.h"

#include <QAbstractTableModel>
#include <functional>

// The grid's model: holds no data; the list gives the rows, the cell-value callback each cell's text
// (the list's own text when none is given).
class ModeloPrecos : public QAbstractTableModel {
    Q_OBJECT
public:
    using ValorCelula = std::function<QString(int ACol, int ARow)>;

    explicit ModeloPrecos(ListaPrecos& lista, ValorCelula valor = {}, QObject* pai = nullptr);

    // Appends through the model so that the view inserts one row instead of resetting.
    void AdicionarLinha(const QString& produto, qint64 preco, const EscritaMoeda& moeda);
    void Limpar();

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

private:
    ListaPrecos& m_Lista;
    ValorCelula m_Valor;
};
