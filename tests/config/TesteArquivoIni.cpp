/*
 * Runs the INI reader and writer on real files in a folder of the test's own, comparing values on
 * the way in and exact bytes on the way out. The rules live in the data tables, whose rows give a
 * file's content and the outcome of one call. Reading falls back to the caller's default when a
 * key is missing or a number does not parse. Writing changes the key's line or adds it, and keeps
 * the other bytes, links, owner and mode; when it cannot, it throws and the file stays as it was.
 * On Windows the reading table also runs against the system's own routine.
 */
#include "comum/Erro.h"
#include "config/ArquivoIni.h"
#include "tests/support/ComoOutroUsuario.h"
#include "tests/support/PastaConfiguracaoTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringEncoder>
#include <QTest>

#include <climits>
#include <iterator>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// No row's file contains this text, so getting it back proves that the key was not found. A key
// with an empty value gives an empty string instead.
const QString Padrao = u"<padrão>"_s;
// No row's value works out to 77, so this result can only be the default.
constexpr int PadraoInteiro = 77;

// The byte order mark is put in by hand, because QStringEncoder writes none unless its flags ask
// for it.
QByteArray Utf16(const QString& texto)
{
    QStringEncoder codificador(QStringConverter::Utf16LE);
    return QByteArrayLiteral("\xFF\xFE") + QByteArray(codificador(texto));
}

// Takes raw bytes, so a row can hold code page 1252 letters or control characters exactly as they
// would lie on disk.
QByteArray ComLogotipo(const QByteArray& valor)
{
    return "[Vitrix]\r\nLogotipo=" + valor + "\r\n";
}

// A null array means the key is missing, and an empty one means it is there with no value:
// QByteArray() leaves Espera out, QByteArray("") writes "Espera=". The test has to be isNull,
// since isEmpty is true for both.
QByteArray ComEspera(const QByteArray& valor)
{
    return valor.isNull() ? QByteArray("[Vitrix]\r\nLogotipo=a\r\n") : "[Vitrix]\r\nEspera=" + valor + "\r\n";
}

// Hidden entries are listed too, so a temporary file left behind under a dotted name would show.
QStringList ArquivosDaPasta(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

#ifdef _WIN32

// What Windows' own profile routine reads, through a buffer of 2048 characters as the suite's programs
// pass it.
QString LerPeloWindows(
    const QString& arquivo, const QString& secao, const QString& chave, const QString& padrao)
{
    // The returned count leaves out the terminating null, so at most 2047 characters come back.
    wchar_t valor[2048] = {};
    const DWORD lidos
        = GetPrivateProfileStringW(qUtf16Printable(secao), qUtf16Printable(chave), qUtf16Printable(padrao),
            valor, DWORD(std::size(valor)), qUtf16Printable(QDir::toNativeSeparators(arquivo)));
    return QString::fromWCharArray(valor, int(lidos));
}

#endif

} // namespace

// Qt Test pairs a slot with the function of the same name plus _data and runs it once per row.
// Each run makes its own folder, so no row depends on what another wrote.
class TesteArquivoIni : public QObject {
    Q_OBJECT

private slots:
    void lerTexto_data();
#ifdef _WIN32
    void lerTextoComoOWindows_data();
    void lerTextoComoOWindows();
#endif
    void lerTexto();
    void lerTextoSemArquivo();
    void lerInteiro_data();
    void lerInteiro();
    void lerBooleano_data();
    void lerBooleano();
    void escreverTexto_data();
    void escreverTexto();
    void escreverTextoArquivoNovo();
    void escreverTextoMantemPermissoesELink();
    void escreverTextoMantemDonoGrupoEModo_data();
    void escreverTextoMantemDonoGrupoEModo();
    void escreverTextoFalhaMantemArquivo_data();
    void escreverTextoFalhaMantemArquivo();
    void escreverTextoSomenteLeitura_data();
    void escreverTextoSomenteLeitura();
    void escreverTextoFalhaNoCaminho_data();
    void escreverTextoFalhaNoCaminho();
};

