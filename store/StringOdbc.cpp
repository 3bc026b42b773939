#include "store/StringOdbc.h"

#include "comum/Erro.h"
#include "store/DriverOdbc.h"
#include "store/ListaParametros.h"

#include <QList>
#include <QSysInfo>

#include <algorithm>

namespace {

// How a driver reads its connection string.
enum class FamiliaDriver {
    FreeTds, // "{...}" ends at the first "};", and "}}" stays two characters
    Odbc, // the ODBC rule: any value in braces, "}" doubled
};

struct Atributo {
    QString Nome;
    QString Valor;
    QString Parametro; // the station's parameter it comes from, for the messages
};

const QString Senha = QStringLiteral("Password");

bool Sim(const QString& valor)
{
    return valor.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
}

FamiliaDriver Familia(const QString& driver)
{
    if (driver.compare(DriverFreeTds, Qt::CaseInsensitive) == 0)
        return FamiliaDriver::FreeTds;
    return FamiliaDriver::Odbc;
}

[[noreturn]] void Recusar(const Atributo& atributo, const QString& motivo)
{
    RecusarParametroOdbc(atributo.Parametro, motivo);
}

QString EntreChaves(const QString& valor)
{
    return EntreChavesOdbc(valor);
}

QString ValorEscrito(const Atributo& atributo, FamiliaDriver familia)
{
    // Qt's QODBC takes any connection string holding ".dsn" for the name of a file DSN.
    if (atributo.Valor.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
        Recusar(atributo, QStringLiteral("contém \".dsn\", que o Qt toma pelo nome de um arquivo DSN"));
    if (familia == FamiliaDriver::Odbc)
        return EntreChaves(atributo.Valor);
    if (atributo.Valor.contains(QLatin1String("};")))
        Recusar(atributo, QStringLiteral("contém \"};\", que o driver FreeTDS não aceita"));
    return QLatin1Char('{') + atributo.Valor + QLatin1Char('}');
}

// Server as "host,port": FreeTDS takes the port apart.
void AdicionarServidor(QList<Atributo>& atributos, const QString& servidor, FamiliaDriver familia)
{
    const QString parametro = QStringLiteral("Server");
    const qsizetype virgula = servidor.lastIndexOf(QLatin1Char(','));
    if (familia == FamiliaDriver::Odbc || virgula < 0) {
        atributos.append({ QStringLiteral("Server"), servidor, parametro });
        return;
    }
    atributos.append({ QStringLiteral("Server"), servidor.left(virgula), parametro });
    atributos.append({ QStringLiteral("Port"), servidor.mid(virgula + 1), parametro });
}

// FreeTDS left to "auto" falls back, after a login time-out, to a protocol that sends the password in
// clear and then never gives up; naming a version of the 7 family keeps the login bounded and scrambled.
QString VersaoTds(const ListaParametros& parametros)
{
    const QString nome = QStringLiteral("TDS_Version");
    if (!parametros.Contem(nome))
        return QStringLiteral("7.4");
    const QString versao = parametros.Valor(nome);
    static const QStringList aceitas = { QStringLiteral("7.0"), QStringLiteral("7.1"), QStringLiteral("7.2"),
        QStringLiteral("7.3"), QStringLiteral("7.4") };
    if (!aceitas.contains(versao))
        throw ErroAplicacao(QStringLiteral("TDS_Version inválida: \"%1\" (use de 7.0 a 7.4)").arg(versao));
    return versao;
}

// The parameters the station reads or turns into attributes of its own.
bool DaEstacao(const QString& nome)
{
    static const QStringList nomes = { QStringLiteral("DriverID"), QStringLiteral("ODBCDriver"),
        QStringLiteral("Server"), QStringLiteral("Database"), QStringLiteral("User_name"), Senha,
        QStringLiteral("OSAuthent"), QStringLiteral("MARS"), QStringLiteral("LoginTimeout"),
        QStringLiteral("QueryTimeout"), QStringLiteral("TDS_Version") };
    return nomes.contains(nome, Qt::CaseInsensitive);
}

// A name goes into the connection string bare: only letters, digits, "_" and spaces can.
void ConferirNome(const QString& nome)
{
    const bool valido = std::all_of(nome.cbegin(), nome.cend(), [](QChar c) {
        return (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('_') || c == QLatin1Char(' ');
    });
    if (!valido)
        throw ErroAplicacao(QStringLiteral("Nome de atributo de conexão inválido: \"%1\"").arg(nome));
}

// Every other line of a stored definition goes to the driver as written, once per name (the first).
void AdicionarRepassados(QList<Atributo>& atributos, const ListaParametros& parametros)
{
    QStringList vistos;
    for (const QString& linha : parametros.Linhas()) {
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        const QString nome = linha.left(igual).trimmed();
        if (igual < 0 || nome.isEmpty() || DaEstacao(nome) || vistos.contains(nome, Qt::CaseInsensitive))
            continue;
        ConferirNome(nome);
        vistos.append(nome);
        atributos.append({ nome, parametros.Valor(nome), nome });
    }
}

// Who is logged in, for the server's administrator, unless the definition says; and for FreeTDS the
// client charset of the text Qt hands over, UTF-8, which the locale would otherwise decide.
void AdicionarIdentidade(QList<Atributo>& atributos, const ListaParametros& parametros, FamiliaDriver familia)
{
    const std::pair<QString, QString> padroes[] = { { QStringLiteral("APP"), QStringLiteral("Vitrix") },
        { QStringLiteral("WSID"), QSysInfo::machineHostName() },
        { QStringLiteral("ClientCharset"),
            familia == FamiliaDriver::FreeTds ? QStringLiteral("UTF-8") : QString() } };
    for (const auto& [nome, valor] : padroes) {
        if (!valor.isEmpty() && !parametros.Contem(nome))
            atributos.append({ nome, valor, nome });
    }
}

QList<Atributo> Atributos(const ListaParametros& parametros, FamiliaDriver familia)
{
    QList<Atributo> atributos;
    const QString servidor = parametros.Valor(QStringLiteral("Server"));
    if (!servidor.isEmpty())
        AdicionarServidor(atributos, servidor, familia);
    const std::pair<const char*, QString> credenciais[] = { { "Database", QStringLiteral("Database") },
        { "UID", QStringLiteral("User_name") }, { "PWD", Senha } };
    for (const auto& [nome, parametro] : credenciais) {
        const QString valor = parametros.Valor(parametro);
        if (!valor.isEmpty())
            atributos.append({ QString::fromLatin1(nome), valor, parametro });
    }
    if (Sim(parametros.Valor(QStringLiteral("OSAuthent"))))
        atributos.append(
            { QStringLiteral("Trusted_Connection"), QStringLiteral("Yes"), QStringLiteral("OSAuthent") });
    if (Sim(parametros.Valor(QStringLiteral("MARS"))))
        atributos.append(
            { QStringLiteral("MARS_Connection"), QStringLiteral("Yes"), QStringLiteral("MARS") });
    if (familia == FamiliaDriver::FreeTds)
        atributos.append(
            { QStringLiteral("TDS_Version"), VersaoTds(parametros), QStringLiteral("TDS_Version") });
    AdicionarIdentidade(atributos, parametros, familia);
    return atributos;
}

bool SoAlgarismos(const QString& texto)
{
    return !texto.isEmpty() && std::all_of(texto.cbegin(), texto.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

} // namespace

QString DriverSqlServer(const ListaParametros& parametros, const QString& padrao)
{
    const QString nomeado = parametros.Valor(QStringLiteral("ODBCDriver"));
    if (!nomeado.isEmpty())
        return nomeado;
    // The installed drivers are only listed when the definition names none.
    return padrao.isEmpty() ? DriverSqlServerPadrao() : padrao;
}

QString StringOdbcSqlServer(const ListaParametros& parametros, const QString& driver)
{
    const FamiliaDriver familia = Familia(driver);
    QString texto = QStringLiteral("DRIVER=") + EntreChaves(driver) + QLatin1Char(';');
    QList<Atributo> atributos = Atributos(parametros, familia);
    AdicionarRepassados(atributos, parametros);
    for (const Atributo& atributo : atributos)
        texto += atributo.Nome + QLatin1Char('=') + ValorEscrito(atributo, familia) + QLatin1Char(';');
    return texto;
}

uint SegundosOdbc(const ListaParametros& parametros, const QString& nome)
{
    if (!parametros.Contem(nome))
        return 15;
    const QString segundos = parametros.Valor(nome);
    bool numero = false;
    const uint valor = segundos.toUInt(&numero);
    if (!numero || !SoAlgarismos(segundos))
        throw ErroAplicacao(QStringLiteral("%1 inválido: \"%2\"").arg(nome, segundos));
    return int(valor);
}

uint SegundosPorEsperaOdbc(const ListaParametros& parametros, const QString& driver)
{
    const uint segundos = SegundosOdbc(parametros, QStringLiteral("QueryTimeout"));
    const bool freeTds = Familia(driver) == FamiliaDriver::FreeTds;
    // Half each, rounded down so that both waits and the round trips fit: 15 s gives two of 7 s. One
    // second at least, for 0 would lift the limit (and stays 0, no limit).
    if (!freeTds || segundos == 0)
        return segundos;
    return qMax(1u, segundos / 2);
}

QString OpcoesOdbc(const ListaParametros& parametros)
{
    return QStringLiteral("SQL_ATTR_ODBC_VERSION=SQL_OV_ODBC3;SQL_ATTR_LOGIN_TIMEOUT=")
        + QString::number(SegundosOdbc(parametros, QStringLiteral("LoginTimeout")));
}

void RecusarParametroOdbc(const QString& parametro, const QString& motivo)
{
    const QString qual = parametro == Senha ? QStringLiteral("A senha do banco de dados")
                                            : QStringLiteral("O valor de %1").arg(parametro);
    throw ErroAplicacao(qual + QLatin1Char(' ') + motivo);
}

QString EntreChavesOdbc(const QString& valor)
{
    return QLatin1Char('{') + QString(valor).replace(QLatin1Char('}'), QLatin1String("}}"))
        + QLatin1Char('}');
}
