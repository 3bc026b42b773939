#include "store/MensagemBanco.h"

#include "comum/Erro.h"

#include <QSqlError>
#include <QUrl>

QString MensagemDoBanco(const QSqlError& erro)
{
    const QString doBanco = Aparado(erro.databaseText());
    if (!doBanco.isEmpty())
        return doBanco;
    const QString doDriver = Aparado(erro.driverText());
    return doDriver.isEmpty() ? QStringLiteral("Erro desconhecido do banco de dados") : doDriver;
}

QString SemSenha(const QString& mensagem, const QString& senha)
{
    if (senha.isEmpty())
        return mensagem;
    const QString mascara = QStringLiteral("****");
    QString texto = mensagem;
    texto.replace(senha, mascara);
    // As written into the connection string, and percent-encoded as some drivers print it.
    texto.replace(QString(senha).replace(QLatin1Char('}'), QLatin1String("}}")), mascara);
    texto.replace(QString::fromLatin1(QUrl::toPercentEncoding(senha)), mascara, Qt::CaseInsensitive);
    return texto;
}