// This table also feeds lerTextoComoOWindows, so a new row must read the same through the Windows
// routine or be listed there with its reason.
void TesteArquivoIni::lerTexto_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("secao");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("esperado");
    // For rows that differ only in the file. Those that ask for another section or key fill in all
    // four columns themselves.
    const auto logotipo = [](const char* nome, const QByteArray& conteudo, const QString& esperado) {
        QTest::newRow(nome) << conteudo << u"Vitrix"_s << u"Logotipo"_s << esperado;
    };

    logotipo("seção e chave do arquivo em outra caixa", "[vitrix]\r\nLOGOTIPO=a.png\r\n", u"a.png"_s);
    QTest::newRow("seção e chave pedidas em outra caixa")
        << QByteArray("[Vitrix]\nLogotipo=a\n") << u"VITRIX"_s << u"logotipo"_s << u"a"_s;
    // A matching outer pair of quotes comes off, and the blanks it protected stay in the value.
    logotipo("aspas duplas", ComLogotipo("\"  C:\\Loja\\logo.png  \""), u"  C:\\Loja\\logo.png  "_s);
    logotipo("aspas simples", ComLogotipo("'a b'"), u"a b"_s);
    logotipo("aspas diferentes ficam", ComLogotipo("\"a b'"), u"\"a b'"_s);
    // The first and last characters are the same quote here, so a pair needs at least two
    // characters before anything is taken off.
    logotipo("uma aspa sozinha fica", ComLogotipo("\""), u"\""_s);
    logotipo("só o par de fora sai", ComLogotipo("\"\"a\"\""), u"\"a\""_s);
    logotipo("aspas vazias", ComLogotipo("\"\""), QString());
    logotipo("brancos em volta", "[Vitrix]\r\n  Logotipo \t=  \t a b \t \r\n", u"a b"_s);
    logotipo("valor vazio não é o padrão", ComLogotipo(""), QString());
    logotipo("divide no primeiro igual", ComLogotipo("a=b==c"), u"a=b==c"_s);
    logotipo("ponto e vírgula e vírgulas ficam", ComLogotipo("a;b, c ;d"), u"a;b, c ;d"_s);
    logotipo("caminho com barras invertidas", ComLogotipo("C:\\Loja\\logo.png"), u"C:\\Loja\\logo.png"_s);
    QTest::newRow("instância do servidor") << QByteArray("[SQL Server]\nServidor=SRV01\\SQLEXPRESS\n")
                                           << u"SQL Server"_s << u"Servidor"_s << u"SRV01\\SQLEXPRESS"_s;
    logotipo("comentário no começo da linha", "[Vitrix]\n  ;Logotipo=x\n", Padrao);
    logotipo("comentário antes da chave", "[Vitrix]\n;Logotipo=x\nLogotipo=y\n", u"y"_s);
    logotipo("chave duplicada: vale a primeira", "[Vitrix]\nLogotipo=1\nLogotipo=2\n", u"1"_s);
    // The search ends with the first section of that name, even when the key is only in the
    // second. The writer keeps to the same section.
    logotipo("seção duplicada: só a primeira", "[Vitrix]\nEspera=1\n[Vitrix]\nLogotipo=2\n", Padrao);
    logotipo("chave só em outra seção", "[Outra]\nLogotipo=1\n[Vitrix]\nEspera=2\n", Padrao);
    logotipo("chave antes de qualquer seção", "Logotipo=1\n[Vitrix]\n", Padrao);
    logotipo("linha sem igual não é chave", "[Vitrix]\nLogotipo\n", Padrao);
    logotipo("cabeçalho recuado e comentado", "  [Vitrix] ; loja\nLogotipo=a\n", u"a"_s);
    // The broken header opens nothing, so the key below it stands before any section and is not
    // found.
    logotipo("colchete sem fecho não abre seção", "[Vitrix\nLogotipo=a\n", Padrao);
    QTest::newRow("brancos em volta do cabeçalho e dentro dos colchetes")
        << QByteArray("  [ SQL Server ]  \r\nServidor=S\r\n") << u"SQL Server"_s << u"Servidor"_s << u"S"_s;
    QTest::newRow("tabulações dentro dos colchetes")
        << QByteArray("\t[\tVitrix\t]\nLogotipo=a\n") << u"Vitrix"_s << u"Logotipo"_s << u"a"_s;
    // Blanks around a section name are trimmed, but those inside compare exactly: two spaces do
    // not match the one asked for.
    QTest::newRow("brancos no meio do nome da seção ficam")
        << QByteArray("[SQL  Server]\nServidor=S\n") << u"SQL Server"_s << u"Servidor"_s << Padrao;
    QTest::newRow("a seção vai até o último colchete")
        << QByteArray("[x]y]\nk=1\n") << u"x]y"_s << u"k"_s << u"1"_s;
    QTest::newRow("o último colchete não deixa a seção x")
        << QByteArray("[x]y]\nk=1\n") << u"x"_s << u"k"_s << Padrao;
    QTest::newRow("chave com espaços por dentro")
        << QByteArray("[Vitrix]\nkey 4 = v4\n") << u"Vitrix"_s << u"key 4"_s << u"v4"_s;
    // A trailing Ctrl-Z goes like a blank, together with the space before it.
    logotipo("Ctrl-Z no fim do valor", ComLogotipo("a.png \x1a"), u"a.png"_s);
    // The Ctrl-Z must go before the quotes are looked at; otherwise the value would not end in a
    // quote and the pair would stay.
    logotipo("Ctrl-Z depois das aspas", ComLogotipo("\"a b \"\x1a"), u"a b "_s);
    // The literal is split because a hexadecimal escape takes every hex digit after it, and the
    // letter a would become part of it.
    logotipo("Ctrl-Z no começo fica",
        ComLogotipo("\x1a"
                    "a"),
        u"\x1a"
        "a"_s);
    logotipo("Ctrl-Z no fim do nome", "[Vitrix]\nLogotipo\x1a=a\n", u"a"_s);
    logotipo("Ctrl-Z no fim do cabeçalho", "[Vitrix]\x1a\nLogotipo=a\n", u"a"_s);
    // The bare name counts as the first occurrence of the key but has no value to give. The search
    // stops there and returns the default, although Logotipo=a follows.
    logotipo("linha sem igual esconde a chave seguinte", "[Vitrix]\n  Logotipo \t\nLogotipo=a\n", Padrao);
    logotipo("linha sem igual de outra chave não esconde", "[Vitrix]\nOutra\nLogotipo=a\n", u"a"_s);
    logotipo("última linha sem fim", "[Vitrix]\r\nLogotipo=a", u"a"_s);
    // The file has no byte order mark, so its bytes are read as code page 1252, where E7, E3 and
    // 80 are ç, ã and €.
    logotipo(
        "bytes da página 1252", ComLogotipo("C:\\Fotos\\a\xE7\xE3o \x80.png"), u"C:\\Fotos\\ação €.png"_s);
    logotipo("UTF-16LE com BOM", Utf16(u"[Vitrix]\r\nLogotipo=C:\\Fotos\\ação ✓.png\r\n"_s),
        u"C:\\Fotos\\ação ✓.png"_s);
    // 2047 is what a buffer of 2048 characters holds beside its terminator.
    logotipo("3000 caracteres cortados em 2047", ComLogotipo(QByteArray(3000, 'a')), QString(2047, u'a'));
    // Quotes and letters make 2049 characters. With the quotes off first, all 2047 letters
    // survive; cutting first would lose the closing quote and one letter, and leave the opening
    // quote in place.
    logotipo(
        "aspas saem antes do corte", ComLogotipo('"' + QByteArray(2047, 'b') + '"'), QString(2047, u'b'));
}

