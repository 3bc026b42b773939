#include "app/PreparoFontes.h"

#include <system_error>

#ifndef _WIN32
#include <fontconfig/fontconfig.h>
#endif

PreparoFontes::PreparoFontes()
{
#ifndef _WIN32
    try {
        // Fontconfig builds its configuration once per process, from whichever thread asks first.
        m_Leitura = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: Qt reads the configuration itself when it needs it.
    }
#endif
}

PreparoFontes::~PreparoFontes()
{
    Aguardar();
}

void PreparoFontes::Aguardar()
{
    if (m_Leitura.joinable())
        m_Leitura.join();
}
