#pragma once

#include "comum/Dialogos.h"
#include "comum/RegistroSistema.h"

#include <functional>

// Passes every box on to the real dialogs and writes its text first as one line to the log (stderr,
// the journal on a kiosk; and on Windows the Application event log), so that a technician who is not at
// the screen reads what it showed. Never a typed value, never a password.
class DialogosRegistrados : public Dialogos {
public:
    using Escritor = std::function<void(const QString& linha)>;

    // Without an escritor the lines go to stderr and the system's log.
    explicit DialogosRegistrados(Dialogos& real, Escritor escritor = {});

    void MostrarErro(const QString& mensagem) override;
    void MostrarErroFatal(const QString& mensagem) override;
    bool PedirTexto(const QString& titulo, const QString& rotulo, QString& valor) override;
    QString EscolherArquivo(const QStringList& filtros) override;

    // The box's text as one log line: line breaks become " / ", passwords "***".
    static QString Linha(const QString& tipo, const QString& mensagem);

private:
    void Registrar(const QString& tipo, GravidadeRegistro gravidade, const QString& mensagem);

    Dialogos& m_Real;
    // Only the station's own writer also reaches the system's log, not a test's.
    bool m_NoSistema;
    Escritor m_Escritor;
};
