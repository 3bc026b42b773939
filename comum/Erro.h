#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The one error type of the application: every failure that reaches the user carries its message here.
class ErroAplicacao : public std::exception {
public:
    explicit ErroAplicacao(const QString& mensagem);

    const QString& Mensagem() const { return m_Mensagem; }
    const char* what() const noexcept override { return m_Utf8.constData(); }

private:
    QString m_Mensagem;
    QByteArray m_Utf8;
};

// Leading and trailing characters of code 32 or less removed (blanks and control characters).
QString Aparado(const QString& texto);

// A fixed text and its detail, separated by two carriage returns and no line feed.
QString ComDetalhe(const QString& texto, const QString& detalhe);

// The default error box ends a message with a period when its last character sorts after ".".
QString ComPontoFinal(const QString& mensagem);
