/*
 * Holds the application's error type and the helpers that trim and compose its messages.
 */
#include "comum/Erro.h"

ErroAplicacao::ErroAplicacao(const QString& mensagem)
    : m_Mensagem(Aparado(mensagem))
    , m_Utf8(m_Mensagem.toUtf8())
{ }

QString Aparado(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= 32)
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= 32)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QString ComDetalhe(const QString& texto, const QString& detalhe)
{
    return texto + QStringLiteral("\r\r") + detalhe;
}

QString ComPontoFinal(const QString& mensagem)
{
    // "Falha" becomes "Falha.", but "Falha!" stays, as "!" sorts before ".".
    if (!mensagem.isEmpty() && mensagem.back() > QLatin1Char('.'))
        return mensagem + QLatin1Char('.');
    return mensagem;
}