void TesteArquivoIni::lerTexto()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, secao);
    QFETCH(QString, chave);
    QFETCH(QString, esperado);
    PastaConfiguracaoTeste pasta;
    pasta.EscreverIni(conteudo);

    QCOMPARE(ArquivoIni(pasta.Arquivo()).LerTexto(secao, chave, Padrao), esperado);
}

#ifdef _WIN32

// The reader's table read by Windows' GetPrivateProfileStringW as well (Wine's under the tests): each
// difference is listed with its reason, and a listed case that reads the same fails as unexpected.
void TesteArquivoIni::lerTextoComoOWindows_data()
{
    lerTexto_data();
}

// The esperado column is not fetched: lerTexto checks it, and here the two readers are only
// compared with each other.
void TesteArquivoIni::lerTextoComoOWindows()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, secao);
    QFETCH(QString, chave);
    PastaConfiguracaoTeste pasta;
    pasta.EscreverIni(conteudo);
    const QString nosso = ArquivoIni(pasta.Arquivo()).LerTexto(secao, chave, Padrao);
    const QString doWindows = LerPeloWindows(pasta.Arquivo(), secao, chave, Padrao);

    // The keys are row names from lerTexto_data, so renaming a row there means renaming it here,
    // or its known difference becomes a plain failure.
    static const QHash<QString, QString> diferencas = {
        { u"Ctrl-Z no começo fica"_s,
            u"Wine's profile parser takes Ctrl-Z for a blank at both ends of a value; the reader drops it "
            "only at the end, where an old editor's end-of-file mark leaves it"_s },
        { u"aspas saem antes do corte"_s,
            u"Wine cuts the quoted value to the caller's buffer before it takes the quotes off, so fewer "
            "characters are left; the reader takes the quotes off first, then cuts"_s },
    };
    // The row names hold accented letters, so the tag must be decoded as UTF-8 to match its key.
    const QString motivo = diferencas.value(QString::fromUtf8(QTest::currentDataTag()));
    // The expectation covers the next comparison, so it has to be set before it.
    if (!motivo.isEmpty())
        QEXPECT_FAIL("", qPrintable(motivo), Continue);
    QCOMPARE(nosso, doWindows);
}

#endif

// Reading does not treat a missing file as an error, nor a folder given in place of one: both
// return the default.
void TesteArquivoIni::lerTextoSemArquivo()
{
    PastaConfiguracaoTeste pasta;
    QCOMPARE(ArquivoIni(pasta.Arquivo()).LerTexto(u"Vitrix"_s, u"Logotipo"_s, Padrao), Padrao);
    QCOMPARE(ArquivoIni(pasta.Pasta()).LerTexto(u"Vitrix"_s, u"Logotipo"_s, Padrao), Padrao);
}

