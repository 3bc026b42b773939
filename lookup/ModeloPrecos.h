#pragma once

#include "lookup/ListaPrecos.h"

#include <QAbstractTableModel>

// The grid's model: owns the scanned rows and their total; each cell shows its row's text.
class ModeloPrecos : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloPrecos(QObject* pai = nullptr);

    // Appends through the model so that the view inserts one row instead of resetting.
    void AdicionarLinha(const QString& produto, qint64 preco, const EscritaMoeda& moeda);
    void Limpar();
    const ListaPrecos& Linhas() const { return m_Linhas; }

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

private:
    ListaPrecos m_Linhas;
};
