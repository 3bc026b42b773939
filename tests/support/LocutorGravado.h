#pragma once

#include "voz/AvisosSonoros.h"

#include <QStringList>

// Records what the window asks its voice to do, in order: "Bipar Encontrado", "Bipar Recusado",
// "Falar <text>", "Calar".
class GravacaoLocutor {
public:
    AvisosSonoros::FabricaLocutor Fabrica();

    QStringList Pedidos;
    // How many voices were made, and whether each was told speech would be asked of it.
    QList<bool> Criados;
};
