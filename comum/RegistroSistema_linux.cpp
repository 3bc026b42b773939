#include "comum/RegistroSistema.h"

// Nothing besides stderr: it is the kiosk's journal here.
void RegistrarNoSistema(GravidadeRegistro, const QString&) { }
