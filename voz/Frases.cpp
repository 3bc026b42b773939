#include "voz/Frases.h"

#include "lookup/Extenso.h"
#include "lookup/TextoFalado.h"

QString FraseProduto(const QString& produto, qint64 preco)
{
    return TextoFalado(produto) + QStringLiteral(", ") + ValorPorExtenso(preco);
}
