#include "app/PreparoFontes.h"

// Qt asks Windows' own font services, which have no configuration to read ahead: no thread.
PreparoFontes::PreparoFontes() = default;
