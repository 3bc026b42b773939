#pragma once

#include <QString>

// What the station says and the tones it plays after a scan. Every call returns at once; sound is a
// help, so a missing device or voice makes it silent, never an error.
class Locutor {
public:
    enum class Tom {
        Encontrado, // one high tone
        Recusado, // two low tones
    };

    virtual ~Locutor() = default;
    // Queued after what is already playing.
    virtual void Falar(const QString& texto) = 0;
    virtual void Bipar(Tom tom) = 0;
    // Stops what is being said or played and drops what is queued.
    virtual void Calar() = 0;
};
