#pragma once

#include <QString>

class QSqlError;

// The driver's own text of an error (its diagnostic, else Qt's), trimmed.
QString MensagemDoBanco(const QSqlError& erro);

// The message as the driver gave it, or a fixed one when it gave none.
QString MensagemOuDesconhecida(const QString& mensagem);
