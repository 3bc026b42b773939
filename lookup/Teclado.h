#pragma once

#include <QChar>
#include <QHash>
#include <QString>
#include <Qt>
#include <optional>

// A key event as the station's handlers see it: a Windows virtual-key code and the typed character.
struct TeclaEvento {
    quint16 Key = 0;
    QChar KeyChar;
};

// The Windows virtual-key code of a Qt key (0 when it has none).
quint16 CodigoVirtual(int teclaQt);

// A key event of Qt turned into (Key, KeyChar): a printable character without Ctrl or Alt (AltGr,
// i.e. both, counts as neither) gives (0, char); Enter 13, Escape 27, Delete 46; else (code, 0).
TeclaEvento TraduzirTecla(int teclaQt, const QString& texto, Qt::KeyboardModifiers modificadores);

// When a key event happened, by two clocks: the event's own time, and the station's clock when the
// event arrived (both in milliseconds). Under X, events that waited in the queue arrive together but
// keep their times; on Wayland, Qt repeats a held key itself and stamps every repeat with the press's
// time, yet the repeats arrive after the repeat delay. Either clock alone misses one of the two.
struct MomentoTecla {
    quint64 Evento = 0;
    quint64 Chegada = 0;
};

// What each key's events have left it as, so that a held key types once and a release reports the
// character its press typed even when Shift was let go first. A key is named by its native scan code,
// or by its Qt key when that is 0. Qt flags a release followed at once by a press of the same key as
// automatic repeat, and a scanner typing "00" does just that; a held key only repeats after the
// keyboard's repeat delay, so a "repeat" that comes sooner after the key's press is a real release.
// Qt under X also leaves some repeats of a held key unflagged (the press had not reached the queue
// yet): a press that follows a held key's release almost at once is its repeat too, for no hand
// presses a key again that fast.
class MemoriaTeclas {
public:
    static constexpr quint64 AtrasoMinimoRepeticao = 100; // milliseconds
    static constexpr quint64 IntervaloMaximoRepeticao = 30; // milliseconds

    // A press, remembered unless it is the automatic repeat of a held key.
    void Pressionada(quint32 id, TeclaEvento evento, bool repeticao = false, MomentoTecla momento = {});
    // A release: the press's event, now forgotten. Nothing for the automatic repeat of a held key, nor
    // without a remembered press: that press went elsewhere (a dialog that an Escape or Enter closed)
    // and its release must not act here.
    std::optional<TeclaEvento> Solta(quint32 id, bool repeticao = false, MomentoTecla momento = {});
    // Every press forgotten: the window lost the keyboard, so their releases go elsewhere.
    void Esquecer() { m_Teclas.clear(); }

private:
    enum class EstadoTecla {
        Solta, // up, or never seen here
        Pressionada, // down: its release types the press's character
        Segurada, // down past the repeat delay: its repeats are swallowed, its release types once
        SoltaAposSegurar, // up after a hold: a press that follows at once is its repeat
        Repetindo, // down again by the repeat of a held key that already typed: its release types nothing
    };
    struct Tecla {
        EstadoTecla Estado = EstadoTecla::Solta;
        TeclaEvento Evento; // the press's
        MomentoTecla Momento; // the press's; after a hold, the release's
    };

    QHash<quint32, Tecla> m_Teclas; // every key that is not Solta
};
