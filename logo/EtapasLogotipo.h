#pragma once

#include <QString>

class Consulta;
class Dialogos;
class QuadroLogotipo;

// The logo at start-up: the configured file, else the one stored in the database. Each failure that
// carries a message is shown and the next source is tried; a failing query is not caught.
void CarregarImagemLogotipo(
    const QString& caminho, QuadroLogotipo& logotipo, Consulta& qryTmp, Dialogos& dialogos);

// Ctrl+K: the password prompt, the access check (qryTmp closed after it), the file
// choice and its load into the logo. The chosen path to store, or empty when nothing changed.
QString EscolherNovoLogotipo(QuadroLogotipo& logotipo, Consulta& qryTmp, Dialogos& dialogos);
