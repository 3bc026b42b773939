#include "store/ConsultasLoja.h"

#include "store/Consulta.h"
#include "store/NumeroBanco.h"

#include <QStringDecoder>

namespace {

// The code is compared as varchar: compared as nvarchar, the type text values are bound as, SQL Server
// would convert the indexed varchar column on every row. Codes are ASCII letters and digits, so the cast
// loses nothing but the tail of a code longer than any product code column holds.
const QString SqlProduto
    = QStringLiteral("select produto, precovenda from tabest1 where codigo=cast(? as varchar(8000))");
const QString SqlNivel = QStringLiteral("select nivel from tabuser where senha=?");
const QString SqlLogotipo = QStringLiteral("select imagem from tabarquivos where upper(ident)=?");

// SQL Server: the description travels as its UTF-16 bytes in a varbinary of known size, whole whatever
// the client's charset and the column's declared length (drivers size text buffers by that length, and
// an accented name's bytes in the client's charset may overflow it).
const QString SqlProdutoSqlServer = QStringLiteral(
    "select cast(cast(produto as nvarchar(4000)) as varbinary(8000)) as produto, precovenda from tabest1 "
    "where codigo=cast(? as varchar(8000))");
// A long text value goes as a long-text type, which SQL Server does not compare with "=": each value
// is cast to a comparable type (nvarchar, so that accents survive against either kind of column).
const QString SqlNivelSqlServer
    = QStringLiteral("select nivel from tabuser where senha=cast(? as nvarchar(4000))");
const QString SqlLogotipoSqlServer
    = QStringLiteral("select imagem from tabarquivos where upper(ident)=cast(? as nvarchar(4000))");

// SQL Server keeps nvarchar as UTF-16 little-endian, whatever the client's byte order.
QString TextoUtf16(const QVariant& bytes)
{
    QStringDecoder utf16(QStringDecoder::Utf16LE);
    return utf16(bytes.toByteArray());
}

} // namespace

std::optional<Produto> ConsultarProduto(Consulta& qryEst1, const QString& codigo)
{
    const bool sqlServer = qryEst1.SqlServer();
    qryEst1.Abrir(sqlServer ? SqlProdutoSqlServer : SqlProduto, { codigo });
    if (!qryEst1.TemLinha())
        return std::nullopt;
    Produto produto;
    const QVariant texto = qryEst1.Campo(QStringLiteral("Produto"));
    if (!texto.isNull())
        produto.Texto = sqlServer ? TextoUtf16(texto) : texto.toString();
    produto.Preco = PrecoDoBanco(qryEst1.Campo(QStringLiteral("precovenda")));
    return produto;
}

std::optional<int> ConsultarNivelUsuario(Consulta& qryTmp, const QString& senha)
{
    qryTmp.Abrir(qryTmp.SqlServer() ? SqlNivelSqlServer : SqlNivel, { senha });
    if (!qryTmp.TemLinha())
        return std::nullopt;
    return NivelDoBanco(qryTmp.Campo(0));
}

std::optional<QByteArray> ConsultarLogotipo(Consulta& qryTmp)
{
    qryTmp.Abrir(qryTmp.SqlServer() ? SqlLogotipoSqlServer : SqlLogotipo, { QStringLiteral("LOGOTIPO") });
    if (!qryTmp.TemLinha())
        return std::nullopt;
    const QVariant imagem = qryTmp.Campo(0);
    return imagem.isNull() ? QByteArray() : imagem.toByteArray();
}
