#include "store/ComandoOdbc.h"

#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

namespace {

// QODBC hands out its statement as an untyped handle; other drivers name their own types.
SQLHSTMT Comando(const QSqlQuery& consulta)
{
    const QSqlResult* resultado = consulta.result();
    if (!resultado)
        return nullptr;
    const QVariant handle = resultado->handle();
    if (handle.metaType() != QMetaType::fromType<void*>())
        return nullptr;
    return *static_cast<const SQLHSTMT*>(handle.constData());
}

} // namespace

bool DefinirTempoLimiteOdbc(const QSqlQuery& consulta, uint segundos)
{
    const SQLHSTMT comando = Comando(consulta);
    if (!comando)
        return false;
    const SQLRETURN retorno = SQLSetStmtAttr(
        comando, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(segundos)), 0);
    return SQL_SUCCEEDED(retorno);
}

QStringList EstadosOdbc(const QSqlQuery& consulta)
{
    QStringList estados;
    const SQLHSTMT comando = Comando(consulta);
    if (!comando)
        return estados;
    for (SQLSMALLINT registro = 1;; ++registro) {
        SQLTCHAR estado[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER nativo = 0;
        SQLSMALLINT tamanho = 0;
        if (!SQL_SUCCEEDED(
                SQLGetDiagRec(SQL_HANDLE_STMT, comando, registro, estado, &nativo, nullptr, 0, &tamanho)))
            break;
        QString texto;
        for (int i = 0; i < SQL_SQLSTATE_SIZE && estado[i] != 0; ++i)
            texto.append(QChar(char16_t(estado[i])));
        estados.append(texto);
    }
    return estados;
}

bool ConexaoPerdida(const QStringList& estados)
{
    return std::any_of(estados.cbegin(), estados.cend(),
        [](const QString& estado) { return estado.startsWith(QLatin1String("08")); });
}
