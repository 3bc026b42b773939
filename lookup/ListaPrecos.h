#pragma once

#include <QAbstractTableModel>
#include "lookup/Moeda.h"

#include <QLocale>
#include <QString>
#include <QVector>
#include <array>

// The scanned rows (product text, price text) and their exact total in ten-thousandths.
class ListaPrecos {
public:
    void Adicionar(const QString& produto, qint64 preco, const EscritaMoeda& moeda);
    void Limpar();
    int Quantidade() const { return static_cast<int>(m_Linhas.size()); }
    const QString& Texto(int linha, int coluna) const { return m_Linhas[linha][coluna]; }
    qint64 TotalGeral() const { return m_TotalGeral; }

private:
    QVector<std::array<QString, 2>> m_Linhas;
    qint64 m_TotalGeral = 0;
};

// The grid's model: holds no data, asks the list for each cell.
class ModeloPrecos : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloPrecos(ListaPrecos& lista, QObject* pai = nullptr);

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
};
