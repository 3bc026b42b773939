#pragma once

#include <QString>
#include <QtGlobal>

// Qt's SQL drivers print a warning for every failing statement; the station keeps no log, and the user
// sees the failure in its error box already.

// Whether a message is one of those warnings: debug, info or warning from a driver of Qt's SQL module.
bool AvisoDoDriverSql(QtMsgType tipo, const char* categoria, const QString& mensagem);

// Installs a message handler that drops those warnings and passes every other message on.
void SilenciarAvisosDoDriverSql();
