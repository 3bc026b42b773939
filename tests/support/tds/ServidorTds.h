#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>
#include <thread>

namespace tds {
struct EstadoServidor;
}

// A SQL Server of our own for the tests: it listens on a free loopback port and speaks TDS 7.4 far enough
// for Qt's ODBC driver over FreeTDS. It answers single-table selects ("select a, b from t where c = @P1")
// from in-memory tables, keeps a record of what every connection sent, and can fail on request.
// Every method may be called from the test's thread while connections are being served.

// Column types a table of the stand-in can have; each goes over the wire as SQL Server sends it.
enum class TipoSql {
    VarChar, // varchar(Tamanho) in Latin1_General CI_AS (code page 1252); Tamanho 0: varchar(max)
    Char, // char(Tamanho), same collation, padded with spaces as SQL Server pads it
    NVarChar, // nvarchar(Tamanho); Tamanho 0: nvarchar(max)
    NChar, // nchar(Tamanho)
    Int,
    SmallInt,
    TinyInt,
    Numeric, // numeric(Precisao, Escala); values as decimal text ("12.3450") or integers
    Decimal, // decimal(Precisao, Escala); same
    Money, // values as decimal text with up to four decimals
    SmallMoney,
    Float, // float(53); values as double
    VarBinary, // varbinary(Tamanho); Tamanho 0: varbinary(max), sent in PLP chunks
    Image, // the old image type, with its text pointer
};

struct ColunaSql {
    QString Nome;
    TipoSql Tipo = TipoSql::VarChar;
    int Tamanho = 0; // characters for the text types, bytes for varbinary
    int Precisao = 18;
    int Escala = 0;
};

// A table: its columns and rows. A row holds one QVariant per column; a null QVariant is NULL.
struct TabelaSql {
    QString Nome;
    QList<ColunaSql> Colunas;
    QList<QVariantList> Linhas;
};

// The three station tables with the given column types (the key columns are varchar):
// tabest1 (codigo varchar(20), produto, precovenda), tabuser (senha, nivel), tabarquivos (ident, imagem).
TabelaSql TabelaProdutos(const ColunaSql& produto = { QStringLiteral("produto"), TipoSql::VarChar, 60 },
    const ColunaSql& preco = { QStringLiteral("precovenda"), TipoSql::Numeric, 0, 18, 4 });
TabelaSql TabelaUsuarios(const ColunaSql& senha = { QStringLiteral("senha"), TipoSql::VarChar, 30 },
    const ColunaSql& nivel = { QStringLiteral("nivel"), TipoSql::Int });
TabelaSql TabelaArquivos(const ColunaSql& imagem = { QStringLiteral("imagem"), TipoSql::Image });

// What one login carried.
struct LoginTds {
    QString VersaoTds; // "7.4", "7.3B", "7.2", "7.1", "7.0"; "4.2/5.0" for the old login
    quint32 VersaoBruta = 0; // as the LOGIN7 sends it, 0x74000004 for 7.4
    QString Usuario;
    QString Senha; // as the server reads it, whichever way it travelled
    QString Banco;
    QString Aplicacao;
    QString Maquina;
    QString Biblioteca; // the client library's name ("DB-Library" for FreeTDS)
    quint32 TamanhoPacote = 0;
    bool SenhaEmClaro = false; // an old (TDS 4.2/5.0) login: user and password as plain bytes
    bool PediuMars = false; // from the pre-login
};

// One parameter of an RPC: its name, the type its TYPE_INFO declares ("nvarchar(4000)", "int", "ntext",
// "varchar(8000)", ...) and its value (null QVariant: NULL; text as QString, binary as QByteArray).
struct ParametroTds {
    QString Nome;
    QString Tipo;
    QVariant Valor;
    bool Saida = false; // sent as an OUTPUT parameter
};

