#pragma once

#include "lookup/FormatoMoeda.h"

#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

// Ten-thousandths to whole cents: the nearest cent, an exact half going to the even cent.
qint64 CentavosArredondados(qint64 decimilesimos);

// Ten-thousandths to currency text: nearest cent (half to even), then the locale's symbol and patterns.
QString TextoMoeda(qint64 decimilesimos, const QLocale& localidade);

// The regional settings for money: LC_ALL, else LC_MONETARY, else LANG.
QLocale LocalidadeMonetaria();

// The machine's monetary rules for a locale name ("" reads LC_ALL, LC_MONETARY and LANG as the C
// library does); nothing where the system has none for it (no such locale, or C/POSIX).
std::optional<FormatoMoeda> FormatoMoedaDoSistema(const QByteArray& nome = QByteArray());

// How the station writes money: the machine's regional settings where it has them, else Qt's
// patterns for a locale.
class EscritaMoeda {
public:
    EscritaMoeda(const QLocale& localidade);
    EscritaMoeda(const FormatoMoeda& formato);
    // The system's regional settings, or Qt's patterns for LocalidadeMonetaria() without them.
    static EscritaMoeda DoSistema();

    QString Texto(qint64 decimilesimos) const { return m_Escrever(CentavosArredondados(decimilesimos)); }

private:
    explicit EscritaMoeda(std::function<QString(qint64 centavos)> escrever);

    std::function<QString(qint64 centavos)> m_Escrever;
};
