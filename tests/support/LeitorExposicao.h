#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Prometheus's text exposition format read by its own rules, as node-exporter's textfile collector takes
// it, so that a test reads the health file the way the exporter would and learns which rule a text breaks.
struct Exposicao {
    // Empty when the text keeps every rule; else the first broken one, with its line.
    QString Erro;
    // Each sample's value by its series, written "name{label=\"value\",...}" with the labels sorted by
    // name (just "name" without labels).
    QMap<QString, double> Valores;
    // Each family's TYPE and HELP (HELP unescaped), by the family's name.
    QMap<QString, QString> Tipos;
    QMap<QString, QString> Ajudas;
};

Exposicao LerExposicao(const QByteArray& texto);
