#include "comum/RegistroSistema.h"

#include "MensagensEventos.h"

#include <string>
#include <windows.h>

namespace {

// Opened once: the station's lines are few, and the handle lives as long as the process.
HANDLE FonteEventos()
{
    static const HANDLE fonte = RegisterEventSourceW(nullptr, L"Vitrix");
    return fonte;
}

} // namespace

// Without the installer's registration Windows still keeps the line, only without the message text
// "%1" that shows it whole in the Event Viewer.
void RegistrarNoSistema(GravidadeRegistro gravidade, const QString& linha)
{
    const HANDLE fonte = FonteEventos();
    if (!fonte)
        return;
    const std::wstring texto = linha.toStdWString();
    const wchar_t* textos[] = { texto.c_str() };
    const WORD tipo = gravidade == GravidadeRegistro::Erro ? EVENTLOG_ERROR_TYPE : EVENTLOG_INFORMATION_TYPE;
    ReportEventW(fonte, tipo, 0, MSG_LINHA_VITRIX, nullptr, 1, 0, textos, nullptr);
}
