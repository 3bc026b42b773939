#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A service manager's notification socket played by the test: a datagram socket bound to a fresh path
// (or an abstract name), set as NOTIFY_SOCKET while the fixture lives.
class SoqueteAvisos {
public:
    explicit SoqueteAvisos(bool abstrato = false, const QByteArray& watchdogUsec = {});
    ~SoqueteAvisos();
    SoqueteAvisos(const SoqueteAvisos&) = delete;
    SoqueteAvisos& operator=(const SoqueteAvisos&) = delete;

    bool Pronto() const { return m_Soquete >= 0; }
    QByteArray Nome() const { return m_Nome; }
    // The next datagram, or empty when none came within esperaMs.
    QByteArray Receber(int esperaMs);

private:
    QTemporaryDir m_Pasta;
    QByteArray m_Nome;
    int m_Soquete = -1;
};
