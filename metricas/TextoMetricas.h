#pragma once

#include "metricas/SaudeEstacao.h"

#include <QByteArray>

// The health file's text in Prometheus's text exposition format, as node-exporter's textfile collector
// reads it: HELP and TYPE before each family, no sample time stamps, a line feed at the end.
QByteArray TextoMetricas(const SaudeEstacao& saude);

// Milliseconds since the epoch as seconds in decimal: 1765886033123 gives "1765886033.123", 0 gives "0".
QByteArray SegundosDecimais(qint64 milissegundos);
