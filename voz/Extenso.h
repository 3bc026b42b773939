#pragma once

#include <QString>

// A whole number in Brazilian Portuguese words, masculine ("um", "dois", "cento e um").
QString NumeroPorExtenso(qint64 numero);

// An amount of ten-thousandths of a real read aloud: rounded to the cent as the screen rounds it, then
// "dezoito reais e noventa centavos", "um milhão de reais", "menos cinquenta centavos".
QString ValorPorExtenso(qint64 decimilesimos);
