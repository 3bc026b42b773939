#include "store/ComandoPreparadoOdbc.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>
#include <QVariant>

#include <iterator>

#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

namespace {

// The longest value the parameter takes, in bytes: the queries cast it to varchar(8000) or nvarchar(4000).
constexpr SQLULEN TamanhoParametro = 8000;
constexpr SQLLEN Pedaco = 65536;

SQLHDBC ConexaoOdbc(const QSqlDatabase& banco)
{
    const QVariant handle = banco.driver() ? banco.driver()->handle() : QVariant();
    if (handle.metaType() != QMetaType::fromType<void*>())
        return nullptr;
    return *static_cast<const SQLHDBC*>(handle.constData());
}

// The wide form: the narrow one hands the server's text over in whatever charset the locale names, and
// under the C locale the accents come out as stray bytes.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters are UTF-16");

QString TextoLargo(const SQLWCHAR* texto)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(texto));
}

FalhaOdbc Falha(SQLSMALLINT tipo, SQLHANDLE handle)
{
    FalhaOdbc falha;
    QStringList mensagens;
    for (SQLSMALLINT registro = 1;; ++registro) {
        SQLWCHAR estado[SQL_SQLSTATE_SIZE + 1] = {};
        SQLWCHAR texto[SQL_MAX_MESSAGE_LENGTH] = {};
        SQLINTEGER nativo = 0;
        SQLSMALLINT tamanho = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRecW(
                tipo, handle, registro, estado, &nativo, texto, SQL_MAX_MESSAGE_LENGTH, &tamanho)))
            break;
        falha.Estados.append(TextoLargo(estado));
        const QString mensagem = TextoLargo(texto);
        if (mensagens.isEmpty() || mensagens.last() != mensagem)
            mensagens.append(mensagem);
    }
    // The same text as Qt's for the same diagnostics.
    falha.Mensagem = mensagens.join(QLatin1Char(' ')).simplified();
    if (falha.Mensagem.isEmpty())
        falha.Mensagem = QStringLiteral("Erro desconhecido do banco de dados");
    return falha;
}

void Conferir(SQLRETURN retorno, SQLHSTMT comando)
{
    if (!SQL_SUCCEEDED(retorno) && retorno != SQL_NO_DATA)
        throw Falha(SQL_HANDLE_STMT, comando);
}

// Binary and text come in pieces; a text piece ends with a NUL that is not part of the value.
QByteArray LerPedacos(SQLHSTMT comando, SQLUSMALLINT coluna, SQLSMALLINT tipoC, bool& nulo)
{
    const SQLLEN fim = tipoC == SQL_C_CHAR ? 1 : 0;
    QByteArray valor;
    QByteArray pedaco(Pedaco, Qt::Uninitialized);
    for (;;) {
        SQLLEN indicador = 0;
        const SQLRETURN retorno = SQLGetData(comando, coluna, tipoC, pedaco.data(), Pedaco, &indicador);
        if (retorno == SQL_NO_DATA)
            break;
        Conferir(retorno, comando);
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

template <typename T> QVariant LerFixo(SQLHSTMT comando, SQLUSMALLINT coluna, SQLSMALLINT tipoC)
{
    T valor {};
    SQLLEN indicador = 0;
    Conferir(SQLGetData(comando, coluna, tipoC, &valor, sizeof valor, &indicador), comando);
    return indicador == SQL_NULL_DATA ? QVariant() : QVariant::fromValue(valor);
}

// Exact numbers as the driver's decimal text, integers and floats as such, binary as bytes.
QVariant LerValor(SQLHSTMT comando, SQLUSMALLINT coluna, SQLSMALLINT tipoSql)
{
    bool nulo = false;
    switch (tipoSql) {
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: {
        const QByteArray bytes = LerPedacos(comando, coluna, SQL_C_BINARY, nulo);
        return nulo ? QVariant() : QVariant(bytes);
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_REAL:
        return LerFixo<double>(comando, coluna, SQL_C_DOUBLE);
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:
    case SQL_BIT:
        return LerFixo<qint64>(comando, coluna, SQL_C_SBIGINT);
    default: {
        const QByteArray texto = LerPedacos(comando, coluna, SQL_C_CHAR, nulo);
        return nulo ? QVariant() : QVariant(QString::fromUtf8(texto));
    }
    }
}

QSqlRecord LerLinha(SQLHSTMT comando)
{
    SQLSMALLINT colunas = 0;
    Conferir(SQLNumResultCols(comando, &colunas), comando);
    QSqlRecord linha;
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(colunas); ++i) {
        // Wide, as the diagnostics: mingw declares the narrow call with a 32-bit column size.
        SQLWCHAR nome[256] = {};
        SQLSMALLINT tamanhoNome = 0;
        SQLSMALLINT tipo = 0;
        SQLULEN tamanho = 0;
        SQLSMALLINT decimais = 0;
        SQLSMALLINT anulavel = 0;
        Conferir(SQLDescribeColW(comando, i, nome, SQLSMALLINT(std::size(nome)), &tamanhoNome, &tipo,
                     &tamanho, &decimais, &anulavel),
            comando);
        QSqlField campo(TextoLargo(nome));
        campo.setValue(LerValor(comando, i, tipo));
        linha.append(campo);
    }
    return linha;
}

// The rest of the rows and results, so that the statement ends without a cancel.
void LerAteOFim(SQLHSTMT comando)
{
    do {
        SQLRETURN retorno = SQL_SUCCESS;
        while (SQL_SUCCEEDED(retorno = SQLFetch(comando))) { }
        Conferir(retorno, comando);
    } while (SQL_SUCCEEDED(SQLMoreResults(comando)));
}

} // namespace

struct ComandoPreparadoOdbc::Dados {
    SQLHDBC Conexao = nullptr;
    SQLHSTMT Comando = nullptr;
    QByteArray Valor = QByteArray(TamanhoParametro + 1, '\0');
    SQLLEN Tamanho = 0;
};

ComandoPreparadoOdbc::ComandoPreparadoOdbc(const QSqlDatabase& banco, const QString& sql, uint segundosLimite)
    : m_Dados(std::make_unique<Dados>())
{
    const SQLHDBC conexao = ConexaoOdbc(banco);
    SQLHSTMT comando = nullptr;
    if (!conexao || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, conexao, &comando))) {
        throw conexao ? Falha(SQL_HANDLE_DBC, conexao)
                      : FalhaOdbc { QStringLiteral("A conexão ODBC não está disponível"), {} };
    }
    m_Dados->Conexao = conexao;
    m_Dados->Comando = comando;
    try {
        Preparar(sql, segundosLimite);
    } catch (const FalhaOdbc&) {
        SQLFreeHandle(SQL_HANDLE_STMT, comando);
        m_Dados->Comando = nullptr;
        throw;
    }
}

