/*
 * Turns result sets into TDS wire bytes and reads call parameters back from them. A result set
 * starts with EscreverMetadados, which declares the columns. EscreverLinha then writes rows by the
 * same column list, since the reader knows a value's length format only from the declared type. In
 * the other direction LerParametro reads a type, uses it to cut out the value's bytes and converts
 * them to a QVariant. Both directions work on one running stream, so a field of the wrong width
 * shifts everything after it.
 */
#include "tests/support/tds/CodigoTds.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace tds {

namespace {

// These codes serve both directions: CodigoTipo sends them and LerTipo recognises them. Types that
// are only read, such as the fixed-length ones, appear as literals in the reading functions.
constexpr quint8 TipoIntN = 0x26;
constexpr quint8 TipoImage = 0x22;
constexpr quint8 TipoText = 0x23;
constexpr quint8 TipoNText = 0x63;
constexpr quint8 TipoDecimalN = 0x6A;
constexpr quint8 TipoNumericN = 0x6C;
constexpr quint8 TipoFltN = 0x6D;
constexpr quint8 TipoMoneyN = 0x6E;
constexpr quint8 TipoVarBinary = 0xA5;
constexpr quint8 TipoVarChar = 0xA7;
constexpr quint8 TipoBinary = 0xAD;
constexpr quint8 TipoChar = 0xAF;
constexpr quint8 TipoNVarChar = 0xE7;
constexpr quint8 TipoNChar = 0xEF;
// Has two meanings, depending on where it stands. As a declared size it marks a (max) type, and as
// the two-byte length of a value it marks NULL.
constexpr quint16 TamanhoMax = 0xFFFF;
constexpr quint64 PlpNulo = ~quint64(0);
// An even number, so a two-byte character is not split between two chunks.
constexpr int PedacoPlp = 4000;

bool EhTexto(TipoSql tipo)
{
    return tipo == TipoSql::VarChar || tipo == TipoSql::Char || tipo == TipoSql::NVarChar
        || tipo == TipoSql::NChar;
}

// These types take two bytes per character, so their declared size and their encoding differ from
// the other text types.
bool EhUnicode(TipoSql tipo)
{
    return tipo == TipoSql::NVarChar || tipo == TipoSql::NChar;
}

// Whether the value goes as a PLP stream: the (max) types.
bool EhPlp(const ColunaSql& coluna)
{
    return coluna.Tamanho == 0
        && (coluna.Tipo == TipoSql::VarChar || coluna.Tipo == TipoSql::NVarChar
            || coluna.Tipo == TipoSql::VarBinary);
}

// Bytes of a numeric value on the wire: one for the sign plus a magnitude of 4, 8, 12 or 16 bytes.
// Precision 18, for example, gives 9. The declaration and the value must both follow this table.
int TamanhoNumerico(int precisao)
{
    if (precisao <= 9)
        return 5;
    if (precisao <= 19)
        return 9;
    return precisao <= 28 ? 13 : 17;
}

// The integer types share one code, as do the two money types. What tells them apart is the size
// byte that EscreverTipo adds from TamanhoFixo.
quint8 CodigoTipo(TipoSql tipo)
{
    switch (tipo) {
    case TipoSql::VarChar:
        return TipoVarChar;
    case TipoSql::Char:
        return TipoChar;
    case TipoSql::NVarChar:
        return TipoNVarChar;
    case TipoSql::NChar:
        return TipoNChar;
    case TipoSql::Int:
    case TipoSql::SmallInt:
    case TipoSql::TinyInt:
        return TipoIntN;
    case TipoSql::Numeric:
        return TipoNumericN;
    case TipoSql::Decimal:
        return TipoDecimalN;
    case TipoSql::Money:
    case TipoSql::SmallMoney:
        return TipoMoneyN;
    case TipoSql::Float:
        return TipoFltN;
    case TipoSql::VarBinary:
        return TipoVarBinary;
    case TipoSql::Image:
        return TipoImage;
    }
    return TipoIntN;
}

// Value size for the types whose code alone does not fix it. The default of 4 covers Int and
// SmallMoney.
int TamanhoFixo(TipoSql tipo)
{
    switch (tipo) {
    case TipoSql::SmallInt:
        return 2;
    case TipoSql::TinyInt:
        return 1;
    case TipoSql::Money:
    case TipoSql::Float:
        return 8;
    default:
        return 4;
    }
}

// Writes the type as a column declaration needs it: the code, then size details whose layout
// depends on the type. The branches have to agree with the length format EscreverValor and
// EscreverNulo use for the same column.
void EscreverTipo(Escrita& saida, const ColunaSql& coluna, const QString& tabela)
{
    saida.U8(CodigoTipo(coluna.Tipo));
    if (EhTexto(coluna.Tipo)) {
        // The wire size counts bytes, so an NVarChar of 50 is declared as 100. A (max) column has
        // size 0 here and is announced with 0xFFFF instead.
        const int bytes = EhUnicode(coluna.Tipo) ? 2 * coluna.Tamanho : coluna.Tamanho;
        saida.U16(EhPlp(coluna) ? TamanhoMax : quint16(bytes));
        saida.Bytes(Colacao);
    } else if (coluna.Tipo == TipoSql::VarBinary) {
        saida.U16(EhPlp(coluna) ? TamanhoMax : quint16(coluna.Tamanho));
    } else if (coluna.Tipo == TipoSql::Image) {
        saida.U32(0x7FFFFFFF);
        // From TDS 7.2 on the table name is sent in parts, preceded by their count. Here it is one
        // part; older versions expect the name alone.
        if (saida.Tds72())
            saida.U8(1);
        saida.UsVarChar(tabela);
    } else if (coluna.Tipo == TipoSql::Numeric || coluna.Tipo == TipoSql::Decimal) {
        saida.U8(quint8(TamanhoNumerico(coluna.Precisao)));
        saida.U8(quint8(coluna.Precisao));
        saida.U8(quint8(coluna.Escala));
    } else {
        saida.U8(quint8(TamanhoFixo(coluna.Tipo)));
    }
}

// Gives the text in the column's own encoding, UCS-2 or code page 1252. Fixed-width types are
// filled with spaces before encoding, so the width counts characters: "AB" in a Char of 5 becomes
// "AB" and three spaces. Longer text is not cut.
QByteArray BytesDoTexto(const ColunaSql& coluna, const QVariant& valor)
{
    QString texto = valor.toString();
    if (coluna.Tipo == TipoSql::Char || coluna.Tipo == TipoSql::NChar)
        texto = texto.leftJustified(coluna.Tamanho, QLatin1Char(' '));
    if (!EhUnicode(coluna.Tipo))
        return ParaCp1252(texto);
    Escrita ucs2;
    ucs2.Ucs2(texto);
    return ucs2.Resultado();
}

// Sends the total length, then chunks that carry their own length, then a zero length as the end
// mark. 9000 bytes go as chunks of 4000, 4000 and 1000. An empty value is total 0 followed
// directly by the end mark, which keeps it distinct from NULL.
void EscreverPlp(Escrita& saida, const QByteArray& bytes)
{
    saida.U64(quint64(bytes.size()));
    for (qsizetype i = 0; i < bytes.size(); i += PedacoPlp) {
        const QByteArray pedaco = bytes.mid(i, PedacoPlp);
        saida.U32(quint32(pedaco.size()));
        saida.Bytes(pedaco);
    }
    saida.U32(0);
}

// Outside the (max) types the length has two bytes, and 0xFFFF is taken by NULL, so a value must
// be shorter than that.
void EscreverVariavel(Escrita& saida, const ColunaSql& coluna, const QByteArray& bytes)
{
    if (EhPlp(coluna)) {
        EscreverPlp(saida, bytes);
        return;
    }
    saida.U16(quint16(bytes.size()));
    saida.Bytes(bytes);
}

// An image value in a row comes after a text pointer and a timestamp. The 16 is the pointer's
// length and must not be zero, because zero there is how EscreverNulo says NULL. The pointer and
// timestamp hold fixed filler bytes.
void EscreverImagem(Escrita& saida, const QByteArray& bytes)
{
    saida.U8(16);
    saida.Bytes(QByteArray(16, '\x11'));
    saida.Bytes(QByteArray(8, '\0'));
    saida.U32(quint32(bytes.size()));
    saida.Bytes(bytes);
}

// Sends sign and magnitude separately, not two's complement: sign byte 1 for zero and above, 0 for
// negative. The magnitude comes from a 64-bit integer, so wider precisions are filled up with zero
// bytes. Precision 20 has size 13: one sign byte, eight of magnitude and four zeros.
void EscreverNumerico(Escrita& saida, const ColunaSql& coluna, const QVariant& valor)
{
    const qint64 escalado = Escalado(valor.toString(), coluna.Escala);
    const int tamanho = TamanhoNumerico(coluna.Precisao);
    saida.U8(quint8(tamanho));
    saida.U8(escalado < 0 ? 0 : 1);
    saida.U64(quint64(escalado < 0 ? -escalado : escalado));
    saida.Bytes(QByteArray(tamanho - 1 - 8 < 0 ? 0 : tamanho - 1 - 8, '\0'));
}

// The form for precision up to 9. The largest magnitude, 999999999, fits in 32 bits, and the 5 is
// what TamanhoNumerico declares for these columns.
void EscreverNumericoCurto(Escrita& saida, const ColunaSql& coluna, const QVariant& valor)
{
    const qint64 escalado = Escalado(valor.toString(), coluna.Escala);
    saida.U8(5);
    saida.U8(escalado < 0 ? 0 : 1);
    saida.U32(quint32(escalado < 0 ? -escalado : escalado));
}

// Money is an integer count of ten-thousandths, whatever scale the column states. The eight-byte
// form sends the high half before the low one, so it can't be written with a single U64. An amount
// of 49900 goes as 0 and then 49900. ValorNumerico undoes the same swap.
void EscreverDinheiro(Escrita& saida, TipoSql tipo, const QVariant& valor)
{
    const qint64 escalado = Escalado(valor.toString(), 4);
    if (tipo == TipoSql::SmallMoney) {
        saida.U8(4);
        saida.U32(quint32(qint32(escalado)));
        return;
    }
    saida.U8(8);
    saida.U32(quint32(quint64(escalado) >> 32));
    saida.U32(quint32(quint64(escalado) & 0xFFFFFFFFu));
}

// The length byte comes from the column type, not from the number, and a number too large for that
// size loses its high bits.
void EscreverInteiro(Escrita& saida, TipoSql tipo, const QVariant& valor)
{
    const int tamanho = TamanhoFixo(tipo);
    saida.U8(quint8(tamanho));
    const qint64 numero = valor.toLongLong();
    if (tamanho == 1)
        saida.U8(quint8(numero));
    else if (tamanho == 2)
        saida.U16(quint16(numero));
    else
        saida.U32(quint32(numero));
}

void EscreverFloat(Escrita& saida, const QVariant& valor)
{
    const double numero = valor.toDouble();
    quint64 bits = 0;
    // Copies the bit pattern unchanged; a cast would convert the number to an integer.
    std::memcpy(&bits, &numero, sizeof bits);
    saida.U8(8);
    saida.U64(bits);
}

// Expects a value that is not NULL, which EscreverLinha has already sorted out.
void EscreverValor(Escrita& saida, const ColunaSql& coluna, const QVariant& valor)
{
    switch (coluna.Tipo) {
    case TipoSql::VarChar:
    case TipoSql::Char:
    case TipoSql::NVarChar:
    case TipoSql::NChar:
        return EscreverVariavel(saida, coluna, BytesDoTexto(coluna, valor));
    case TipoSql::VarBinary:
        return EscreverVariavel(saida, coluna, valor.toByteArray());
    case TipoSql::Image:
        return EscreverImagem(saida, valor.toByteArray());
    case TipoSql::Numeric:
    case TipoSql::Decimal:
        // The limit of 9 must match the first step of TamanhoNumerico. Otherwise the value would
        // have another size than the one declared for its column.
        return coluna.Precisao <= 9 ? EscreverNumericoCurto(saida, coluna, valor)
                                    : EscreverNumerico(saida, coluna, valor);
    case TipoSql::Money:
    case TipoSql::SmallMoney:
        return EscreverDinheiro(saida, coluna.Tipo, valor);
    case TipoSql::Float:
        return EscreverFloat(saida, valor);
    case TipoSql::Int:
    case TipoSql::SmallInt:
    case TipoSql::TinyInt:
        return EscreverInteiro(saida, coluna.Tipo, valor);
    }
}

// NULL has no single form: it is written in the length field, whose width depends on the type. The
// (max) types have to be tested first, because they also pass the text and VarBinary test below
// and would get two bytes instead of eight.
void EscreverNulo(Escrita& saida, const ColunaSql& coluna)
{
    if (EhPlp(coluna))
        saida.U64(PlpNulo);
    else if (EhTexto(coluna.Tipo) || coluna.Tipo == TipoSql::VarBinary)
        saida.U16(TamanhoMax);
    else
        saida.U8(0); // the text pointer's length for image, the value's length for the others
}

} // namespace

