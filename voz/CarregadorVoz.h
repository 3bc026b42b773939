#pragma once

#include "voz/Locutor.h"

#include <QStringList>
#include <memory>

// The station's voice lives in a module of its own, with Qt Multimedia, the sound server's client and
// espeak-ng behind it: loaded the first time a voice is asked for, so a station with Voz and Bip off never
// maps any of them.
class CarregadorVoz {
public:
    // The module's one entry, looked up by NomeCriador; `voz` as in AvisosSonoros::FabricaLocutor.
    using Criador = Locutor* (*)(bool voz);
    static constexpr const char* NomeCriador = "CriarLocutor";

    // The first of these that exists is the module; the others are not tried, so a broken module beside
    // the program never hides behind an installed one of another build.
    explicit CarregadorVoz(QStringList caminhos);
    // Beside the program, then the library folder of its installation.
    static QStringList CaminhosPadrao();
    // The station's one loader, on CaminhosPadrao; a failure is written once on stderr.
    static CarregadorVoz& Unico();

    // Loads the module on the first call; null when it cannot be loaded, and on every later call then.
    std::unique_ptr<Locutor> Criar(bool voz);
    // Why there is no voice; empty while the module loads.
    QString Erro() const { return m_Erro; }

private:
    void Carregar();

    QStringList m_Caminhos;
    bool m_Tentado = false;
    Criador m_Criador = nullptr;
    QString m_Erro;
};
