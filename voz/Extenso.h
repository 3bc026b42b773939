#pragma once

#include <QString>

// A whole number in Brazilian Portuguese words, masculine, word for word as ICU's pt-BR spell-out rules
// write it ("mil e um", "mil duzentos e trinta e quatro", "um milhão e quinhentos mil"). Our own rules on
// every platform: mingw has no ICU to link, and Windows' own icu.dll is missing before Windows 10 1903.
QString NumeroPorExtenso(qint64 numero);

// An amount of ten-thousandths of a real read aloud: rounded to the cent as the screen rounds it, then
// "dezoito reais e noventa centavos", "um milhão de reais", "menos cinquenta centavos".
QString ValorPorExtenso(qint64 decimilesimos);

// The same with the whole numbers in another speller's words: the tests read amounts through ICU's with it.
using Soletrador = QString (*)(qint64 numero);
QString ValorPorExtenso(qint64 decimilesimos, Soletrador soletrador);