// A number may have blanks in front and one sign, then decimal digits, or a prefix (0x, x or $)
// with one to eight hexadecimal digits. Anything else gives the default, never the part that could
// be read.
void TesteArquivoIni::lerInteiro_data()
{
    QTest::addColumn<QByteArray>("valor");
    QTest::addColumn<int>("esperado");

    QTest::newRow("0x") << QByteArray("0x1E") << 30;
    QTest::newRow("0X") << QByteArray("0X1e") << 30;
    QTest::newRow("cifrão") << QByteArray("$1E") << 30;
    QTest::newRow("x") << QByteArray("x1F") << 31;
    QTest::newRow("X") << QByteArray("X1f") << 31;
    QTest::newRow("brancos em volta, tirados pelo leitor") << QByteArray(" 45 ") << 45;
    // Quotes carry the blanks past the text reader, so this row and the next reach the number
    // parser itself, which skips leading blanks and refuses trailing ones.
    QTest::newRow("espaços à frente entre aspas") << QByteArray("\"  45\"") << 45;
    QTest::newRow("espaço atrás entre aspas") << QByteArray("\"45 \"") << PadraoInteiro;
    QTest::newRow("letra depois dos algarismos") << QByteArray("10s") << PadraoInteiro;
    QTest::newRow("vazio") << QByteArray("") << PadraoInteiro;
    QTest::newRow("chave ausente") << QByteArray() << PadraoInteiro;
    QTest::newRow("negativo") << QByteArray("-1") << -1;
    QTest::newRow("sinal de mais") << QByteArray("+7") << 7;
    QTest::newRow("zeros à esquerda") << QByteArray("007") << 7;
    // The sign comes before the prefix: this is minus 30, while 0x-1 below is refused.
    QTest::newRow("hexadecimal negativo") << QByteArray("-$1E") << -30;
    // Eight hexadecimal digits fill 32 bits and are taken as the bit pattern of a signed int, so
    // FFFFFFFF is -1 and 80000000 is the lowest value.
    QTest::newRow("32 bits em hexadecimal") << QByteArray("$FFFFFFFF") << -1;
    QTest::newRow("menor em hexadecimal") << QByteArray("$80000000") << INT_MIN;
    // The digits are counted, not the size of the number: leading zeros beyond eight digits refuse
    // a value of 30 that the next row accepts.
    QTest::newRow("zeros à esquerda contam no hexadecimal") << QByteArray("$000000001E") << PadraoInteiro;
    QTest::newRow("oito algarismos hexadecimais com zeros") << QByteArray("$0000001E") << 30;
    QTest::newRow("0x com oito algarismos") << QByteArray("0x0000001E") << 30;
    QTest::newRow("0x com nove algarismos") << QByteArray("0x000000001") << PadraoInteiro;
    QTest::newRow("nove algarismos hexadecimais") << QByteArray("$1FFFFFFFF") << PadraoInteiro;
    QTest::newRow("maior") << QByteArray("2147483647") << INT_MAX;
    QTest::newRow("menor") << QByteArray("-2147483648") << INT_MIN;
    // One past the highest int gives the default; it does not wrap round to the lowest.
    QTest::newRow("acima do maior") << QByteArray("2147483648") << PadraoInteiro;
    QTest::newRow("abaixo do menor") << QByteArray("-2147483649") << PadraoInteiro;
    QTest::newRow("muito longo") << QByteArray("99999999999999999999") << PadraoInteiro;
    QTest::newRow("0x sozinho") << QByteArray("0x") << PadraoInteiro;
    QTest::newRow("cifrão sozinho") << QByteArray("$") << PadraoInteiro;
    QTest::newRow("sinal sozinho") << QByteArray("-") << PadraoInteiro;
    QTest::newRow("dois sinais") << QByteArray("+-1") << PadraoInteiro;
    QTest::newRow("espaço depois do sinal") << QByteArray("- 1") << PadraoInteiro;
    QTest::newRow("espaço no meio") << QByteArray("1 2") << PadraoInteiro;
    QTest::newRow("decimal com vírgula") << QByteArray("1,5") << PadraoInteiro;
    QTest::newRow("sinal depois de 0x") << QByteArray("0x-1") << PadraoInteiro;
}

void TesteArquivoIni::lerInteiro()
{
    QFETCH(QByteArray, valor);
    QFETCH(int, esperado);
    PastaConfiguracaoTeste pasta;
    pasta.EscreverIni(ComEspera(valor));

    QCOMPARE(ArquivoIni(pasta.Arquivo()).LerInteiro(u"Vitrix"_s, u"Espera"_s, PadraoInteiro), esperado);
}

// The value is read as a number: zero is false and any other number is true, negative and
// hexadecimal ones included.
void TesteArquivoIni::lerBooleano_data()
{
    QTest::addColumn<QByteArray>("valor");
    QTest::addColumn<bool>("padrao");
    QTest::addColumn<bool>("esperado");

    QTest::newRow("1") << QByteArray("1") << false << true;
    QTest::newRow("-1") << QByteArray("-1") << false << true;
    QTest::newRow("7") << QByteArray("7") << false << true;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << false << true;
    QTest::newRow("0") << QByteArray("0") << false << false;
    // Words are not numbers, so they give the default and not false. With a default of true, even
    // No reads as true below.
    QTest::newRow("Yes") << QByteArray("Yes") << false << false;
    QTest::newRow("True") << QByteArray("True") << false << false;
    QTest::newRow("Sim") << QByteArray("Sim") << false << false;
    QTest::newRow("ausente") << QByteArray() << false << false;
    QTest::newRow("ausente, padrão verdadeiro") << QByteArray() << true << true;
    QTest::newRow("palavra, padrão verdadeiro") << QByteArray("No") << true << true;
    QTest::newRow("0, padrão verdadeiro") << QByteArray("0") << true << false;
}

void TesteArquivoIni::lerBooleano()
{
    QFETCH(QByteArray, valor);
    QFETCH(bool, padrao);
    QFETCH(bool, esperado);
    PastaConfiguracaoTeste pasta;
    pasta.EscreverIni(ComEspera(valor));

    QCOMPARE(ArquivoIni(pasta.Arquivo()).LerBooleano(u"Vitrix"_s, u"Espera"_s, padrao), esperado);
}

