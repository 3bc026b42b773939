#include "store/ConsultasLoja.h"

#include "store/Consulta.h"
#include "store/NumeroBanco.h"

namespace {

// The code goes as varchar: an nvarchar parameter would make SQL Server convert the indexed varchar
// column on every row. Codes are ASCII letters and digits, so the cast loses nothing but the tail of a
// code longer than any product code column holds.
const QString SqlProduto
    = QStringLiteral("select produto, precovenda from tabest1 where codigo=cast(? as varchar(8000))");
const QString SqlNivel = QStringLiteral("select nivel from tabuser where senha=?");
const QString SqlLogotipo = QStringLiteral("select imagem from tabarquivos where upper(ident)=?");

} // namespace

std::optional<Produto> ConsultarProduto(Consulta& qryEst1, const QString& codigo)
{
    qryEst1.Abrir(SqlProduto, { codigo });
    if (!qryEst1.TemLinha())
        return std::nullopt;
    Produto produto;
    const QVariant texto = qryEst1.Campo(QStringLiteral("Produto"));
    produto.Texto = texto.isNull() ? QString() : texto.toString();
    produto.Preco = PrecoDoBanco(qryEst1.Campo(QStringLiteral("precovenda")));
    return produto;
}

std::optional<int> ConsultarNivelUsuario(Consulta& qryTmp, const QString& senha)
{
    qryTmp.Abrir(SqlNivel, { senha });
    if (!qryTmp.TemLinha())
        return std::nullopt;
    return NivelDoBanco(qryTmp.Campo(0));
}

std::optional<QByteArray> ConsultarLogotipo(Consulta& qryTmp)
{
    qryTmp.Abrir(SqlLogotipo, { QStringLiteral("LOGOTIPO") });
    if (!qryTmp.TemLinha())
        return std::nullopt;
    const QVariant imagem = qryTmp.Campo(0);
    return imagem.isNull() ? QByteArray() : imagem.toByteArray();
}
