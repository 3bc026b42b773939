/*
 * Tests how a station's connection is defined and opened: the text built by ::TextoConexao, the
 * parameter lines DefinirConexaoEstacao makes of it, and what Abrir does with those lines. The
 * opening tests go from failures that need no server, through a SQLite store, to FreeTDS against a
 * closed port and against a local TDS test server. A failure is read as the message of the
 * ErroAplicacao thrown, and several tests check that the password is not in it. Tests that need a
 * ConexaoBanco build their own, so no parameters pass from one to the next.
 */
#include "comum/Erro.h"
#include "store/ConexaoBanco.h"
#include "store/ConexaoEstacao.h"
#include "store/Consulta.h"
#include "store/MensagemBanco.h"
#include "store/TextoConexao.h"
#include "tests/support/LojaTeste.h"
#include "tests/support/tds/ServidorTds.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString Servidor = u"srv\\loja"_s;
const QString Banco = u"varejo"_s;
const QString Usuario = u"sa"_s;
// Holds both separators of the connection text, so a row can show what splitting does to it:
// "Password=p;w=d" comes back as the two lines "Password=p" and "w=d".
const QString Senha = u"p;w=d"_s;

// Appends the two lines DefinirConexaoEstacao puts after whatever the text or the stored
// definition gave. They come last, so a DriverID from the definition stays ahead of them.
QStringList ComAcrescimos(QStringList linhas)
{
    return linhas << u"DriverID=MSSQL"_s << u"MARS=Yes"_s;
}

// Abrir must fail with a message holding this text; returns the whole message.
QString FalhaAoAbrir(ConexaoBanco& conexao)
{
    try {
        conexao.Abrir();
    } catch (const ErroAplicacao& erro) {
        return erro.Mensagem();
    }
    // Returned when nothing was thrown, so a test that expected an error fails with this marker in
    // its output.
    return u"<abriu>"_s;
}

} // namespace

class TesteConexao : public QObject {
    Q_OBJECT

private slots:
    void textoConexao_data();
    void textoConexao();
    void definirTextoConexao_data();
    void definirTextoConexao();
    void listaParametrosPrimeiraLinhaSemCaixa();
    void abrirFalhasAntesDoDriver_data();
    void abrirFalhasAntesDoDriver();
    void abrirSqliteSomenteLeitura();
    void abrirFreeTdsPortaFechada();
    void abrirFreeTdsRecebeOsValoresIntactos();
    void abrirDriverRegistrado();
    void destrutorRemoveConexao();
};

void TesteConexao::textoConexao_data()
{
    // Each of the first four flags chooses between the constant of that name and an empty QString;
    // windows is passed on as it is.
    QTest::addColumn<bool>("servidor");
    QTest::addColumn<bool>("banco");
    QTest::addColumn<bool>("usuario");
    QTest::addColumn<bool>("senha");
    QTest::addColumn<bool>("windows");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("tudo, sem windows") << true << true << true << true << false
                                       << u"Server=srv\\loja;Database=varejo;User_name=sa;Password=p;w=d"_s;
    QTest::newRow("tudo, com windows")
        << true << true << true << true << true
        << u"Server=srv\\loja;Database=varejo;User_name=sa;Password=p;w=d;OSAuthent=Yes"_s;
    QTest::newRow("servidor e banco, windows")
        << true << true << false << false << true << u"Server=srv\\loja;Database=varejo;OSAuthent=Yes"_s;
    QTest::newRow("com usuário, windows") << true << true << true << false << true
                                          << u"Server=srv\\loja;Database=varejo;User_name=sa;OSAuthent=Yes"_s;
    // A server alone comes back bare, without "Server=", and windows does not alter it. Text in
    // this form is what gets looked up as a name in conexoes.ini further down.
    QTest::newRow("só servidor") << true << false << false << false << false << Servidor;
    QTest::newRow("só servidor, windows") << true << false << false << false << true << Servidor;
    // Without windows, user and password are both required beside the database, and lacking either
    // gives an empty text. With windows each of them may be left out, as the rows around this one
    // show.
    QTest::newRow("servidor e banco") << true << true << false << false << false << QString();
    QTest::newRow("com usuário, sem senha") << true << true << true << false << false << QString();
    QTest::newRow("com senha, windows") << true << true << false << true << true
                                        << u"Server=srv\\loja;Database=varejo;Password=p;w=d;OSAuthent=Yes"_s;
    QTest::newRow("com senha, sem usuário") << true << true << false << true << false << QString();
    // From here on, a credential without a database, or no server at all, leaves the text empty,
    // whatever windows says.
    QTest::newRow("sem banco, usuário e senha") << true << false << true << true << false << QString();
    QTest::newRow("sem banco, usuário, windows") << true << false << true << false << true << QString();
    QTest::newRow("sem banco, senha") << true << false << false << true << false << QString();
    QTest::newRow("sem banco, senha, windows") << true << false << false << true << true << QString();
    QTest::newRow("sem servidor") << false << true << true << true << false << QString();
    QTest::newRow("sem servidor, windows") << false << true << true << true << true << QString();
    QTest::newRow("nada, windows") << false << false << false << false << true << QString();
}

