#pragma once

#include <QString>

// Where a box's log line goes besides stderr: on Windows, the Application event log under the source
// "Vitrix" (registered by the installer), where a store's IT looks afterwards; elsewhere nowhere more,
// since stderr is the kiosk's journal there.
enum class GravidadeRegistro { Informacao, Erro };

void RegistrarNoSistema(GravidadeRegistro gravidade, const QString& linha);
