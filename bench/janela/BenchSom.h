#pragma once

#include <QString>

// The cost of the station's sound, each setting of Voz and Bip in a process of its own so that peak
// memory compares.

// In the child: scans found products with the setting `modo` ("nenhum", "bip", "voz", "voz+bip")
// and prints one line of figures.
int MedirSomNoProcesso(int produtos, const QString& modo);

// In the parent: runs a child per setting and prints their figures side by side.
void ImprimirTabelaSom(const QString& programa, int produtos);
