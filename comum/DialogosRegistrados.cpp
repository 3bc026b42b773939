/*
 * Writes each box's text as one log line and then hands the call, unchanged, to the real dialogs.
 * The public methods differ only in label and severity; Registrar builds the line and sends it
 * out.
 */
#include "comum/DialogosRegistrados.h"

#include "comum/SaidaErro.h"
#include "comum/Segredos.h"

#include <QRegularExpression>

// m_NoSistema has to be set before escritor is moved from, which relies on the members' order in
// the class.
DialogosRegistrados::DialogosRegistrados(Dialogos& real, Escritor escritor)
    : m_Real(real)
    , m_NoSistema(!escritor)
    , m_Escritor(escritor ? std::move(escritor) : Escritor(EscreverNaSaidaErro))
{ }

QString DialogosRegistrados::Linha(const QString& tipo, const QString& mensagem)
{
    static const QRegularExpression quebras(QStringLiteral("[\\r\\n]+"));
    // Secrets are masked while the text still has its line breaks. A run of breaks becomes one
    // separator, so "a\r\rb" gives "a / b".
    QString texto = SemSegredos(mensagem);
    texto.replace(quebras, QStringLiteral(" / "));
    return tipo + QStringLiteral(": ") + texto;
}

void DialogosRegistrados::Registrar(const QString& tipo, GravidadeRegistro gravidade, const QString& mensagem)
{
    const QString linha = Linha(tipo, mensagem);
    m_Escritor(linha);
    if (m_NoSistema)
        RegistrarNoSistema(gravidade, linha);
}

void DialogosRegistrados::MostrarErro(const QString& mensagem)
{
    // Logged first, because a modal box returns only once someone has closed it.
    Registrar(QStringLiteral("Error"), GravidadeRegistro::Erro, mensagem);
    m_Real.MostrarErro(mensagem);
}

void DialogosRegistrados::MostrarErroFatal(const QString& mensagem)
{
    Registrar(QStringLiteral("Application Error"), GravidadeRegistro::Erro, mensagem);
    m_Real.MostrarErroFatal(mensagem);
}

// The prompt's words only: what is typed into it (a password) stays out of the log.
bool DialogosRegistrados::PedirTexto(const QString& titulo, const QString& rotulo, QString& valor)
{
    // Only the logged copy loses the leading character 1; the real dialog still needs it to mask
    // the field.
    QString pergunta = rotulo;
    if (pergunta.startsWith(QChar(1)))
        pergunta.remove(0, 1);
    Registrar(
        QStringLiteral("Prompt"), GravidadeRegistro::Informacao, titulo + QStringLiteral(": ") + pergunta);
    return m_Real.PedirTexto(titulo, rotulo, valor);
}

QString DialogosRegistrados::EscolherArquivo(const QStringList& filtros)
{
    Registrar(
        QStringLiteral("File dialog"), GravidadeRegistro::Informacao, filtros.join(QStringLiteral(", ")));
    return m_Real.EscolherArquivo(filtros);
}