void TesteConexao::textoConexao()
{
    QFETCH(bool, servidor);
    QFETCH(bool, banco);
    QFETCH(bool, usuario);
    QFETCH(bool, senha);
    QFETCH(bool, windows);
    QFETCH(QString, esperado);

    const QString texto = ::TextoConexao(servidor ? Servidor : QString(), banco ? Banco : QString(),
        usuario ? Usuario : QString(), senha ? Senha : QString(), windows);
    QCOMPARE(texto, esperado);
}

void TesteConexao::definirTextoConexao_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("conexoesIni");
    QTest::addColumn<QStringList>("linhas");

    // The rows below look up section LOJA as "loja", so case does not count. The comment line and
    // the blanks around "=" vanish, the quotes around a value come off and backslashes stay.
    // Section Outra has a different DriverID, which would show up if the wrong section were read.
    const QByteArray definicoes
        = "[Outra]\r\nDriverID=Nada\r\n"
          "[LOJA]\r\n; a comment\r\nDriverID = SQLite\r\nDatabase=C:\\dados\\loja.db\r\n"
          "Server=\"entre aspas\"\r\n";
    QTest::newRow("completo")
        << u"Server=srv\\loja;Database=varejo;User_name=sa;Password=p;w=d;OSAuthent=Yes"_s << QByteArray()
        << ComAcrescimos({ u"Server="_s + Servidor, u"Database="_s + Banco, u"User_name="_s + Usuario,
               u"Password=p"_s, u"w=d"_s, u"OSAuthent=Yes"_s });
    // Blanks inside a value survive both the building and the splitting of the text: " s " arrives
    // as "Server= s ".
    QTest::newRow("brancos mantidos")
        << ::TextoConexao(u" s "_s, u"b "_s, u" u"_s, u"p"_s, false) << QByteArray()
        << ComAcrescimos({ u"Server= s "_s, u"Database=b "_s, u"User_name= u"_s, u"Password=p"_s });
    // Text with "=" is taken as a list of parameters, and no line of conexoes.ini shows up. The
    // empty pieces left by ";;" and by the final ";" are dropped.
    QTest::newRow("servidor com =") << u"Server=a;;Database=b;"_s << definicoes
                                    << ComAcrescimos({ u"Server=a"_s, u"Database=b"_s });
    QTest::newRow("definição guardada")
        << u"loja"_s << definicoes
        << ComAcrescimos({ u"DriverID=SQLite"_s, u"Database=C:\\dados\\loja.db"_s, u"Server=entre aspas"_s });
    // A name that is not found throws nothing here and leaves just the station's two lines; the
    // error comes later, from Abrir.
    QTest::newRow("definição ausente") << u"OUTRA LOJA"_s << definicoes << ComAcrescimos({});
    QTest::newRow("sem conexoes.ini") << u"LOJA"_s << QByteArray() << ComAcrescimos({});
    QTest::newRow("vazio") << QString() << definicoes << ComAcrescimos({});
}

