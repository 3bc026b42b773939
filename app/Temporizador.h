#pragma once

#include <QTimer>

// A timer with the station's semantics: starting a running timer keeps its phase (QTimer::start()
// would restart it), stopping a stopped one changes nothing, and a tick never comes before the full
// interval (Qt's default coarse timers may tick up to 5 % early).
class Temporizador : public QTimer {
    Q_OBJECT
public:
    Temporizador(int intervalo, QObject* pai)
        : QTimer(pai)
    {
        setInterval(intervalo);
        setTimerType(Qt::PreciseTimer);
    }

    void Ligar()
    {
        if (!isActive())
            start();
    }
    void Desligar() { stop(); }
    bool Ligado() const { return isActive(); }
};
