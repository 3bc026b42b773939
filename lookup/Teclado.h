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

// What each held key gave when pressed, so that its release reports the same character even when
// Shift was let go first. A key is named by its native scan code, or by its Qt key when that is 0.
// Qt on X11 flags a release followed at once by a press of the same key as automatic repeat, and a
// scanner typing "00" does just that; a held key only repeats after the keyboard's repeat delay, so a
// "repeat" that comes sooner after the key's press is a real release.
class MemoriaTeclas {
public:
    static constexpr quint64 AtrasoMinimoRepeticao = 100; // milliseconds

    // A press, remembered unless it is the automatic repeat of a held key.
    void Pressionada(quint32 id, TeclaEvento evento, bool repeticao = false, quint64 instante = 0);
    // A release: the press's event, now forgotten. Nothing for the automatic repeat of a held key, nor
    // without a remembered press: that press went elsewhere (a dialog that an Escape or Enter closed)
    // and its release must not act here.
    std::optional<TeclaEvento> Solta(quint32 id, bool repeticao = false, quint64 instante = 0);
    // Every press forgotten: the window lost the keyboard, so their releases go elsewhere.
    void Esquecer() { m_Pressionadas.clear(); }

private:
    struct Aperto {
        TeclaEvento Evento;
        quint64 Instante = 0;
        bool Segurada = false;
    };
    QHash<quint32, Aperto> m_Pressionadas;
};