void TesteConexao::definirTextoConexao()
{
    QFETCH(QString, texto);
    QFETCH(QByteArray, conexoesIni);
    QFETCH(QStringList, linhas);

    QTemporaryDir pasta;
    // QByteArray() is null, so those rows run in a folder without a conexoes.ini.
    if (!conexoesIni.isNull()) {
        QFile arquivo(pasta.filePath(u"conexoes.ini"_s));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        // QFile flushes and closes when the block ends, so the bytes are on disk before
        // ConexaoBanco gets the folder.
        arquivo.write(conexoesIni);
    }
    ConexaoBanco conexao(pasta.path());
    // Defining must replace the list, not add to it: this earlier line is in none of the expected
    // results.
    conexao.Params().Adicionar(u"Restante=de antes"_s);
    DefinirConexaoEstacao(conexao, texto);
    QCOMPARE(conexao.Params().Linhas(), linhas);
}

// Names compare without case and the first line of a name wins, so driverid=SQLite beats the later
// DriverID=MSSQL. A line splits at its first "=", which makes the value of Server=a=b "a=b". Valor
// returns empty both for an empty value and for a missing name; Contem tells them apart.
void TesteConexao::listaParametrosPrimeiraLinhaSemCaixa()
{
    ListaParametros parametros;
    for (const QString& linha : { u"driverid=SQLite"_s, u"Server=a=b"_s, u"DriverID=MSSQL"_s, u"Vazio="_s })
        parametros.Adicionar(linha);
    QCOMPARE(parametros.Valor(u"DRIVERID"_s), u"SQLite"_s);
    QCOMPARE(parametros.Valor(u"server"_s), u"a=b"_s);
    QVERIFY(parametros.Contem(u"vazio"_s));
    QCOMPARE(parametros.Valor(u"Vazio"_s), QString());
    QVERIFY(!parametros.Contem(u"Port"_s));
    QVERIFY(parametros.Valor(u"Port"_s).isEmpty());
}

void TesteConexao::abrirFalhasAntesDoDriver_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QString>("mensagem");

    // A valid DriverID added by hand does not rescue a definition that was not found: the missing
    // name is what gets reported.
    QTest::newRow("definição ausente") << u"NAOHA"_s << QStringList { u"DriverID=SQLite"_s }
                                       << u"Definição de conexão \"NAOHA\" não encontrada"_s;
    QTest::newRow("driver desconhecido")
        << u"DriverID=Oracle"_s << QStringList() << u"DriverID \"Oracle\" não suportado"_s;
    QTest::newRow("sem driver") << QString() << QStringList() << u"DriverID \"\" não suportado"_s;
    // The tests' PostgreSQL is known only where its test support registers it.
    QTest::newRow("PG sem registro") << u"DriverID=PG;Server=h"_s << QStringList { u"DriverID=MSSQL"_s }
                                     << u"DriverID \"PG\" não suportado"_s;
    // The message quotes the path, and the test ends by checking that no file appeared there.
    QTest::newRow("arquivo SQLite ausente") << u"DriverID=SQLite;Database=/nao/ha/loja.db"_s << QStringList()
                                            << u"Banco de dados não encontrado: \"/nao/ha/loja.db\""_s;
    QTest::newRow("SQLite sem arquivo")
        << u"DriverID=SQLite"_s << QStringList() << u"Banco de dados não encontrado"_s;
    // Only a stored definition or a line added by hand can hold ";": the text splits at it.
    QTest::newRow("senha com }; no FreeTDS")
        << u"Server=h;Database=b;User_name=u"_s << QStringList { u"Password=a};b"_s, u"DriverID=MSSQL"_s }
        << u"A senha do banco de dados contém \"};\""_s;
    // A unit after the digits makes the value invalid; it is neither cut down to 15 nor replaced
    // by a default.
    QTest::newRow("LoginTimeout inválido")
        << u"Server=h;LoginTimeout=15s"_s << QStringList { u"DriverID=MSSQL"_s }
        << u"LoginTimeout inválido: \"15s\""_s;
}

