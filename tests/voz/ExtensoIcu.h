#pragma once

#include <QString>

// A whole number in ICU's pt-BR masculine spell-out words, the rules our own speller follows; empty when
// this ICU has no rule data. Linux only: mingw has no ICU.
QString NumeroPorExtensoIcu(qint64 numero);