// Both antes and depois are whole files, because the bytes around the key's line matter as much as
// the line. Added lines take the file's own line break.
void TesteArquivoIni::escreverTexto_data()
{
    QTest::addColumn<QByteArray>("antes");
    QTest::addColumn<QString>("secao");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QByteArray>("depois");
    const QString vitrix = u"Vitrix"_s;

    // Holds what a careless rewrite would tidy away: a comment, trailing blanks, a quoted value
    // with separators in it, and an indented key.
    const QByteArray topo = "; retaguarda\r\n[SQL Server]\r\nServidor=SRV01\\SQLEXPRESS  \r\n"
                            "Password = \"s;e=nh\xE7\" \r\n\r\n[Vitrix]\r\n\tEspera = 0x1E\r\n";
    // Code page 1252 assigns no character to 81, 90 and 9D, so decoding and encoding the whole
    // file could lose them. The Logotipo under [Outra] must stay as well.
    const QByteArray fundo = "\x81\x90\x9D \t\r\n[Outra]\r\nLogotipo=x\r\n";
    QTest::newRow("substitui no lugar")
        << QByteArray(topo + "Logotipo=C:\\velho.png\r\n" + fundo) << vitrix << u"C:\\Loja\\logo.png"_s
        << QByteArray(topo + "Logotipo=C:\\Loja\\logo.png\r\n" + fundo);
    // The name keeps its capitals, but the blanks around the equals sign go with the old value.
    QTest::newRow("a chave guarda a grafia do arquivo")
        << QByteArray("[vitrix]\nLOGOTIPO = velho\n") << vitrix << u"novo"_s
        << QByteArray("[vitrix]\nLOGOTIPO=novo\n");
    QTest::newRow("seção pedida em outra caixa") << QByteArray("[Vitrix]\nLogotipo=a\n") << u"VITRIX"_s
                                                 << u"v"_s << QByteArray("[Vitrix]\nLogotipo=v\n");
    // The key goes in after the last line that is not blank, here the comment, so the blank lines
    // still separate the section from [Outra].
    QTest::newRow("acrescenta depois da última linha da seção")
        << QByteArray("[Vitrix]\r\nEspera=5\r\n;fim\r\n\r\n  \r\n[Outra]\r\nX=1\r\n") << vitrix << u"v"_s
        << QByteArray("[Vitrix]\r\nEspera=5\r\n;fim\r\nLogotipo=v\r\n\r\n  \r\n[Outra]\r\nX=1\r\n");
    QTest::newRow("seção vazia") << QByteArray("[Vitrix]\r\n[Outra]\r\n") << vitrix << u"v"_s
                                 << QByteArray("[Vitrix]\r\nLogotipo=v\r\n[Outra]\r\n");
    // The last line has no break, so one is added first; otherwise the file would end in
    // Espera=5Logotipo=v.
    QTest::newRow("seção no fim sem quebra final") << QByteArray("[Vitrix]\r\nEspera=5") << vitrix << u"v"_s
                                                   << QByteArray("[Vitrix]\r\nEspera=5\r\nLogotipo=v\r\n");
    QTest::newRow("acrescenta a seção")
        << QByteArray("[SQL Server]\r\nServidor=S\r\n") << vitrix << u"v"_s
        << QByteArray("[SQL Server]\r\nServidor=S\r\n[Vitrix]\r\nLogotipo=v\r\n");
    QTest::newRow("LF mantido") << QByteArray("[SQL Server]\nServidor=S") << vitrix << u"v"_s
                                << QByteArray("[SQL Server]\nServidor=S\n[Vitrix]\nLogotipo=v\n");
    // There is no line break to copy here, so CRLF is used.
    QTest::newRow("arquivo vazio") << QByteArray("") << vitrix << u"v"_s
                                   << QByteArray("[Vitrix]\r\nLogotipo=v\r\n");
    QTest::newRow("chave duplicada: só a primeira")
        << QByteArray("[Vitrix]\nLogotipo=1\nLogotipo=2\n") << vitrix << u"v"_s
        << QByteArray("[Vitrix]\nLogotipo=v\nLogotipo=2\n");
    QTest::newRow("seção duplicada: só a primeira")
        << QByteArray("[Vitrix]\nEspera=1\n\n[Vitrix]\nLogotipo=2\n") << vitrix << u"v"_s
        << QByteArray("[Vitrix]\nEspera=1\nLogotipo=v\n\n[Vitrix]\nLogotipo=2\n");
    QTest::newRow("comentário não é a chave") << QByteArray("[Vitrix]\n;Logotipo=1\n") << vitrix << u"v"_s
                                              << QByteArray("[Vitrix]\n;Logotipo=1\nLogotipo=v\n");
    // The reader stops at the bare name, so that is the line to fill in. A value written to the
    // later Logotipo would never be read back.
    QTest::newRow("linha sem igual vira a chave no lugar")
        << QByteArray("[Vitrix]\r\nEspera=5\r\n  Logotipo \t\r\nLogotipo=velho\r\n") << vitrix << u"v"_s
        << QByteArray("[Vitrix]\r\nEspera=5\r\nLogotipo=v\r\nLogotipo=velho\r\n");
    QTest::newRow("cabeçalho com brancos é a seção") << QByteArray("  [ Vitrix ]  \nLogotipo=a\n") << vitrix
                                                     << u"v"_s << QByteArray("  [ Vitrix ]  \nLogotipo=v\n");
    // The first header names the section Vitrix]x, so its key is left alone and the new one goes
    // under the second header.
    QTest::newRow("seção até o último colchete")
        << QByteArray("[Vitrix]x]\nLogotipo=a\n[Vitrix]\n") << vitrix << u"v"_s
        << QByteArray("[Vitrix]x]\nLogotipo=a\n[Vitrix]\nLogotipo=v\n");
    // Ctrl-Z ends the text for programs that honour it as an end-of-file mark, so the new line has
    // to go in ahead of it.
    QTest::newRow("Ctrl-Z no fim do arquivo fica no fim")
        << QByteArray("[Vitrix]\r\nEspera=1\r\n\x1a") << vitrix << u"v"_s
        << QByteArray("[Vitrix]\r\nEspera=1\r\nLogotipo=v\r\n\x1a");
    // The extra byte is half a UTF-16 unit and decodes to no character, yet it must come back at
    // the end.
    QTest::newRow("UTF-16LE com um byte a mais o mantém")
        << QByteArray(Utf16(u"[Vitrix]\r\nLogotipo=a\r\n"_s) + 'x') << vitrix << u"v"_s
        << QByteArray(Utf16(u"[Vitrix]\r\nLogotipo=v\r\n"_s) + 'x');
    // Blanks and quotes are written exactly as given, although LerTexto would return this value
    // without them.
    QTest::newRow("valor escrito como veio, sem aspas")
        << QByteArray("[Vitrix]\n") << vitrix << u" \"C:\\Loja;1\\logo.png\" "_s
        << QByteArray("[Vitrix]\nLogotipo= \"C:\\Loja;1\\logo.png\" \n");
    QTest::newRow("valor na página 1252")
        << QByteArray("[Vitrix]\r\n") << vitrix << u"C:\\Fotos\\ação €.png"_s
        << QByteArray("[Vitrix]\r\nLogotipo=C:\\Fotos\\a\xE7\xE3o \x80.png\r\n");
    // The file's encoding decides what can be written: 日本 fits here, while a code page 1252 file
    // refuses it in escreverTextoFalhaMantemArquivo.
    QTest::newRow("UTF-16LE continua UTF-16LE")
        << Utf16(u"[SQL Server]\r\nServidor=Loja ✓\r\n[Vitrix]\r\nLogotipo=a\r\n"_s) << vitrix
        << u"C:\\日本\\ação.png"_s
        << Utf16(u"[SQL Server]\r\nServidor=Loja ✓\r\n[Vitrix]\r\nLogotipo=C:\\日本\\ação.png\r\n"_s);
    QTest::newRow("UTF-16LE ganha a seção")
        << Utf16(u"[SQL Server]\nServidor=Loja ✓\n"_s) << vitrix << u"✓"_s
        << Utf16(u"[SQL Server]\nServidor=Loja ✓\n[Vitrix]\nLogotipo=✓\n"_s);
}