void TesteConexao::abrirFalhasAntesDoDriver()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, linhas);
    QFETCH(QString, mensagem);

    QTemporaryDir pasta;
    ConexaoBanco conexao(pasta.path());
    conexao.DefinirTextoConexao(texto);
    // These lines come after those of the text, so in the row "PG sem registro" the PG of the text
    // counts and the later MSSQL does not.
    for (const QString& linha : linhas)
        conexao.Params().Adicionar(linha);
    const QString falha = FalhaAoAbrir(conexao);
    QVERIFY2(falha.startsWith(mensagem), qPrintable(falha));
    // Matters for the row whose password holds "};": the message complains about the password
    // without quoting it.
    QVERIFY(!falha.contains(u"a};b"_s));
    QVERIFY(!conexao.Aberta());
    QVERIFY(!QFile::exists(u"/nao/ha/loja.db"_s));
}

void TesteConexao::abrirSqliteSomenteLeitura()
{
    LojaTeste loja;
    // The count at the end tells whether the refused insert wrote anything: 1 if it did not, 2 if
    // it did.
    loja.InserirUsuario(u"x"_s, 1);
    ConexaoBanco conexao { QString() };
    for (const QString& linha : loja.ParametrosConexao())
        conexao.Params().Adicionar(linha);
    conexao.Abrir();
    QVERIFY(conexao.Aberta());
    conexao.Abrir(); // a second call changes nothing

    Consulta consulta(conexao);
    // The insert has a value for each placeholder and would be valid on a writable connection, so
    // the refusal is about writing.
    QVERIFY_THROWS_EXCEPTION(
        ErroAplicacao, consulta.Abrir(u"insert into tabuser (senha, nivel) values (?, ?)"_s, { u"y"_s, 2 }));
    // The same object is used again, which also shows that a failed Abrir does not spoil a
    // Consulta.
    consulta.Abrir(u"select count(*) from tabuser"_s);
    QCOMPARE(consulta.Campo(0).toInt(), 1);
}

// A real attempt through FreeTDS: the port is closed, so the driver answers at once.
void TesteConexao::abrirFreeTdsPortaFechada()
{
    // Distinctive enough not to occur in an error text by chance, so finding it there would mean
    // the password got out.
    const QString senha = u"Segredo-Unico-7391"_s;
    ConexaoBanco conexao { QString() };
    // The port follows the address after a comma; nothing is expected to listen on port 1.
    DefinirConexaoEstacao(conexao, ::TextoConexao(u"127.0.0.1,1"_s, u"loja"_s, u"sa"_s, senha, false));
    const QString falha = FalhaAoAbrir(conexao);
    QVERIFY2(falha.contains(u"[FreeTDS]"_s), qPrintable(falha));
    QVERIFY(!falha.contains(senha));
    // Aparado has nothing left to change, so Abrir already hands the message over in that form.
    QCOMPARE(falha, Aparado(falha));
    QVERIFY(!conexao.Aberta());
}