// Must go out before the rows, with the same column list that EscreverLinha receives. The table
// name is used only by image columns.
void EscreverMetadados(Escrita& saida, const QList<ColunaSql>& colunas, const QString& tabela)
{
    saida.U8(0x81);
    saida.U16(quint16(colunas.size()));
    for (const ColunaSql& coluna : colunas) {
        // The user type field grew from two to four bytes in TDS 7.2.
        if (saida.Tds72())
            saida.U32(0);
        else
            saida.U16(0);
        saida.U16(0x0009); // nullable, updatable unknown
        EscreverTipo(saida, coluna, tabela);
        saida.BVarChar(coluna.Nome);
    }
}

// A row with one NULL goes as ROW with the NULL in place; with more, as NBCROW with its bitmap.
void EscreverLinha(Escrita& saida, const QList<ColunaSql>& colunas, const QVariantList& valores)
{
    qsizetype nulos = 0;
    // value(i) gives an invalid QVariant past the end of the list, and that counts as null. A row
    // with fewer values than columns is therefore completed with NULLs.
    for (qsizetype i = 0; i < colunas.size(); ++i)
        nulos += valores.value(i).isNull() ? 1 : 0;
    const bool comMapa = nulos > 1;
    saida.U8(comMapa ? 0xD2 : 0xD1);
    if (comMapa) {
        // One bit per column, rounded up to whole bytes: 10 columns take 2 bytes.
        QByteArray mapa((colunas.size() + 7) / 8, '\0');
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            // Bits fill from the lowest up, so column 9 is bit 1 of byte 1.
            if (valores.value(i).isNull())
                mapa[i / 8] = char(mapa[i / 8] | (1 << (i % 8)));
        }
        saida.Bytes(mapa);
    }
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        // With a bitmap, a NULL column writes nothing here; its bit has already told the reader to
        // skip it.
        if (!valores.value(i).isNull())
            EscreverValor(saida, colunas.at(i), valores.value(i));
        else if (!comMapa)
            EscreverNulo(saida, colunas.at(i));
    }
}

