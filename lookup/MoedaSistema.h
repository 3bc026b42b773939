#pragma once

#include "lookup/FormatoMoeda.h"

#include <QByteArray>
#include <optional>

// The machine's monetary rules. Linux: the C library's for a locale name ("" reads LC_ALL, LC_MONETARY
// and LANG as the C library does), nothing where the system has none for it (no such locale, or
// C/POSIX). Windows: the user's regional settings, whatever the name.
std::optional<FormatoMoeda> FormatoMoedaDoSistema(const QByteArray& nome = QByteArray());