// What FreeTDS puts into its login, read back by the stand-in, which refuses it: the password differs.
void TesteConexao::abrirFreeTdsRecebeOsValoresIntactos()
{
    // Braces, ";", "=", a quote, a blank and accented letters each have to survive the ODBC text.
    // A "}" is accepted as long as ";" does not come right after it, as it does in the refused
    // "a};b".
    const QString senha = u"Se}nh;a={x}'ç é"_s;
    ServidorTds servidor;
    ConexaoBanco conexao { QString() };
    // Added line by line, because a connection text would be split at the ";" inside these values.
    for (const QString& linha :
        QStringList { u"Server=127.0.0.1,%1"_s.arg(servidor.Porta()), u"Database=lo}ja;x=1"_s,
            u"User_name=vitrix"_s, u"Password="_s + senha, u"DriverID=MSSQL"_s, u"MARS=Yes"_s })
        conexao.Params().Adicionar(linha);
    const QString falha = FalhaAoAbrir(conexao);
    QVERIFY2(falha.contains(u"[FreeTDS]"_s), qPrintable(falha));
    QVERIFY(!falha.contains(senha));

    const QList<RegistroConexao> conexoes = servidor.Conexoes();
    // One attempt and no more: a second try after the refusal would raise the count.
    QCOMPARE(conexoes.size(), 1);
    // Refers into conexoes, which lives to the end of the test. The optional is checked before any
    // field is read through it.
    const std::optional<LoginTds>& login = conexoes.at(0).Login;
    QVERIFY(login);
    QCOMPARE(login->Usuario, u"vitrix"_s);
    QCOMPARE(login->Senha, senha);
    QCOMPARE(login->Banco, u"lo}ja;x=1"_s);
    QVERIFY(login->PediuMars);
    // The server did get the password, as compared above, but it must not have crossed the wire in
    // plain form.
    QVERIFY(!servidor.RecebeuEmClaro(senha));
}

// An added driver's text goes to QODBC as it comes; its query time-out is not split as FreeTDS's is,
// even when the text names FreeTDS.
void TesteConexao::abrirDriverRegistrado()
{
    // Declared before conexao, so it outlives the callback that keeps a reference to it.
    QStringList recebidas;
    ConexaoBanco conexao { QString() };
    conexao.AceitarDriver(u"Registrado"_s, { [&recebidas](const ListaParametros& parametros) {
        recebidas = parametros.Linhas();
        // Covers the first half of the test: an exception thrown by the callback reaches the
        // caller of Abrir with its message unchanged.
        if (parametros.Contem(u"Recusar"_s))
            throw ErroAplicacao(u"Valor recusado"_s);
        return u"DRIVER={FreeTDS};Server=127.0.0.1;Port=1;"_s;
    } });
    // The driver is found without regard to case: "registrado" meets the "Registrado" given to
    // AceitarDriver.
    DefinirConexaoEstacao(conexao, u"DriverID=registrado;QueryTimeout=4;Recusar=1"_s);
    QCOMPARE(FalhaAoAbrir(conexao), u"Valor recusado"_s);
    // The callback sees the connection's whole list in order, including the lines the station
    // appended.
    QCOMPARE(recebidas, conexao.Params().Linhas());

    // Defining again drops Recusar, so the callback now returns its text and the error comes from
    // the FreeTDS driver.
    DefinirConexaoEstacao(conexao, u"DriverID=Registrado;QueryTimeout=4"_s);
    const QString falha = FalhaAoAbrir(conexao);
    QVERIFY2(falha.contains(u"[FreeTDS]"_s), qPrintable(falha));
    QVERIFY(!conexao.Aberta());
    QCOMPARE(conexao.TempoConsulta(), 4u);
}

void TesteConexao::destrutorRemoveConexao()
{
    LojaTeste loja;
    // Taken after the store is built, so any connection name it registers is in both lists.
    const QStringList antes = QSqlDatabase::connectionNames();
    {
        // The block destroys consulta before conexao, in reverse order of declaration. Qt warns
        // about a connection removed while a query still uses it.
        ConexaoBanco conexao { QString() };
        for (const QString& linha : loja.ParametrosConexao())
            conexao.Params().Adicionar(linha);
        conexao.Abrir();
        Consulta consulta(conexao);
        consulta.Abrir(u"select 1"_s);
        QCOMPARE(QSqlDatabase::connectionNames().size(), antes.size() + 1);
    }
    QCOMPARE(QSqlDatabase::connectionNames(), antes);
}

QTEST_GUILESS_MAIN(TesteConexao)
#include "TesteConexao.moc"
