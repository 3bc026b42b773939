#pragma once

#include <thread>

// Reads the system's font configuration on a second thread while the application connects to the display,
// so that the window's first text does not wait for it. Does nothing where Qt does not use fontconfig.
class PreparoFontes {
public:
    PreparoFontes();
    ~PreparoFontes();
    PreparoFontes(const PreparoFontes&) = delete;
    PreparoFontes& operator=(const PreparoFontes&) = delete;

    // Before the first text is laid out, so that Qt finds the configuration ready instead of reading it
    // a second time beside this one.
    void Aguardar();

private:
    std::thread m_Leitura;
};
