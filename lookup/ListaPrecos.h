#pragma once

#include "lookup/Moeda.h"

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
