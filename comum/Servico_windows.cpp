#include "comum/Servico.h"

#include <QList>
#include <QString>
#include <windows.h>

namespace {

// The kiosk supervisor's two named events: "<name>-pronto" and "<name>-pulso".
bool SinalizarEvento(const QString& sufixo)
{
    const QString nome = qEnvironmentVariable("VITRIX_SUPERVISOR") + sufixo;
    const HANDLE evento = OpenEventW(EVENT_MODIFY_STATE, FALSE, reinterpret_cast<LPCWSTR>(nome.utf16()));
    if (!evento)
        return false;
    const bool sinalizado = SetEvent(evento);
    CloseHandle(evento);
    return sinalizado;
}

} // namespace

bool SupervisorPresente()
{
    return !qEnvironmentVariableIsEmpty("VITRIX_SUPERVISOR");
}

// The same notifications as systemd's, one a line: readiness and watchdog pings become the events.
bool AvisarServico(const QByteArray& estado)
{
    if (!SupervisorPresente())
        return false;
    bool enviado = true;
    for (const QByteArray& linha : estado.split('\n')) {
        if (linha == "READY=1")
            enviado = SinalizarEvento(QStringLiteral("-pronto")) && enviado;
        else if (linha == "WATCHDOG=1")
            enviado = SinalizarEvento(QStringLiteral("-pulso")) && enviado;
    }
    return enviado;
}

// Windows writes no core file of its own accord; a crash dump needs a debugger or WER set up by IT.
void ProibirDespejoDeMemoria() { }
