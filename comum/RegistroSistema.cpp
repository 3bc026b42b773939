/*
 * Takes a log line and does nothing with it.
 */
#include "comum/RegistroSistema.h"

void RegistrarNoSistema(GravidadeRegistro, const QString&) { }
