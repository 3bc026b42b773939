/*
 * Bridges Qt's connection and raw ODBC calls: it obtains the handle, converts text and turns
 * failed calls into exceptions. ConferirComando passes a failed statement to FalhaOdbc, which
 * collects the diagnostics and decides whether the connection is gone. Diagnostics must be read
 * before another call on the same handle, which discards them.
 */
#include "store/Odbc.h"

#include "store/MensagemBanco.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringList>
#include <QVariant>

namespace {

// After a dropped connection FreeTDS may first report an unknown error (HY000), and only on the next
// statement a communication-link failure: it already holds the connection for dead.
bool ConexaoMorta(SQLHDBC conexao)
{
    SQLUINTEGER morta = SQL_CD_FALSE;
    return conexao && SQL_SUCCEEDED(SQLGetConnectAttr(conexao, SQL_ATTR_CONNECTION_DEAD, &morta, 0, nullptr))
        && morta == SQL_CD_TRUE;
}

} // namespace

SQLHDBC ConexaoOdbc(const QSqlDatabase& banco)
{
    // QODBC hands out its connection as an untyped handle; other drivers name their own types.
    const QVariant handle = banco.driver() ? banco.driver()->handle() : QVariant();
    if (!banco.isOpen() || handle.metaType() != QMetaType::fromType<void*>())
        return nullptr;
    // constData points at the pointer stored in the variant, so one dereference yields the handle
    // itself.
    return *static_cast<const SQLHDBC*>(handle.constData());
}

bool DriverSemEscalaNumerica(SQLHDBC conexao)
{
    SQLWCHAR nome[256] = {};
    SQLSMALLINT tamanho = 0;
    // The length here is in bytes (512), whereas SQLGetDiagRecW counts characters.
    if (!SQL_SUCCEEDED(SQLGetInfoW(conexao, SQL_DRIVER_NAME, nome, SQLSMALLINT(sizeof nome), &tamanho)))
        return false;
    return TextoDoOdbc(nome).contains(QLatin1String("tdsodbc"), Qt::CaseInsensitive);
}

QString TextoDoOdbc(const SQLWCHAR* texto)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(texto));
}

const SQLWCHAR* TextoParaOdbc(const QString& texto)
{
    return reinterpret_cast<const SQLWCHAR*>(texto.utf16());
}

FalhaBanco FalhaOdbc(SQLSMALLINT tipo, SQLHANDLE handle, SQLHDBC conexao)
{
    FalhaBanco falha;
    QStringList mensagens;
    for (SQLSMALLINT registro = 1;; ++registro) {
        SQLWCHAR estado[SQL_SQLSTATE_SIZE + 1] = {};
        SQLWCHAR texto[SQL_MAX_MESSAGE_LENGTH] = {};
        SQLINTEGER nativo = 0;
        SQLSMALLINT tamanho = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRecW(
                tipo, handle, registro, estado, &nativo, texto, SQL_MAX_MESSAGE_LENGTH, &tamanho)))
            break;
        // "08S01" marks the connection lost; a time-out's "HYT00" does not.
        if (TextoDoOdbc(estado).startsWith(QLatin1String("08")))
            falha.ConexaoPerdida = true;
        const QString mensagem = TextoDoOdbc(texto);
        // Only adjacent repeats are dropped: A, A, B, A becomes "A B A".
        if (mensagens.isEmpty() || mensagens.last() != mensagem)
            mensagens.append(mensagem);
    }
    falha.Mensagem = MensagemOuDesconhecida(mensagens.join(QLatin1Char(' ')).simplified());
    // Asked after the loop, since this call would clear the diagnostics when the failing handle is
    // the connection itself.
    falha.ConexaoPerdida = falha.ConexaoPerdida || ConexaoMorta(conexao);
    return falha;
}

void ConferirComando(SQLRETURN retorno, SQLHSTMT comando, SQLHDBC conexao)
{
    // SQL_NO_DATA passes through, so loops over rows or pieces can end on it normally.
    if (!SQL_SUCCEEDED(retorno) && retorno != SQL_NO_DATA)
        throw FalhaOdbc(SQL_HANDLE_STMT, comando, conexao);
}
