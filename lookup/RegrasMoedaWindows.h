#pragma once

#include "lookup/FormatoMoeda.h"

// The user's regional settings for money as Windows gives them (GetLocaleInfoEx): the texts, the
// grouping as "3;0", and the numbered orders of the positive (0-3) and negative (0-15) amounts.
struct RegrasMoedaWindows {
    QString Simbolo;
    QString SeparadorDecimal;
    QString SeparadorMilhar;
    QString Agrupamento;
    QString SinalNegativo;
    int OrdemPositiva = 0;
    int OrdemNegativa = 1;
};

// The same rules in the C library's terms, which the one writer takes. An order out of range takes
// the common one ("$1.1", "-$1.1").
FormatoMoeda FormatoDeRegrasWindows(const RegrasMoedaWindows& regras);
