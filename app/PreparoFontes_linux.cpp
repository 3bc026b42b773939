#include "app/PreparoFontes.h"

#include <fontconfig/fontconfig.h>
#include <system_error>

PreparoFontes::PreparoFontes()
{
    try {
        // Fontconfig builds its configuration once per process, from whichever thread asks first.
        m_Leitura = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: Qt reads the configuration itself when it needs it.
    }
}
