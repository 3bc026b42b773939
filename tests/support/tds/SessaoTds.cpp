/*
 * Plays the server's side of one client connection over TDS. Atender reads messages until the
 * channel yields none or a handler returns false, and Tratar picks the handler by message type.
 * The login settles the packet size and the token widths that later answers use, so it has to come
 * before batches and RPCs. Logins, batches, RPCs and cancels go into the shared EstadoServidor,
 * under its mutex, before the silence setting is consulted, so a mute server still shows what it
 * received. Statements run through Rodar against the shared tables.
 */
#include "tests/support/tds/SessaoTds.h"

#include "tests/support/tds/CodigoTds.h"

#include <QtEndian>

#include <algorithm>

namespace tds {

namespace {

// The highest version LoginAck confirms: a client asking for a later one is answered with 7.4.
constexpr quint32 Tds74 = 0x74000004;
constexpr quint8 OpcaoMars = 0x04;
// Status bits of a done token, combined with OR: a select inside an RPC ends with 0x0010 | 0x0001
// = 0x0011.
constexpr quint16 DoneMais = 0x0001;
constexpr quint16 DoneErro = 0x0002;
constexpr quint16 DoneContagem = 0x0010;
constexpr quint16 DoneAtencao = 0x0020;
constexpr quint16 ComandoSelect = 0xC1;
const QString NomeServidor = QStringLiteral("VITRIXSQL");

// A token whose body follows a two-byte length.
void Token(Escrita& saida, quint8 tipo, const QByteArray& corpo)
{
    saida.U8(tipo);
    // The length is cast to sixteen bits, so a body has to stay within 65535 bytes.
    saida.U16(quint16(corpo.size()));
    saida.Bytes(corpo);
}

// Errors and infos share this body and differ in the token byte. The body gets a writer of its own
// because Token must put the length ahead of it, and that writer takes the session's form because
// the line number, fixed at 1 here, has four bytes from 7.2 on and two before.
void Mensagem(Escrita& saida, quint8 tipo, const ErroSql& erro)
{
    Escrita corpo(saida.Tds72());
    corpo.U32(quint32(erro.Numero));
    corpo.U8(quint8(erro.Estado));
    corpo.U8(quint8(erro.Classe));
    corpo.UsVarChar(erro.Texto);
    corpo.BVarChar(NomeServidor);
    corpo.BVarChar(QString());
    if (saida.Tds72())
        corpo.U32(1);
    else
        corpo.U16(1);
    Token(saida, tipo, corpo.Resultado());
}

void Erro(Escrita& saida, const ErroSql& erro)
{
    Mensagem(saida, 0xAA, erro);
}

void Info(Escrita& saida, int numero, const QString& texto)
{
    Mensagem(saida, 0xAB, ErroSql { numero, 0, 1, texto });
}

// Done tokens carry no length, so they are written straight to the answer. The row count is eight
// bytes in the 7.2 form and four before; the wrong width would make the client misread whatever
// token follows.
void Done(Escrita& saida, quint8 token, quint16 estado, quint16 comando = 0, quint64 linhas = 0)
{
    saida.U8(token);
    saida.U16(estado);
    saida.U16(comando);
    if (saida.Tds72())
        saida.U64(linhas);
    else
        saida.U32(quint32(linhas));
}

// The new value goes before the old one, as the client reads them in that order.
void MudancaTexto(Escrita& saida, quint8 tipo, const QString& novo, const QString& antigo)
{
    Escrita corpo;
    corpo.U8(tipo);
    corpo.BVarChar(novo);
    corpo.BVarChar(antigo);
    Token(saida, 0xE3, corpo.Resultado());
}

// Unlike the text changes, the new value here is raw bytes behind a length byte, and the old value
// is left empty with a zero length.
void MudancaColacao(Escrita& saida)
{
    Escrita corpo;
    corpo.U8(7);
    corpo.U8(quint8(Colacao.size()));
    corpo.Bytes(Colacao);
    corpo.U8(0);
    Token(saida, 0xE3, corpo.Resultado());
}

void LoginAck(Escrita& saida, quint32 versao)
{
    Escrita corpo;
    corpo.U8(1);
    char versaoBytes[4];
    // The version goes out with its high byte first: 0x74000004 becomes the bytes 74 00 00 04.
    qToBigEndian(versao, versaoBytes);
    corpo.Bytes(QByteArray(versaoBytes, 4));
    corpo.BVarChar(QStringLiteral("Microsoft SQL Server"));
    corpo.Bytes(QByteArray("\x10\x00\x0f\xa0", 4));
    Token(saida, 0xAD, corpo.Resultado());
}

// Returns an integer output parameter, used for the handle of a newly prepared statement. The
// token has no overall length, so each field must have exactly the width the client expects.
void ValorRetorno(Escrita& saida, const QString& nome, int valor)
{
    saida.U8(0xAC);
    saida.U16(0);
    saida.BVarChar(nome);
    saida.U8(0x01);
    if (saida.Tds72())
        saida.U32(0);
    else
        saida.U16(0);
    saida.U16(0x0009);
    // A nullable integer: the first 4 is the declared size, the second the size of the value that
    // follows.
    saida.U8(0x26);
    saida.U8(4);
    saida.U8(4);
    saida.U32(quint32(valor));
}

// Versions outside the list are shown as eight hex digits, so 0x72000000 gives "0x72000000" and
// the record never loses what the client sent.
QString NomeVersao(quint32 versao)
{
    switch (versao) {
    case 0x70000000:
        return QStringLiteral("7.0");
    case 0x71000000:
    case 0x71000001:
        return QStringLiteral("7.1");
    case 0x72090002:
        return QStringLiteral("7.2");
    case 0x730A0003:
        return QStringLiteral("7.3A");
    case 0x730B0003:
        return QStringLiteral("7.3B");
    case Tds74:
        return QStringLiteral("7.4");
    default:
        return QStringLiteral("0x%1").arg(versao, 8, 16, QLatin1Char('0'));
    }
}

// Reads one variable field of a Login7 body through its table of four-byte entries, which starts
// at byte 36: index 2 is read at 36 + 4 * 2 = 44. An entry holds an offset from the start of the
// body and a length in characters, hence the doubling to bytes. A field cut off by the end of the
// body yields the characters that are there.
QString CampoLogin(const QByteArray& corpo, int indice, bool senha)
{
    Leitura entrada(corpo, 36 + 4 * indice);
    const quint16 posicao = entrada.U16();
    const quint16 caracteres = entrada.U16();
    QByteArray bytes = corpo.mid(posicao, 2 * caracteres);
    // The password travels with each byte's halves swapped and then xored with 0xA5.
    for (char& byte : bytes) {
        if (senha) {
            // Undoes the two steps in reverse order. An 'a' (0x61) arrives as 0xB3; the xor gives
            // 0x16 and the swap gives 0x61 again. The mask drops the bits that the left shift
            // pushes beyond the byte.
            const auto b = static_cast<unsigned char>(byte) ^ 0xA5u;
            byte = static_cast<char>(((b >> 4) | (b << 4)) & 0xFF);
        }
    }
    Leitura texto(bytes);
    return texto.Ucs2(bytes.size() / 2);
}

// The old login's fixed fields: thirty bytes and a length byte each.
QString CampoAntigo(const QByteArray& corpo, int indice)
{
    // Field 2 starts at byte 62 and has its length byte at 92. A body too short for the whole
    // field gives a null string.
    const qsizetype inicio = 31 * indice;
    if (corpo.size() < inicio + 31)
        return QString();
    // Capped at thirty so that a larger length byte cannot pull in the bytes of the next field.
    const int tamanho = std::min(30, int(static_cast<unsigned char>(corpo.at(inicio + 30))));
    return QString::fromLatin1(corpo.mid(inicio, tamanho));
}

// Tells the client that encryption is not supported, so the login arrives without TLS and Login7
// can read its fields.
QByteArray RespostaPreLogin()
{
    const QByteArray versao("\x10\x00\x0f\xa0\x00\x00", 6);
    const QByteArray criptografia("\x02", 1); // not supported
    // The data starts after two five-byte option entries and the 0xff terminator, at byte 11. The
    // version's six bytes fill 11 to 16, which puts the encryption byte at 17.
    const int inicio = 2 * 5 + 1;
    QByteArray corpo;
    corpo += QByteArray("\x00\x00", 2) + char(inicio) + QByteArray("\x00\x06", 2);
    corpo += QByteArray("\x01\x00", 2) + char(inicio + 6) + QByteArray("\x00\x01", 2);
    return corpo + '\xff' + versao + criptografia;
}

// Walks the five-byte option entries up to the 0xff terminator or the end of the body. The offset
// inside an entry is big-endian and counts from the start of the body; one that points outside is
// passed over. Only the value 1 counts as a request.
bool PediuMars(const QByteArray& preLogin)
{
    for (qsizetype i = 0; i + 5 <= preLogin.size() && static_cast<unsigned char>(preLogin[i]) != 0xff;
         i += 5) {
        const quint16 posicao = qFromBigEndian<quint16>(preLogin.constData() + i + 1);
        if (static_cast<unsigned char>(preLogin[i]) == OpcaoMars && posicao < preLogin.size())
            return preLogin[posicao] == 1;
    }
    return false;
}

// Clients may call a system procedure by number, while ExecutarRpc compares names. The position in
// the table is the number: 10 gives "sp_executesql", and 16 or more gives text such as "proc 16".
QString NomeProcedimento(quint16 id)
{
    static const char* const nomes[]
        = { "", "sp_cursor", "sp_cursoropen", "sp_cursorprepare", "sp_cursorexecute", "sp_cursorprepexec",
              "sp_cursorunprepare", "sp_cursorfetch", "sp_cursoroption", "sp_cursorclose", "sp_executesql",
              "sp_prepare", "sp_execute", "sp_prepexec", "sp_prepexecrpc", "sp_unprepare" };
    return id < 16 ? QString::fromLatin1(nomes[id]) : QStringLiteral("proc %1").arg(id);
}

// The headers ahead of a batch or RPC: a total length that counts itself.
void PularCabecalhos(Leitura& entrada)
{
    // The four bytes just read are part of the total, so a total of 22 skips 18 more. A total
    // below 4 skips nothing, since the unsigned subtraction would wrap.
    const quint32 total = entrada.U32();
    if (total >= 4)
        entrada.Pular(total - 4);
}

// Splits one message into its calls. NaMesmaMensagem is set from the second call on, which lets a
// test count round trips instead of calls.
QList<PedidoTds> LerRpcs(const QByteArray& corpo, bool tds72)
{
    Leitura entrada(corpo);
    if (tds72)
        PularCabecalhos(entrada);
    QList<PedidoTds> pedidos;
    while (!entrada.Fim() && entrada.Ok()) {
        PedidoTds pedido;
        pedido.Tipo = PedidoTds::Tipo::Rpc;
        pedido.NaMesmaMensagem = !pedidos.isEmpty();
        // 0xFFFF means that a procedure number follows; any other value is the length of the name
        // in characters.
        const quint16 nome = entrada.U16();
        pedido.Procedimento = nome == 0xFFFF ? NomeProcedimento(entrada.U16()) : entrada.Ucs2(nome);
        entrada.U16();
        while (!entrada.Fim() && entrada.Ok()) {
            const quint8 proximo = entrada.Proximo();
            // The separator must be consumed here, or the next call would be read one byte off.
            if (proximo == 0x80 || proximo == 0xFF || proximo == 0xFE) {
                entrada.U8();
                break;
            }
            const ParametroTds parametro = LerParametro(entrada);
            // A parameter cut short is dropped, while its call is still recorded with those read
            // before it.
            if (entrada.Ok())
                pedido.Parametros.append(parametro);
        }
        pedidos.append(pedido);
    }
    return pedidos;
}

// A missing parameter reads as an empty string, because value() falls back to a default one when
// the index is out of range.
QString Texto(const QList<ParametroTds>& parametros, int i)
{
    return parametros.value(i).Valor.toString();
}

} // namespace

// The channel and the state are held by reference and must outlive the session. The number counts
// from 1, and its record must already exist in Registros before a login or request arrives.
SessaoTds::SessaoTds(CanalTds& canal, EstadoServidor& estado, int numero)
    : m_Canal(canal)
    , m_Estado(estado)
    , m_Numero(numero)
{ }

void SessaoTds::Atender()
{
    while (const std::optional<MensagemTds> mensagem = m_Canal.Ler()) {
        if (!Tratar(*mensagem))
            return;
    }
}

bool SessaoTds::Tratar(const MensagemTds& mensagem)
{
    switch (mensagem.Tipo) {
    case TipoPreLogin:
        return PreLogin(mensagem.Corpo);
    case TipoLogin7:
        return Login7(mensagem.Corpo);
    case TipoLoginAntigo:
        return LoginAntigo(mensagem.Corpo);
    case TipoLote:
        return Lote(mensagem.Corpo);
    case TipoRpc:
        return Rpc(mensagem.Corpo);
    case TipoAtencao:
        return Atencao();
    default:
        // Other message types are ignored without an answer, and the connection stays open.
        return true;
    }
}

// Takes the state's mutex itself, so a caller must not hold it: std::mutex cannot be locked twice
// by one thread. Silence after the pre-login still lets the pre-login answer through.
bool SessaoTds::Calado(quint8 tipo)
{
    std::lock_guard<std::mutex> trava(m_Estado.Trava);
    return m_Estado.Silencio == Silencio::AoAceitar
        || (m_Estado.Silencio == Silencio::AposPreLogin && tipo != TipoPreLogin);
}

// Adds the request to the connection's own list and to the list across connections, then wakes the
// threads waiting for a change.
void SessaoTds::Registrar(const PedidoTds& pedido)
{
    std::lock_guard<std::mutex> trava(m_Estado.Trava);
    m_Estado.Registros[m_Numero - 1].Pedidos.append(pedido);
    m_Estado.Todos.append(pedido);
    m_Estado.Mudou.notify_all();
}

void SessaoTds::Responder(const QByteArray& corpo)
{
    m_Canal.Enviar(corpo, m_TamanhoPacote);
}

bool SessaoTds::PreLogin(const QByteArray& corpo)
{
    m_PediuMars = PediuMars(corpo);
    // Sent with a fixed 4096, since the packet size is settled only by the login.
    if (!Calado(TipoPreLogin))
        m_Canal.Enviar(RespostaPreLogin(), 4096);
    return true;
}

// Credentials are checked before the database, so a login wrong in both gets 18456 and not 4060.
// User and database ignore case, the password does not, and an empty database name is accepted.
std::optional<ErroSql> SessaoTds::ConferirLogin(const LoginTds& login)
{
    std::lock_guard<std::mutex> trava(m_Estado.Trava);
    const QString falhou = QStringLiteral("Login failed for user '%1'.").arg(login.Usuario);
    if (login.Usuario.compare(m_Estado.Usuario, Qt::CaseInsensitive) != 0 || login.Senha != m_Estado.Senha)
        return ErroSql { 18456, 14, 1, falhou };
    if (!login.Banco.isEmpty() && login.Banco.compare(m_Estado.Banco, Qt::CaseInsensitive) != 0)
        return ErroSql { 4060, 11, 1,
            QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.")
                .arg(login.Banco) };
    return std::nullopt;
}

bool SessaoTds::Login7(const QByteArray& corpo)
{
    LoginTds login;
    Leitura fixo(corpo, 4);
    login.VersaoBruta = fixo.U32();
    login.VersaoTds = NomeVersao(login.VersaoBruta);
    login.TamanhoPacote = fixo.U32();
    login.Maquina = CampoLogin(corpo, 0, false);
    login.Usuario = CampoLogin(corpo, 1, false);
    login.Senha = CampoLogin(corpo, 2, true);
    login.Aplicacao = CampoLogin(corpo, 3, false);
    login.Biblioteca = CampoLogin(corpo, 6, false);
    login.Banco = CampoLogin(corpo, 8, false);
    login.PediuMars = m_PediuMars;
    const bool extensao = corpo.size() > 27 && (static_cast<unsigned char>(corpo.at(27)) & 0x10) != 0;
    {
        // The block frees the mutex before Calado, which locks it again.
        std::lock_guard<std::mutex> trava(m_Estado.Trava);
        m_Estado.Registros[m_Numero - 1].Login = login;
        m_Estado.Mudou.notify_all();
    }
    if (Calado(TipoLogin7))
        return true;
    m_Tds72 = login.VersaoBruta >= 0x72090002;
    // A size outside 512 to 32767 leaves the 4096 default in place.
    if (login.TamanhoPacote >= 512 && login.TamanhoPacote <= 32767)
        m_TamanhoPacote = int(login.TamanhoPacote);
    Escrita saida(m_Tds72);
    if (const std::optional<ErroSql> erro = ConferirLogin(login)) {
        Erro(saida, *erro);
        // An unknown database is reported by two errors, 4060 first and then the general login
        // failure.
        if (erro->Numero != 18456)
            Erro(saida,
                ErroSql { 18456, 14, 1, QStringLiteral("Login failed for user '%1'.").arg(login.Usuario) });
        Done(saida, 0xFD, DoneErro);
        Responder(saida.Resultado());
        return false;
    }
    QString banco;
    {
        std::lock_guard<std::mutex> trava(m_Estado.Trava);
        banco = m_Estado.Banco;
    }
    MudancaTexto(saida, 1, banco, QStringLiteral("master"));
    Info(saida, 5701, QStringLiteral("Changed database context to '%1'.").arg(banco));
    MudancaColacao(saida);
    MudancaTexto(saida, 2, QStringLiteral("us_english"), QString());
    Info(saida, 5703, QStringLiteral("Changed language setting to us_english."));
    LoginAck(saida, std::min(login.VersaoBruta, Tds74));
    MudancaTexto(saida, 4, QString::number(m_TamanhoPacote), QStringLiteral("4096"));
    // Answers the client's extension flag with an empty list of features.
    if (extensao)
        saida.Bytes(QByteArray("\xae\xff", 2));
    Done(saida, 0xFD, 0);
    Responder(saida.Resultado());
    return true;
}

// A TDS 4.2/5.0 login carries the user and password as plain bytes; SQL Server takes no such login.
bool SessaoTds::LoginAntigo(const QByteArray& corpo)
{
    LoginTds login;
    login.VersaoTds = QStringLiteral("4.2/5.0");
    login.Maquina = CampoAntigo(corpo, 0);
    login.Usuario = CampoAntigo(corpo, 1);
    login.Senha = CampoAntigo(corpo, 2);
    login.SenhaEmClaro = true;
    login.PediuMars = m_PediuMars;
    std::lock_guard<std::mutex> trava(m_Estado.Trava);
    m_Estado.Registros[m_Numero - 1].Login = login;
    m_Estado.Mudou.notify_all();
    // With no silence set, the connection ends without an answer; otherwise it stays open and
    // mute. The setting is read directly because the mutex is already held and Calado would lock
    // it again.
    return m_Estado.Silencio != Silencio::Nenhuma;
}

// An empty table name stalls every statement; otherwise only statements on that table are held.
// Negative seconds count as 0.
int SessaoTds::SegundosRetidos(const QString& sql)
{
    std::lock_guard<std::mutex> trava(m_Estado.Trava);
    const bool estaTabela
        = m_Estado.EstagnarTabela.isEmpty() || TabelaDaConsulta(sql) == m_Estado.EstagnarTabela;
    return estaTabela ? std::max(m_Estado.EstagnarSegundos, 0) : 0;
}

// When the time runs out, the caller goes on to answer. A cancel is acknowledged here, and
// cancelado tells the caller to send nothing more. Both return true, as the connection goes on.
bool SessaoTds::Segurar(int segundos, bool& cancelado)
{
    cancelado = false;
    if (segundos <= 0)
        return true;
    switch (m_Canal.Esperar(segundos * 1000)) {
    case CanalTds::Fim::Expirou:
        return true;
    case CanalTds::Fim::Cancelado: {
        cancelado = true;
        Escrita saida(m_Tds72);
        Done(saida, 0xFD, DoneAtencao);
        Responder(saida.Resultado());
        return true;
    }
    case CanalTds::Fim::Fechado:
        break;
    }
    return false;
}

// Holds the mutex for the whole run, so the tables cannot change under a query. A configured
// failure text takes precedence over running the statement, for one table or, with no table named,
// for all.
ResultadoSql SessaoTds::Rodar(
    const QString& sql, const QString& declaracoes, const QList<ParametroTds>& valores)
{
    ParametrosLigados ligados { NomesDeclarados(declaracoes), valores };
    std::lock_guard<std::mutex> trava(m_Estado.Trava);
    const bool falhar = !m_Estado.FalhaTexto.isEmpty()
        && (m_Estado.FalhaTabela.isEmpty() || TabelaDaConsulta(sql) == m_Estado.FalhaTabela);
    if (falhar) {
        ResultadoSql resultado;
        resultado.Erro = ErroSql { 50000, 16, 1, m_Estado.FalhaTexto };
        return resultado;
    }
    return Executar(sql, ligados, m_Estado.Tabelas);
}

void SessaoTds::EscreverResultado(Escrita& saida, const ResultadoSql& resultado, bool dentroDeRpc)
{
    // Inside an RPC the return status and the closing 0xFE token still follow, so this done token
    // is of the in-procedure kind and has the "more" bit set.
    const quint8 done = dentroDeRpc ? 0xFF : 0xFD;
    const quint16 mais = dentroDeRpc ? DoneMais : 0;
    if (resultado.Erro) {
        Erro(saida, *resultado.Erro);
        Done(saida, done, quint16(DoneErro | mais));
        return;
    }
    if (!resultado.TemConjunto) {
        Done(saida, done, mais);
        return;
    }
    EscreverMetadados(saida, resultado.Colunas, resultado.Tabela);
    for (const QVariantList& linha : resultado.Linhas)
        EscreverLinha(saida, resultado.Colunas, linha);
    Done(saida, done, quint16(DoneContagem | mais), ComandoSelect, quint64(resultado.Linhas.size()));
}

bool SessaoTds::Lote(const QByteArray& corpo)
{
    Leitura entrada(corpo);
    if (m_Tds72)
        PularCabecalhos(entrada);
    PedidoTds pedido;
    pedido.Tipo = PedidoTds::Tipo::Lote;
    pedido.Sql = entrada.Ucs2((corpo.size() - entrada.Posicao()) / 2);
    const int segundos = SegundosRetidos(pedido.Sql);
    pedido.Retido = segundos > 0;
    Registrar(pedido);
    if (Calado(TipoLote))
        return true;
    bool cancelado = false;
    if (!Segurar(segundos, cancelado))
        return false;
    if (cancelado)
        return true;
    Escrita saida(m_Tds72);
    // The statement runs after the hold, so tables or failures changed during a stall show in the
    // answer. Rpc differs: it runs its calls before holding.
    EscreverResultado(saida, Rodar(pedido.Sql, QString(), {}), false);
    Responder(saida.Resultado());
    return true;
}

bool SessaoTds::Rpc(const QByteArray& corpo)
{
    QList<PedidoTds> pedidos = LerRpcs(corpo, m_Tds72);
    Escrita saida(m_Tds72);
    QString sqls;
    // Calls run before they are recorded because ExecutarRpc fills in Sql and Declaracoes, which
    // both the record and the stall need.
    for (PedidoTds& pedido : pedidos) {
        ExecutarRpc(saida, pedido);
        sqls += pedido.Sql + QLatin1Char(' ');
    }
    // The answers of one message go back together, so a stall holds them all.
    const int segundos = SegundosRetidos(sqls.trimmed());
    for (PedidoTds& pedido : pedidos) {
        pedido.Retido = segundos > 0;
        Registrar(pedido);
    }
    if (Calado(TipoRpc))
        return true;
    bool cancelado = false;
    if (!Segurar(segundos, cancelado))
        return false;
    // A cancel drops the answers, but the handles prepared by those calls stay valid.
    if (!cancelado)
        Responder(saida.Resultado());
    return true;
}

// Runs one call and appends its whole answer. The position of the parameters depends on the
// procedure: sp_prepexec has handle, declarations, statement and then values from index 3, while
// sp_executesql has no handle and its values start at 2. A procedure not named here gets a success
// status and no result.
void SessaoTds::ExecutarRpc(Escrita& saida, PedidoTds& pedido)
{
    const QList<ParametroTds>& p = pedido.Parametros;
    const QString& nome = pedido.Procedimento;
    std::optional<int> novaPreparada;
    QList<ParametroTds> valores;
    if (nome == QLatin1String("sp_prepexec") || nome == QLatin1String("sp_prepare")) {
        pedido.Declaracoes = Texto(p, 1);
        pedido.Sql = Texto(p, 2);
        novaPreparada = m_ProximaPreparada++;
        m_Preparadas.insert(*novaPreparada, { pedido.Sql, pedido.Declaracoes });
        valores = nome == QLatin1String("sp_prepexec") ? p.mid(3) : QList<ParametroTds>();
    } else if (nome == QLatin1String("sp_execute")) {
        // A missing handle reads as 0, which matches nothing because handles start at 1.
        const auto preparada = m_Preparadas.constFind(p.value(0).Valor.toInt());
        if (preparada == m_Preparadas.constEnd()) {
            Erro(saida,
                ErroSql { 8179, 16, 4,
                    QStringLiteral("Could not find prepared statement with handle %1.").arg(Texto(p, 0)) });
            Done(saida, 0xFE, DoneErro);
            return;
        }
        pedido.Sql = preparada->Sql;
        pedido.Declaracoes = preparada->Declaracoes;
        valores = p.mid(1);
    } else if (nome == QLatin1String("sp_executesql")) {
        pedido.Sql = Texto(p, 0);
        pedido.Declaracoes = Texto(p, 1);
        valores = p.mid(2);
    } else if (nome == QLatin1String("sp_unprepare")) {
        m_Preparadas.remove(p.value(0).Valor.toInt());
    }
    const bool comResultado = nome == QLatin1String("sp_prepexec") || nome == QLatin1String("sp_execute")
        || nome == QLatin1String("sp_executesql");
    const ResultadoSql resultado
        = comResultado ? Rodar(pedido.Sql, pedido.Declaracoes, valores) : ResultadoSql();
    if (comResultado)
        EscreverResultado(saida, resultado, true);
    // The return status comes after the results and before the new handle. The handle is sent even
    // if the statement failed.
    saida.U8(0x79);
    saida.U32(resultado.Erro ? 1 : 0);
    if (novaPreparada)
        ValorRetorno(saida, p.value(0).Nome, *novaPreparada);
    Done(saida, 0xFE, resultado.Erro ? DoneErro : 0);
}

// Acknowledges a cancel that arrives while no answer is held; one that interrupts a stall is
// acknowledged by Segurar.
bool SessaoTds::Atencao()
{
    PedidoTds pedido;
    pedido.Tipo = PedidoTds::Tipo::Atencao;
    Registrar(pedido);
    if (Calado(TipoAtencao))
        return true;
    Escrita saida(m_Tds72);
    Done(saida, 0xFD, DoneAtencao);
    Responder(saida.Resultado());
    return true;
}

} // namespace tds
