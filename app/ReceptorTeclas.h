#pragma once

#include "lookup/Teclado.h"

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

// Takes the key events where they reach a window, once per event whichever control has the focus,
// and hands them on as the station's (Key, KeyChar) pairs. Nothing is consumed.
class ReceptorTeclas : public QObject {
public:
    using Tratador = std::function<void(quint16& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift)>;
    // Milliseconds on a steady clock: when a key event reaches the station.
    using Relogio = std::function<quint64()>;

    ReceptorTeclas(QWidget* janela, Tratador aoPressionar, Tratador aoSoltar);
    void DefinirRelogio(Relogio relogio) { m_Relogio = std::move(relogio); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Pressionada(const QKeyEvent* evento);
    void Solta(const QKeyEvent* evento);
    MomentoTecla Momento(const QKeyEvent* evento) const;

    QWidget* m_Janela;
    Tratador m_AoPressionar;
    Tratador m_AoSoltar;
    Relogio m_Relogio;
    // Each held key's press: its release reports the character the press typed; a release without one
    // (its press went to a dialog) is dropped.
    MemoriaTeclas m_Teclas;
};
