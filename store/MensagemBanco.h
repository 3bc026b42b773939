#pragma once

#include <QString>

class QSqlError;

// The driver's own text of an error (its diagnostic, else Qt's), trimmed.
QString MensagemDoBanco(const QSqlError& erro);
