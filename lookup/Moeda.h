#pragma once

#include "lookup/FormatoMoeda.h"

// How the station writes money: the machine's regional rules where it has them, else Brazilian
// Portuguese. One writer, TextoMoeda, whatever the rules' source.
class EscritaMoeda {
public:
    EscritaMoeda(const FormatoMoeda& formato)
        : m_Formato(formato)
    { }
    static EscritaMoeda DoSistema();

    QString Texto(qint64 decimilesimos) const { return TextoMoeda(decimilesimos, m_Formato); }

private:
    FormatoMoeda m_Formato;
};
