#pragma once

#include <QString>

// One line on stderr, flushed at once: the kiosk's journal, or the console of whoever runs the station.
void EscreverNaSaidaErro(const QString& linha);
