#include "store/ComandoOdbc.h"

#include "store/LeitorOdbc.h"

#include <algorithm>

namespace {

// The longest text a value takes, in characters: the queries cast it to nvarchar(4000) or varchar(8000).
constexpr SQLULEN CaracteresValor = 4000;

} // namespace

struct ComandoOdbc::Valor {
    std::vector<char16_t> Texto = std::vector<char16_t>(CaracteresValor + 1);
    SQLLEN Tamanho = 0; // in bytes, or SQL_NULL_DATA
};

ComandoOdbc::ComandoOdbc(const SessaoOdbc& sessao, const QString& sql)
    : ComandoBanco(sessao.Marca)
    , m_Conexao(sessao.Conexao)
    , m_NumeroPorTexto(sessao.NumeroPorTexto)
{
    if (!m_Conexao)
        throw FalhaBanco { QStringLiteral("A conexão ODBC não está disponível"), false };
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_Conexao, &m_Comando))) {
        m_Comando = nullptr;
        throw FalhaOdbc(SQL_HANDLE_DBC, m_Conexao, m_Conexao);
    }
    try {
        Preparar(sql, sessao.SegundosPorEspera);
    } catch (...) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_Comando);
        throw;
    }
}

// A reopened connection took its statements with it: freeing this one again would free freed memory.
ComandoOdbc::~ComandoOdbc()
{
    if (m_Comando && Vigente())
        SQLFreeHandle(SQL_HANDLE_STMT, m_Comando);
}

void ComandoOdbc::Preparar(const QString& sql, SQLULEN segundosPorEspera)
{
    // Qt has no query time-out of its own; without one a stalled server holds the station for good.
    Conferir(SQLSetStmtAttr(
        m_Comando, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(segundosPorEspera), 0));
    Conferir(SQLPrepareW(m_Comando, const_cast<SQLWCHAR*>(TextoParaOdbc(sql)), SQL_NTS));
}

// As wide text, so that accents reach the server whatever the client's charset.
void ComandoOdbc::Vincular(qsizetype quantidade)
{
    m_Valores.resize(size_t(quantidade));
    for (SQLUSMALLINT i = 0; i < SQLUSMALLINT(quantidade); ++i) {
        Valor& valor = m_Valores[i];
        Conferir(
            SQLBindParameter(m_Comando, i + 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, CaracteresValor, 0,
                valor.Texto.data(), SQLLEN(valor.Texto.size() * sizeof(char16_t)), &valor.Tamanho));
    }
    m_Vinculados = true;
}

std::optional<QSqlRecord> ComandoOdbc::Executar(const QVariantList& valores)
{
    if (!m_Vinculados)
        Vincular(valores.size());
    if (size_t(valores.size()) != m_Valores.size())
        throw FalhaBanco { QStringLiteral("Número de valores diferente do da consulta preparada"), false };
    for (qsizetype i = 0; i < valores.size(); ++i) {
        Valor& valor = m_Valores[size_t(i)];
        if (valores.at(i).isNull()) {
            valor.Tamanho = SQL_NULL_DATA;
            continue;
        }
        const QString texto = valores.at(i).toString().left(qsizetype(CaracteresValor));
        std::copy(texto.utf16(), texto.utf16() + texto.size(), valor.Texto.begin());
        valor.Tamanho = SQLLEN(texto.size() * qsizetype(sizeof(char16_t)));
    }
    const LeitorOdbc leitor(m_Comando, m_Conexao, m_NumeroPorTexto);
    Conferir(SQLExecute(m_Comando));
    const SQLRETURN retorno = SQLFetch(m_Comando);
    Conferir(retorno);
    std::optional<QSqlRecord> linha;
    if (retorno != SQL_NO_DATA)
        linha = leitor.LerLinha();
    leitor.LerAteOFim();
    SQLFreeStmt(m_Comando, SQL_CLOSE);
    return linha;
}
