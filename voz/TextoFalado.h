#pragma once

#include <QString>

// A product's description as a voice should read it: the retail abbreviations of a small table
// written out ("500g" -> "500 gramas", "C/12 UN" -> "com 12 unidades"); everything else as it stands.
QString TextoFalado(const QString& produto);
