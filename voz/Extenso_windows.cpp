#include "voz/Extenso.h"

#include "voz/ExtensoProprio.h"

// No ICU to link here: our own rules, checked word for word against ICU's on Linux.
QString NumeroPorExtenso(qint64 numero)
{
    return NumeroPorExtensoProprio(numero);
}