void TesteArquivoIni::escreverTexto()
{
    QFETCH(QByteArray, antes);
    QFETCH(QString, secao);
    QFETCH(QString, valor);
    QFETCH(QByteArray, depois);
    PastaConfiguracaoTeste pasta;
    pasta.EscreverIni(antes);

    ArquivoIni(pasta.Arquivo()).EscreverTexto(secao, u"Logotipo"_s, valor);

    QCOMPARE(pasta.LerIni(), depois);
    // The INI file must be alone in the folder, which shows that the write left no temporary copy.
    QCOMPARE(ArquivosDaPasta(pasta.Pasta()), QStringList { u"velmor.ini"_s });
}

// With no file to follow, the writer creates one in code page 1252 with CRLF. The value comes back
// whole despite its own equals sign, because a line is divided at the first one.
void TesteArquivoIni::escreverTextoArquivoNovo()
{
    PastaConfiguracaoTeste pasta;
    ArquivoIni ini(pasta.Arquivo());

    ini.EscreverTexto(u"Vitrix"_s, u"Logotipo"_s, u"C:\\Fotos\\ação;1=2.png"_s);

    QCOMPARE(pasta.LerIni(), QByteArray("[Vitrix]\r\nLogotipo=C:\\Fotos\\a\xE7\xE3o;1=2.png\r\n"));
    QCOMPARE(ini.LerTexto(u"Vitrix"_s, u"Logotipo"_s, Padrao), u"C:\\Fotos\\ação;1=2.png"_s);
}

