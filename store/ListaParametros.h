#pragma once

#include <QString>
#include <QStringList>

// Ordered name=value lines; a name looks up the first line with it, without regard to letter case.
class ListaParametros {
public:
    void Limpar() { m_Linhas.clear(); }
    void Adicionar(const QString& linha) { m_Linhas.append(linha); }
    const QStringList& Linhas() const { return m_Linhas; }
    QString Valor(const QString& nome) const;
    bool Contem(const QString& nome) const;

private:
    QStringList m_Linhas;
};