// One request message the client sent. Every request costs the client one round trip.
struct PedidoTds {
    enum class Tipo { Lote, Rpc, Atencao };
    Tipo Tipo = Tipo::Lote;
    QString
        Procedimento; // Rpc: "sp_prepexec", "sp_execute", "sp_unprepare", "sp_prepare", "sp_executesql", ...
    QString Sql; // Lote: the batch; Rpc: the statement run (for sp_execute, the one prepared)
    QString Declaracoes; // Rpc: the parameter declarations ("@P1 varchar(8000)"), when sent or prepared
    QList<ParametroTds> Parametros; // Rpc: every parameter as sent, handles and texts included
    bool NaMesmaMensagem = false; // an RPC batched in the message of the one before: no round trip of its own
    bool Retido = false; // its answer was held by EstagnarConsultas
};

// Everything one connection received, in order.
struct RegistroConexao {
    int Numero = 0; // 1 for the first connection accepted, and so on
    std::optional<LoginTds> Login;
    QList<PedidoTds> Pedidos; // requests after the login
    QByteArray Bytes; // every byte received, to search for a password in clear
};

class ServidorTds {
public:
    // Listens at once on 127.0.0.1 and a free port; throws std::runtime_error when it cannot.
    ServidorTds();
    // Drops every connection and stops.
    ~ServidorTds();
    ServidorTds(const ServidorTds&) = delete;
    ServidorTds& operator=(const ServidorTds&) = delete;

    quint16 Porta() const { return m_Porta; }
    // "127.0.0.1,<port>": the station's Server value.
    QString Servidor() const;
    // The lines of a station connection to it: DriverID=MSSQL, Server, Database, User_name, Password.
    QStringList LinhasConexao() const;

    // ---- set-up ----
    // The login accepted (default "vitrix" / "segredo"): any other pair fails with error 18456.
    void DefinirCredenciais(const QString& usuario, const QString& senha);
    // The only database (default "loja"); a login naming another one fails with error 4060.
    void DefinirBanco(const QString& nome);
    // Adds or replaces a table by its name (without regard to letter case).
    void DefinirTabela(const TabelaSql& tabela);

    // ---- faults; Voltar() clears them all ----
    // Accepts connections and reads them, but never answers anything.
    void SilenciarAoAceitar();
    // Answers the pre-login and then never answers again.
    void SilenciarAposPreLogin();
    // Holds every answer to a query that names the table (any query when empty) for this many
    // seconds; a cancel from the client ends the wait and is acknowledged. 0 turns it off.
    void EstagnarConsultas(int segundos, const QString& tabela = QString());
    // Answers every query that names the table (any query when empty) with an error of this text, number
    // 50000 and severity 16, as a RAISERROR in the server would. An empty text turns it off.
    void FalharConsultas(const QString& texto, const QString& tabela = QString());
    // Closes every open connection now; new ones are served as before.
    void DerrubarConexoes();
    // Stops listening: new connections are refused (the port stays reserved for Voltar).
    void RecusarConexoes();
    // Listens again on the same port and clears every fault.
    void Voltar();
    // Holds every answer (pre-login, login and requests) this many milliseconds: a distant server.
    void AtrasarRespostas(int milissegundos);
    // Stops reading and answering on every connection, a cancel included, as a server whose machine
    // froze or whose cable was pulled; connections still reach the listening socket. Until Descongelar()
    // or Voltar().
    void Congelar();
    void Descongelar();

    // ---- record ----
    QList<RegistroConexao> Conexoes() const;
    // Requests (round trips) received after login on every connection so far.
    int TotalPedidos() const;
    // The requests received since the last call (or since the start), on every connection, in order.
    QList<PedidoTds> PedidosDesde();
    // Whether any byte received holds the text as plain bytes (UTF-8/Latin-1) or as plain UTF-16.
    bool RecebeuEmClaro(const QString& texto) const;
    // Waits until this many connections have been accepted, or the time runs out.
    bool EsperarConexoes(int quantas, int milissegundos) const;

private:
    void Escutar();
    void Aceitar();
    void Atender(int soquete, int numero);

    quint16 m_Porta = 0;
    std::shared_ptr<tds::EstadoServidor> m_Estado;
    std::thread m_Aceitador;
};
