#pragma once

#include "store/Odbc.h"

#include <QSqlRecord>
#include <QVariant>

// The result of an executed ODBC statement, read as the station reads it: the first row's values, then
// the rest passed over. Throws FalhaBanco.
class LeitorOdbc {
public:
    // numeroPorTexto: decimals as the driver's own text (DriverSemEscalaNumerica), else as its numeric
    // structure.
    LeitorOdbc(SQLHSTMT comando, SQLHDBC conexao, bool numeroPorTexto);

    // The row that the last fetch reached, its columns named as the result names them.
    QSqlRecord LerLinha() const;
    // The rest of the rows and results: a statement closed with rows unread is cancelled, a round trip
    // of its own.
    void LerAteOFim() const;

private:
    void Conferir(SQLRETURN retorno) const { ConferirComando(retorno, m_Comando, m_Conexao); }
    QVariant LerValor(SQLUSMALLINT coluna, SQLSMALLINT tipoSql, SQLULEN precisao, SQLSMALLINT escala) const;
    QVariant LerNumerico(SQLUSMALLINT coluna, SQLULEN precisao, SQLSMALLINT escala) const;
    QVariant LerTexto(SQLUSMALLINT coluna) const;
    QByteArray LerPedacos(SQLUSMALLINT coluna, SQLSMALLINT tipoC, bool& nulo) const;
    template <typename T> QVariant LerFixo(SQLUSMALLINT coluna, SQLSMALLINT tipoC) const;

    SQLHSTMT m_Comando;
    SQLHDBC m_Conexao;
    bool m_NumeroPorTexto;
};
