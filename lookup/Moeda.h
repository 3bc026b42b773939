#pragma once

#include <QLocale>
#include <QString>

// Ten-thousandths to whole cents: the nearest cent, an exact half going to the even cent.
qint64 CentavosArredondados(qint64 decimilesimos);

// Ten-thousandths to currency text: nearest cent (half to even), then the locale's symbol and patterns.
QString TextoMoeda(qint64 decimilesimos, const QLocale& localidade);

// The regional settings for money: LC_ALL, else LC_MONETARY, else LANG.
QLocale LocalidadeMonetaria();
