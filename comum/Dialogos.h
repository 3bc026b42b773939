#pragma once

#include <QString>
#include <QStringList>

// Every modal box and prompt of the station goes through here, so that tests can answer them.
class Dialogos {
public:
    virtual ~Dialogos() = default;

    // Modal error box with a single OK button.
    virtual void MostrarErro(const QString& mensagem) = 0;
    // The box of a fatal start-up error, titled "Application Error".
    virtual void MostrarErroFatal(const QString& mensagem) = 0;
    // Modal prompt with one field; a rotulo starting with character 1 asks for a masked field.
    // Returns true on OK, with the typed text in valor.
    virtual bool PedirTexto(const QString& titulo, const QString& rotulo, QString& valor) = 0;
    // Modal open-file dialog; filtros in Qt's syntax, the first one selected. Empty when cancelled.
    virtual QString EscolherArquivo(const QStringList& filtros) = 0;
};