void TesteArquivoIni::escreverTextoMantemPermissoesELink()
{
#ifdef _WIN32
    QSKIP("Windows: a link made by Qt is a shortcut file, and permissions are access lists");
#endif
    PastaConfiguracaoTeste pasta;
    const QString destino = pasta.Pasta() + u"/real.ini"_s;
    QFile real(destino);
    QVERIFY(real.open(QIODevice::WriteOnly));
    real.write("[Vitrix]\nLogotipo=a\n");
    real.close();
    QVERIFY(real.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // Read back from the file, not built from the flags above, since Qt also reports what the
    // current user may do.
    const QFile::Permissions permissoes = QFile::permissions(destino);
    // The INI path is now a link. A writer that renamed a new file over it would leave a plain
    // file there and the old content in real.ini.
    QVERIFY(QFile::link(destino, pasta.Arquivo()));

    ArquivoIni(pasta.Arquivo()).EscreverTexto(u"Vitrix"_s, u"Logotipo"_s, u"b"_s);

    QVERIFY(QFileInfo(pasta.Arquivo()).isSymLink());
    QCOMPARE(pasta.LerIni(), QByteArray("[Vitrix]\nLogotipo=b\n"));
    QCOMPARE(QFile::permissions(destino), permissoes);
    // Confirms that the restriction took effect; on a file system that ignores modes the
    // comparison above would prove nothing.
    QVERIFY(!permissoes.testFlag(QFile::ReadOther));
}

// Modes are octal, as chmod takes them. A folder at 0750 does not let the group create files, so
// the kiosk user's write has to go into the existing file and cannot replace it.
void TesteArquivoIni::escreverTextoMantemDonoGrupoEModo_data()
{
    QTest::addColumn<bool>("comoOutro");
    QTest::addColumn<uint>("dono");
    QTest::addColumn<uint>("grupo");
    QTest::addColumn<uint>("modo");
    QTest::addColumn<uint>("modoPasta");

    // The technician's layout: root owns it, the kiosk user writes it through the group.
    QTest::newRow("usuário do quiosque, arquivo root:grupo 0660, pasta 0750")
        << true << 0u << 65534u << 0660u << 0750u;
    // At 0770 the group could put a new file in place, but it would belong to the kiosk user; the
    // owner must still be root.
    QTest::newRow("usuário do quiosque, pasta também gravável") << true << 0u << 65534u << 0660u << 0770u;
    // A file root creates belongs to root, so a replacement would have to be given back to its
    // owner.
    QTest::newRow("root reescreve o arquivo de outro usuário") << false << 65534u << 65534u << 0640u << 0755u;
    QTest::newRow("root reescreve o seu, legível pelo grupo") << false << 0u << 65534u << 0640u << 0750u;
}

// Ctrl+K rewrites the retail suite's file as the kiosk user: owner, group and mode stay as the
// technician set them.
void TesteArquivoIni::escreverTextoMantemDonoGrupoEModo()
{
#ifdef _WIN32
    QSKIP("owners, groups and modes are POSIX");
#else
    QFETCH(bool, comoOutro);
    QFETCH(uint, dono);
    QFETCH(uint, grupo);
    QFETCH(uint, modo);
    QFETCH(uint, modoPasta);
    if (::geteuid() != 0)
        QSKIP("giving files to other users needs root");
    PastaConfiguracaoTeste pasta;
    pasta.EscreverIni("[Vitrix]\r\nLogotipo=/loja/antigo.png\r\n");
    const QByteArray arquivo = QFile::encodeName(pasta.Arquivo());
    const QByteArray pastaVelmor = QFile::encodeName(pasta.Pasta());
    QCOMPARE(::chown(arquivo.constData(), dono, grupo), 0);
    QCOMPARE(::chmod(arquivo.constData(), modo), 0);
    QCOMPARE(::chown(pastaVelmor.constData(), 0, grupo), 0);
    QCOMPARE(::chmod(pastaVelmor.constData(), modoPasta), 0);
    // The folders above are open to others, as /etc/xdg is.
    QCOMPARE(::chmod(QFile::encodeName(QFileInfo(pasta.Pasta()).path()).constData(), 0755), 0);

    {
        // The change of user lasts for the write alone: the optional is destroyed with this block,
        // before the checks below.
        std::optional<ComoOutroUsuario> outro;
        if (comoOutro)
            outro.emplace();
        ArquivoIni(pasta.Arquivo()).EscreverTexto(u"Vitrix"_s, u"Logotipo"_s, u"/loja/novo.png"_s);
    }

    QCOMPARE(pasta.LerIni(), QByteArray("[Vitrix]\r\nLogotipo=/loja/novo.png\r\n"));
    struct stat depois;
    QCOMPARE(::stat(arquivo.constData(), &depois), 0);
    QCOMPARE(uint(depois.st_uid), dono);
    QCOMPARE(uint(depois.st_gid), grupo);
    // The mask drops the file type and keeps the permission, set-id and sticky bits, so a stray
    // one of those would also fail.
    QCOMPARE(uint(depois.st_mode & 07777), modo);
    QCOMPARE(ArquivosDaPasta(pasta.Pasta()), QStringList { u"velmor.ini"_s });
#endif
}

void TesteArquivoIni::escreverTextoFalhaMantemArquivo_data()
{
    QTest::addColumn<QString>("secao");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("valor");
    const QString vitrix = u"Vitrix"_s;
    const QString logotipo = u"Logotipo"_s;

    QTest::newRow("caractere fora da página 1252") << vitrix << logotipo << u"C:\\日本.png"_s;
    // Written as it stands, this value would end its line and open another [SQL Server] section
    // with a Servidor of its own.
    QTest::newRow("quebra de linha no valor")
        << vitrix << logotipo << u"a.png\r\n[SQL Server]\r\nServidor=X"_s;
    QTest::newRow("LF no valor") << vitrix << logotipo << u"a.png\nEspera=1"_s;
    // Between brackets this name becomes two headers, [Vitrix] and [SQL Server], and the key would
    // land under the second.
    QTest::newRow("quebra de linha na seção") << u"Vitrix]\n[SQL Server"_s << logotipo << u"a.png"_s;
    // Names that the written line would not name again.
    QTest::newRow("seção com branco na ponta") << u" Vitrix"_s << logotipo << u"a.png"_s;
    // The line Logo=tipo=a.png would be read back as the key Logo with the value tipo=a.png.
    QTest::newRow("chave com igual") << vitrix << u"Logo=tipo"_s << u"a.png"_s;
    QTest::newRow("chave que é comentário") << vitrix << u";Logotipo"_s << u"a.png"_s;
    QTest::newRow("chave que é seção") << vitrix << u"[Logotipo]"_s << u"a.png"_s;
    QTest::newRow("chave com branco na ponta") << vitrix << u"Logotipo\t"_s << u"a.png"_s;
}

void TesteArquivoIni::escreverTextoFalhaMantemArquivo()
{
    QFETCH(QString, secao);
    QFETCH(QString, chave);
    QFETCH(QString, valor);
    PastaConfiguracaoTeste pasta;
    const QByteArray antes = "[SQL Server]\r\nServidor=S\r\n[Vitrix]\r\nLogotipo=a\r\n";
    pasta.EscreverIni(antes);

    try {
        ArquivoIni(pasta.Arquivo()).EscreverTexto(secao, chave, valor);
        QFAIL("a escrita devia falhar");
    } catch (const ErroAplicacao& erro) {
        QCOMPARE(erro.Mensagem(), QString(u"Unable to write to "_s + pasta.Arquivo()));
    }
    // A file emptied or partly written before the refusal would show here.
    QCOMPARE(pasta.LerIni(), antes);
    QCOMPARE(ArquivosDaPasta(pasta.Pasta()), QStringList { u"velmor.ini"_s });
}

void TesteArquivoIni::escreverTextoSomenteLeitura_data()
{
    QTest::addColumn<QFile::Permissions>("permissoes");
    QTest::addColumn<bool>("porLink");
    QTest::addColumn<bool>("recusada");
    const QFile::Permissions todosLeem
        = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;

    QTest::newRow("ninguém escreve") << todosLeem << false << true;
    QTest::newRow("só o dono lê") << (QFile::ReadOwner | QFile::ReadUser) << false << true;
    // The bits that count are those of the file behind the link.
    QTest::newRow("link para um arquivo que ninguém escreve") << todosLeem << true << true;
    // One write bit for anyone is enough, even when the owner has none.
    QTest::newRow("só o grupo escreve") << (todosLeem | QFile::WriteGroup) << false << false;
    QTest::newRow("só os outros escrevem") << (todosLeem | QFile::WriteOther) << false << false;
}

// Tests run as root, who could write any of these; the bits alone decide.
void TesteArquivoIni::escreverTextoSomenteLeitura()
{
    QFETCH(QFile::Permissions, permissoes);
    QFETCH(bool, porLink);
    QFETCH(bool, recusada);
    PastaConfiguracaoTeste pasta;
    const QByteArray antes = "[Vitrix]\r\nLogotipo=a\r\n";
    const QString real = porLink ? pasta.Pasta() + u"/real.ini"_s : pasta.Arquivo();
    QFile arquivo(real);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(antes);
    arquivo.close();
#ifdef _WIN32
    if (porLink)
        QSKIP("Windows: a link made by Qt is a shortcut file");
#endif
    if (porLink)
        QVERIFY(QFile::link(real, pasta.Arquivo()));
    // Set last, because an ordinary user could not open the file to fill it once its write bits
    // are gone.
    QVERIFY(QFile::setPermissions(real, permissoes));

    // The flag lets one body serve both kinds of row: an expected refusal that does not come fails
    // at the comparison below.
    bool falhou = false;
    try {
        ArquivoIni(pasta.Arquivo()).EscreverTexto(u"Vitrix"_s, u"Logotipo"_s, u"b"_s);
    } catch (const ErroAplicacao& erro) {
        falhou = true;
        // The message names the path the caller gave, which is the link and not real.ini.
        QCOMPARE(erro.Mensagem(), QString(u"Unable to write to "_s + pasta.Arquivo()));
    }
    QCOMPARE(falhou, recusada);
    QCOMPARE(pasta.LerIni(), recusada ? antes : QByteArray("[Vitrix]\r\nLogotipo=b\r\n"));
}

// Paths where no file can be written as they stand; the writer must report them and not create the
// missing folders.
void TesteArquivoIni::escreverTextoFalhaNoCaminho_data()
{
    QTest::addColumn<QString>("relativo");

    QTest::newRow("pasta inexistente") << u"nao/existe/velmor.ini"_s;
    QTest::newRow("pasta que é um arquivo") << u"arquivo.txt/velmor.ini"_s;
    QTest::newRow("caminho que é uma pasta") << u"pasta.ini"_s;
}

void TesteArquivoIni::escreverTextoFalhaNoCaminho()
{
    QFETCH(QString, relativo);
    PastaConfiguracaoTeste pasta;
    QFile arquivo(pasta.Pasta() + u"/arquivo.txt"_s);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    QVERIFY(QDir(pasta.Pasta()).mkdir(u"pasta.ini"_s));
    // Listed after the helper file and folder are made, so a later difference can come only from
    // the write.
    const QStringList antes = ArquivosDaPasta(pasta.Pasta());
    const QString caminho = pasta.Pasta() + QLatin1Char('/') + relativo;

    try {
        ArquivoIni(caminho).EscreverTexto(u"Vitrix"_s, u"Logotipo"_s, u"a.png"_s);
        QFAIL("a escrita devia falhar");
    } catch (const ErroAplicacao& erro) {
        QCOMPARE(erro.Mensagem(), QString(u"Unable to write to "_s + caminho));
    }
    QCOMPARE(ArquivosDaPasta(pasta.Pasta()), antes);
    // The listing above does not go into subfolders, so a temporary file left inside pasta.ini
    // needs its own check.
    QVERIFY(ArquivosDaPasta(pasta.Pasta() + u"/pasta.ini"_s).isEmpty());
}

// No window is needed, so the tests run without a display.
QTEST_GUILESS_MAIN(TesteArquivoIni)
#include "TesteArquivoIni.moc"
