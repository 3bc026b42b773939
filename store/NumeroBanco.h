#pragma once

#include <QString>
#include <QVariant>

// Exact decimal text ("12.3450", "-0.5", "7") to ten-thousandths, rounded half to even past four places.
qint64 DecimilesimosDeTexto(const QString& texto);

// A price as the driver gives it, in ten-thousandths: decimal text exactly, an integer exactly, a binary
// double rounded; NULL is 0. Throws ErroAplicacao for text that is no decimal or a value out of range.
qint64 PrecoDoBanco(const QVariant& valor);

// A user's level as the driver gives it: a whole number of any type that fits an int; NULL is 0.
// Throws ErroAplicacao for anything else.
int NivelDoBanco(const QVariant& valor);
