#pragma once

#include <QString>

// A whole number in Brazilian Portuguese words, word for word as ICU's pt-BR spell-out rules write it
// ("mil e um", "mil duzentos e trinta e quatro", "um milhão e quinhentos mil"), for a build without ICU:
// mingw has none, and Windows' own icu.dll is missing before Windows 10 1903.
QString NumeroPorExtensoProprio(qint64 numero);
