#include "store/LeitorOdbc.h"

#include <QSqlField>

#include <algorithm>
#include <iterator>

namespace {

constexpr SQLLEN Pedaco = 65536;

// SQL_NUMERIC_STRUCT's mantissa is 128 bits; GCC and Clang give a type that holds it whole.
__extension__ typedef unsigned __int128 Mantissa;

// The digits of a numeric value, with its sign and scale, as decimal text that reads the same in any
// locale ("-123450e-4").
QString TextoNumerico(const SQL_NUMERIC_STRUCT& numero)
{
    Mantissa magnitude = 0;
    for (int i = SQL_MAX_NUMERIC_LEN - 1; i >= 0; --i)
        magnitude = (magnitude << 8) | numero.val[i];
    QString digitos;
    do {
        digitos.prepend(QLatin1Char(char('0' + int(magnitude % 10))));
        magnitude /= 10;
    } while (magnitude != 0);
    const QString sinal = numero.sign == 0 ? QStringLiteral("-") : QString();
    return QStringLiteral("%1%2e%3").arg(sinal, digitos).arg(-int(numero.scale));
}

} // namespace

LeitorOdbc::LeitorOdbc(SQLHSTMT comando, SQLHDBC conexao, bool numeroPorTexto)
    : m_Comando(comando)
    , m_Conexao(conexao)
    , m_NumeroPorTexto(numeroPorTexto)
{ }

// Binary and text come in pieces; a text piece ends with a NUL that is not part of the value.
QByteArray LeitorOdbc::LerPedacos(SQLUSMALLINT coluna, SQLSMALLINT tipoC, bool& nulo) const
{
    const SQLLEN fim = tipoC == SQL_C_WCHAR ? SQLLEN(sizeof(SQLWCHAR)) : 0;
    QByteArray valor;
    QByteArray pedaco(Pedaco, Qt::Uninitialized);
    for (;;) {
        SQLLEN indicador = 0;
        const SQLRETURN retorno = SQLGetData(m_Comando, coluna, tipoC, pedaco.data(), Pedaco, &indicador);
        if (retorno == SQL_NO_DATA)
            break;
        Conferir(retorno);
        if (indicador == SQL_NULL_DATA) {
            nulo = true;
            return QByteArray();
        }
        const bool cheio
            = retorno == SQL_SUCCESS_WITH_INFO && (indicador == SQL_NO_TOTAL || indicador >= Pedaco);
        valor.append(pedaco.constData(), cheio ? Pedaco - fim : indicador);
        if (!cheio)
            break;
    }
    return valor;
}

template <typename T> QVariant LeitorOdbc::LerFixo(SQLUSMALLINT coluna, SQLSMALLINT tipoC) const
{
    T valor {};
    SQLLEN indicador = 0;
    Conferir(SQLGetData(m_Comando, coluna, tipoC, &valor, sizeof valor, &indicador));
    return indicador == SQL_NULL_DATA ? QVariant() : QVariant::fromValue(valor);
}

// A decimal column as the driver's numeric structure, at the column's own precision and scale. Its text
// would carry the decimal separator of the process's locale with some drivers (PostgreSQL's writes
// "12,3450" under pt_BR) and of the user's regional settings with others.
QVariant LeitorOdbc::LerNumerico(SQLUSMALLINT coluna, SQLULEN precisao, SQLSMALLINT escala) const
{
    SQLHDESC descritor = nullptr;
    Conferir(SQLGetStmtAttr(m_Comando, SQL_ATTR_APP_ROW_DESC, &descritor, SQL_IS_POINTER, nullptr));
    const auto definir = [&](SQLSMALLINT registro, SQLSMALLINT campo, SQLLEN valor) {
        if (!SQL_SUCCEEDED(
                SQLSetDescField(descritor, registro, campo, reinterpret_cast<SQLPOINTER>(valor), 0)))
            throw FalhaOdbc(SQL_HANDLE_DESC, descritor, m_Conexao);
    };
    // FreeTDS makes no record for a column beyond the count by itself.
    SQLSMALLINT registros = 0;
    SQLGetDescField(descritor, 0, SQL_DESC_COUNT, &registros, SQL_IS_SMALLINT, nullptr);
    if (registros < SQLSMALLINT(coluna))
        definir(0, SQL_DESC_COUNT, SQLLEN(coluna));
    // The type first: setting it resets the precision and scale.
    definir(SQLSMALLINT(coluna), SQL_DESC_TYPE, SQL_C_NUMERIC);
    definir(SQLSMALLINT(coluna), SQL_DESC_PRECISION, SQLLEN(std::clamp<SQLULEN>(precisao, 1, 38)));
    definir(SQLSMALLINT(coluna), SQL_DESC_SCALE, std::clamp<SQLSMALLINT>(escala, 0, 38));
    SQL_NUMERIC_STRUCT numero {};
    SQLLEN indicador = 0;
    Conferir(SQLGetData(m_Comando, coluna, SQL_ARD_TYPE, &numero, sizeof numero, &indicador));
    return indicador == SQL_NULL_DATA ? QVariant() : QVariant(TextoNumerico(numero));
}

QVariant LeitorOdbc::LerTexto(SQLUSMALLINT coluna) const
{
    bool nulo = false;
    const QByteArray texto = LerPedacos(coluna, SQL_C_WCHAR, nulo);
    if (nulo)
        return QVariant();
    return QString::fromUtf16(
        reinterpret_cast<const char16_t*>(texto.constData()), texto.size() / qsizetype(sizeof(SQLWCHAR)));
}

// Exact numbers as locale-free decimal text, integers and floats as such, binary as bytes, the rest as text.
QVariant LeitorOdbc::LerValor(
    SQLUSMALLINT coluna, SQLSMALLINT tipoSql, SQLULEN precisao, SQLSMALLINT escala) const
{
    switch (tipoSql) {
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: {
        bool nulo = false;
        const QByteArray bytes = LerPedacos(coluna, SQL_C_BINARY, nulo);
        return nulo ? QVariant() : QVariant(bytes);
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_REAL:
        return LerFixo<double>(coluna, SQL_C_DOUBLE);
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:
    case SQL_BIT:
        return LerFixo<qint64>(coluna, SQL_C_SBIGINT);
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return m_NumeroPorTexto ? LerTexto(coluna) : LerNumerico(coluna, precisao, escala);
    default:
        return LerTexto(coluna);
    }
}

QSqlRecord LeitorOdbc::LerLinha() const
{
    SQLSMALLINT colunas = 0;
    Conferir(SQLNumResultCols(m_Comando, &colunas));
    QSqlRecord linha;
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(colunas); ++i) {
        SQLWCHAR nome[256] = {};
        SQLSMALLINT tamanhoNome = 0;
        SQLSMALLINT tipo = 0;
        SQLULEN tamanho = 0;
        SQLSMALLINT decimais = 0;
        SQLSMALLINT anulavel = 0;
        Conferir(SQLDescribeColW(m_Comando, i, nome, SQLSMALLINT(std::size(nome)), &tamanhoNome, &tipo,
            &tamanho, &decimais, &anulavel));
        QSqlField campo(TextoDoOdbc(nome));
        campo.setValue(LerValor(i, tipo, tamanho, decimais));
        linha.append(campo);
    }
    return linha;
}

void LeitorOdbc::LerAteOFim() const
{
    do {
        SQLRETURN retorno = SQL_SUCCESS;
        while (SQL_SUCCEEDED(retorno = SQLFetch(m_Comando))) { }
        Conferir(retorno);
    } while (SQL_SUCCEEDED(SQLMoreResults(m_Comando)));
}