// ---- parameters ----

namespace {

// What LerTipo learned about a parameter's type, which is all the value functions need to go on.
struct TipoLido {
    quint8 Codigo = 0;
    // In bytes, not characters. 0xFFFF means (max) for the types with a two-byte size, and it
    // stays 0 for the types that send only a scale.
    quint32 Maximo = 0;
    quint8 Precisao = 0;
    quint8 Escala = 0;
    // False when the code is not handled. The length of what follows is then unknown, so reading
    // can't go on.
    bool Conhecido = true;
};

// Value size for types whose code already fixes it, or -1 for the others. Callers compare with >=
// 0, because 0 is a real answer: 0x1F has no value bytes at all.
int TamanhoDoFixo(quint8 codigo)
{
    switch (codigo) {
    case 0x1F:
        return 0;
    case 0x30:
    case 0x32:
        return 1;
    case 0x34:
        return 2;
    case 0x38:
    case 0x3A:
    case 0x3B:
    case 0x7A:
        return 4;
    case 0x3C:
    case 0x3D:
    case 0x3E:
    case 0x7F:
        return 8;
    default:
        return -1;
    }
}

bool ComColacao(quint8 codigo)
{
    return codigo == TipoVarChar || codigo == TipoChar || codigo == TipoNVarChar || codigo == TipoNChar
        || codigo == TipoText || codigo == TipoNText;
}

// Consumes exactly the details that belong to the code, leaving the stream at the start of the
// value. For an unhandled code nothing more than the code is read.
TipoLido LerTipo(Leitura& entrada)
{
    TipoLido tipo;
    tipo.Codigo = entrada.U8();
    const quint8 c = tipo.Codigo;
    if (TamanhoDoFixo(c) >= 0) {
        tipo.Maximo = quint32(TamanhoDoFixo(c));
    } else if (c == TipoIntN || c == 0x68 || c == TipoFltN || c == TipoMoneyN || c == 0x6F || c == 0x24) {
        tipo.Maximo = entrada.U8();
    } else if (c == TipoDecimalN || c == TipoNumericN) {
        tipo.Maximo = entrada.U8();
        tipo.Precisao = entrada.U8();
        tipo.Escala = entrada.U8();
    } else if (c == 0x28) {
        // This code sends no size of its own, so it is filled in here.
        tipo.Maximo = 3;
    } else if (c == 0x29 || c == 0x2A || c == 0x2B) {
        tipo.Escala = entrada.U8();
    } else if (c == TipoVarBinary || c == TipoBinary || (ComColacao(c) && c != TipoText && c != TipoNText)) {
        tipo.Maximo = entrada.U16();
    } else if (c == TipoText || c == TipoNText || c == TipoImage) {
        tipo.Maximo = entrada.U32();
    } else {
        tipo.Conhecido = false;
    }
    // In all of these types the five collation bytes follow the size, so a single skip after the
    // branches serves them all. Image shares the four-byte size of text but has no collation.
    if (ComColacao(c))
        entrada.Pular(5);
    return tipo;
}

// Size as SQL writes it. For two-byte characters the divisor is 2, so 100 bytes become "50". The
// max test comes first because 0xFFFF is a marker, not a size to divide.
QString Comprimento(quint32 maximo, int divisor)
{
    return maximo == TamanhoMax ? QStringLiteral("max") : QString::number(maximo / divisor);
}

QString NomeInteiro(quint32 tamanho)
{
    switch (tamanho) {
    case 1:
        return QStringLiteral("tinyint");
    case 2:
        return QStringLiteral("smallint");
    case 8:
        return QStringLiteral("bigint");
    default:
        return QStringLiteral("int");
    }
}

// Builds the SQL name from code and size. The nullable and fixed forms of a type share a name:
// 0x3B has size 4 and gives "real", just as TipoFltN does with size 4.
QString NomeTipo(const TipoLido& tipo)
{
    const QString precisao = QStringLiteral("(%1,%2)").arg(tipo.Precisao).arg(tipo.Escala);
    switch (tipo.Codigo) {
    case TipoIntN:
    case 0x30:
    case 0x34:
    case 0x38:
    case 0x7F:
        return NomeInteiro(tipo.Maximo);
    case 0x32:
    case 0x68:
        return QStringLiteral("bit");
    case TipoFltN:
    case 0x3E:
    case 0x3B:
        return tipo.Maximo == 4 ? QStringLiteral("real") : QStringLiteral("float");
    case TipoMoneyN:
    case 0x3C:
    case 0x7A:
        return tipo.Maximo == 4 ? QStringLiteral("smallmoney") : QStringLiteral("money");
    case TipoDecimalN:
        return QStringLiteral("decimal") + precisao;
    case TipoNumericN:
        return QStringLiteral("numeric") + precisao;
    case TipoVarChar:
        return QStringLiteral("varchar(%1)").arg(Comprimento(tipo.Maximo, 1));
    case TipoChar:
        return QStringLiteral("char(%1)").arg(Comprimento(tipo.Maximo, 1));
    case TipoNVarChar:
        return QStringLiteral("nvarchar(%1)").arg(Comprimento(tipo.Maximo, 2));
    case TipoNChar:
        return QStringLiteral("nchar(%1)").arg(Comprimento(tipo.Maximo, 2));
    case TipoVarBinary:
        return QStringLiteral("varbinary(%1)").arg(Comprimento(tipo.Maximo, 1));
    case TipoBinary:
        return QStringLiteral("binary(%1)").arg(Comprimento(tipo.Maximo, 1));
    case TipoText:
        return QStringLiteral("text");
    case TipoNText:
        return QStringLiteral("ntext");
    case TipoImage:
        return QStringLiteral("image");
    default:
        // Reached also by types that can be read but have no name here, such as 0x24, which comes
        // out as "0x24".
        return QStringLiteral("0x%1").arg(tipo.Codigo, 2, 16, QLatin1Char('0'));
    }
}

// Reads the form EscreverPlp writes. The total only tells NULL apart; the zero-length chunk
// decides where the value ends. The Ok() test stops the loop when the input fails before that
// mark.
QByteArray LerPlp(Leitura& entrada, bool& nulo)
{
    const quint64 total = entrada.U64();
    nulo = total == PlpNulo;
    QByteArray bytes;
    if (nulo)
        return bytes;
    for (quint32 pedaco = entrada.U32(); pedaco != 0 && entrada.Ok(); pedaco = entrada.U32())
        bytes += entrada.Bytes(pedaco);
    return bytes;
}

// The value's bytes by the way its type gives its length; nulo when it is NULL.
QByteArray LerBytesValor(Leitura& entrada, const TipoLido& tipo, bool& nulo)
{
    nulo = false;
    const quint8 c = tipo.Codigo;
    // Fixed types have no length field, and so no way to say NULL, except 0x1F, which is nothing
    // but NULL.
    if (TamanhoDoFixo(c) >= 0) {
        nulo = c == 0x1F;
        return entrada.Bytes(TamanhoDoFixo(c));
    }
    // Must come before the next test, since ComColacao also accepts the two text codes. Unlike an
    // image in a row, a parameter has no text pointer in front, only a four-byte length.
    if (c == TipoText || c == TipoNText || c == TipoImage) {
        const quint32 tamanho = entrada.U32();
        nulo = tamanho == 0xFFFFFFFF;
        return nulo ? QByteArray() : entrada.Bytes(tamanho);
    }
    if (c == TipoVarBinary || c == TipoBinary || ComColacao(c)) {
        // The declared size decides the format: (max) values come in chunks, the others behind a
        // two-byte length where 0xFFFF is NULL and 0 an empty value.
        if (tipo.Maximo == TamanhoMax)
            return LerPlp(entrada, nulo);
        const quint16 tamanho = entrada.U16();
        nulo = tamanho == TamanhoMax;
        return nulo ? QByteArray() : entrada.Bytes(tamanho);
    }
    // The remaining types have a one-byte length, and for them zero means NULL.
    const quint8 tamanho = entrada.U8();
    nulo = tamanho == 0;
    return entrada.Bytes(tamanho);
}

// Reads little-endian bytes of any length up to 8 as a signed number. Bytes FF FF give 65535, and
// subtracting 65536 makes it -1. Eight bytes already fill the sign bit and need no correction, and
// no bytes give 0.
qint64 InteiroLe(const QByteArray& bytes)
{
    quint64 valor = 0;
    for (qsizetype i = bytes.size() - 1; i >= 0; --i)
        valor = (valor << 8) | static_cast<unsigned char>(bytes[i]);
    if (bytes.size() > 0 && bytes.size() < 8 && (static_cast<unsigned char>(bytes.back()) & 0x80))
        valor -= quint64(1) << (8 * bytes.size());
    return qint64(valor);
}

QVariant ValorNumerico(const TipoLido& tipo, const QByteArray& bytes)
{
    const quint8 c = tipo.Codigo;
    if (c == TipoFltN || c == 0x3E || c == 0x3B) {
        if (bytes.size() == 4) {
            float f = 0;
            std::memcpy(&f, bytes.constData(), 4);
            return double(f);
        }
        double d = 0;
        std::memcpy(&d, bytes.constData(), 8);
        return d;
    }
    // Money comes back as decimal text with four places, so no rounding through double takes
    // place.
    if (c == TipoMoneyN || c == 0x3C || c == 0x7A) {
        if (bytes.size() == 4)
            return TextoDecimal(InteiroLe(bytes), 4);
        const qint64 alto = InteiroLe(bytes.left(4));
        // The mask removes the sign extension of InteiroLe. A low half of 0xB2D05E00 would
        // otherwise come out negative and overwrite the high half in the OR.
        const quint64 baixo = quint64(InteiroLe(bytes.mid(4))) & 0xFFFFFFFFu;
        return TextoDecimal(qint64((quint64(alto) << 32) | baixo), 4);
    }
    if (c == TipoDecimalN || c == TipoNumericN) {
        // Skips the sign byte and takes at most the eight low bytes, which is what a 64-bit
        // magnitude can hold.
        const qint64 magnitude = InteiroLe(bytes.mid(1, std::min<qsizetype>(8, bytes.size() - 1)));
        return TextoDecimal(bytes.at(0) == 0 ? -magnitude : magnitude, tipo.Escala);
    }
    // One-byte integers are unsigned in SQL Server: 0xC8 is 200, where InteiroLe would give -56.
    if (c == 0x30 || (c == TipoIntN && bytes.size() == 1))
        return qint64(static_cast<unsigned char>(bytes.at(0)));
    return InteiroLe(bytes);
}

// Converts by type family. Types without a conversion here are returned as raw bytes, so they
// don't fall through to ValorNumerico, which would read them as integers.
QVariant Valor(const TipoLido& tipo, const QByteArray& bytes)
{
    const quint8 c = tipo.Codigo;
    if (c == TipoNVarChar || c == TipoNChar || c == TipoNText) {
        Leitura leitura(bytes);
        return leitura.Ucs2(bytes.size() / 2);
    }
    if (c == TipoVarChar || c == TipoChar || c == TipoText)
        return DeCp1252(bytes);
    if (c == TipoVarBinary || c == TipoBinary || c == TipoImage || c == 0x24 || c == 0x6F || c == 0x3D
        || c == 0x3A || (c >= 0x28 && c <= 0x2B))
        return bytes;
    return ValorNumerico(tipo, bytes);
}

} // namespace

// Reads one parameter in wire order: name, status, type, value. The stream must stand at the start
// of the name, and after success it stands behind the value.
ParametroTds LerParametro(Leitura& entrada)
{
    ParametroTds parametro;
    parametro.Nome = entrada.BVarChar();
    parametro.Saida = (entrada.U8() & 0x01) != 0;
    const TipoLido tipo = LerTipo(entrada);
    parametro.Tipo = NomeTipo(tipo);
    // The type name is already set, so the caller still sees which code stopped the reading. The
    // stream is marked as failed because the next parameter can't be located.
    if (!tipo.Conhecido) {
        entrada.Falhar();
        return parametro;
    }
    bool nulo = false;
    const QByteArray bytes = LerBytesValor(entrada, tipo, nulo);
    // For NULL the value stays as ParametroTds was constructed.
    if (!nulo)
        parametro.Valor = Valor(tipo, bytes);
    return parametro;
}

} // namespace tds
