#pragma once

#include <QString>

// Passwords the station has read, kept so that no text it writes to its log carries them.
void GuardarSegredo(const QString& segredo);

// The text with every kept password and every "Password=" or "PWD=" value replaced by "***".
QString SemSegredos(const QString& texto);
