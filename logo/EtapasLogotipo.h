#pragma once

#include <QImage>
#include <QString>
#include <optional>

class Consulta;
class Dialogos;

// The logo at start-up: the configured file, else the one stored in the database; a null image when
// neither gives one. Each failure that carries a message is shown and the next source is tried; a
// failing query is not caught.
QImage ImagemLogotipoInicial(const QString& caminho, Consulta& qryTmp, Dialogos& dialogos);

// The logo chosen with Ctrl+K: the file to store in the configuration and its image.
struct NovoLogotipo {
    QString Caminho;
    QImage Imagem;
};

// Ctrl+K: the password prompt, the access check (qryTmp closed after it), the file choice and its
// load. Nothing when the logo does not change.
std::optional<NovoLogotipo> EscolherNovoLogotipo(Consulta& qryTmp, Dialogos& dialogos);
