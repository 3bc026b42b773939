#pragma once

#include "store/ListaParametros.h"

#include <QStringList>

// A connection's parameters from their lines, as a stored definition holds them.
inline ListaParametros Parametros(const QStringList& linhas)
{
    ListaParametros parametros;
    for (const QString& linha : linhas)
        parametros.Adicionar(linha);
    return parametros;
}
