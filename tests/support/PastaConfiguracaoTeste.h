#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A machine-wide configuration folder of its own for one test.
// Linux: XDG_CONFIG_DIRS points at a temporary folder holding VELMOR, and gets its old value back when
// the fixture goes. Windows: the shell's folder cannot be pointed elsewhere, so the test uses the real
// %ProgramData%\VELMOR of its Wine prefix, emptied before and removed after (the Windows tests take
// turns at it).
class PastaConfiguracaoTeste {
public:
    PastaConfiguracaoTeste();
    ~PastaConfiguracaoTeste();
    PastaConfiguracaoTeste(const PastaConfiguracaoTeste&) = delete;
    PastaConfiguracaoTeste& operator=(const PastaConfiguracaoTeste&) = delete;

    QString Pasta() const;
    QString Arquivo() const;
    void EscreverIni(const QByteArray& conteudo);
    QByteArray LerIni() const;

private:
#ifdef _WIN32
    QString m_Pasta;
#else
    QTemporaryDir m_Raiz;
    bool m_HaviaXdg;
    QByteArray m_XdgAnterior;
#endif
};
