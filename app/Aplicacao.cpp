#include "app/Aplicacao.h"

#include "comum/Dialogos.h"
#include "comum/Erro.h"

#include <QStyle>
#include <QStyleFactory>
#include <clocale>

Aplicacao::Aplicacao(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // With a pt_BR system locale some database drivers would hand back "12,3450" for 12.3450.
    std::setlocale(LC_NUMERIC, "C");
    setApplicationName(QStringLiteral("Vitrix"));
    // The standard look: black text on a light background, whatever the desktop theme says.
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setPalette(style()->standardPalette());
}

bool Aplicacao::notify(QObject* receptor, QEvent* evento)
{
    QString mensagem;
    try {
        return QApplication::notify(receptor, evento);
    } catch (const ErroAplicacao& erro) {
        mensagem = erro.Mensagem();
    } catch (const std::exception& erro) {
        mensagem = Aparado(QString::fromLocal8Bit(erro.what()));
    }
    if (m_Dialogos)
        m_Dialogos->MostrarErro(ComPontoFinal(mensagem));
    return false;
}