void ComandoPreparadoOdbc::Preparar(const QString& sql, uint segundosLimite)
{
    const SQLHSTMT comando = m_Dados->Comando;
    Conferir(SQLSetStmtAttr(comando, SQL_ATTR_QUERY_TIMEOUT,
                 reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(segundosLimite)), 0),
        comando);
    // Wide, as the other text calls here: Wine's ODBC layer has no narrow prepare.
    Conferir(
        SQLPrepareW(comando, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(sql.utf16())), SQL_NTS),
        comando);
    Conferir(SQLBindParameter(comando, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, TamanhoParametro, 0,
                 m_Dados->Valor.data(), SQLLEN(m_Dados->Valor.size()), &m_Dados->Tamanho),
        comando);
}

ComandoPreparadoOdbc::~ComandoPreparadoOdbc()
{
    if (m_Dados->Comando)
        SQLFreeHandle(SQL_HANDLE_STMT, m_Dados->Comando);
}

std::optional<QSqlRecord> ComandoPreparadoOdbc::Executar(const QString& valor)
{
    try {
        return ExecutarUmaVez(valor);
    } catch (FalhaOdbc& falha) {
        // After a dropped connection FreeTDS may first report an unknown error (HY000), and only on the
        // next statement a communication-link failure: it already holds the connection for dead.
        SQLUINTEGER morta = SQL_CD_FALSE;
        SQLGetConnectAttr(m_Dados->Conexao, SQL_ATTR_CONNECTION_DEAD, &morta, 0, nullptr);
        falha.ConexaoMorta = morta == SQL_CD_TRUE;
        throw;
    }
}

std::optional<QSqlRecord> ComandoPreparadoOdbc::ExecutarUmaVez(const QString& valor)
{
    const QByteArray bytes = valor.toUtf8().left(qsizetype(TamanhoParametro));
    std::copy(bytes.cbegin(), bytes.cend(), m_Dados->Valor.begin());
    m_Dados->Tamanho = SQLLEN(bytes.size());
    const SQLHSTMT comando = m_Dados->Comando;
    Conferir(SQLExecute(comando), comando);
    const SQLRETURN retorno = SQLFetch(comando);
    Conferir(retorno, comando);
    std::optional<QSqlRecord> linha;
    if (retorno != SQL_NO_DATA)
        linha = LerLinha(comando);
    LerAteOFim(comando);
    SQLFreeStmt(comando, SQL_CLOSE);
    return linha;
}
