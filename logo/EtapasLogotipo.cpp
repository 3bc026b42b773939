#include "logo/EtapasLogotipo.h"

#include "comum/Dialogos.h"
#include "comum/Erro.h"
#include "config/PastaEspecial.h"
#include "logo/Imagem.h"
#include "logo/QuadroLogotipo.h"
#include "store/Consulta.h"
#include "store/ConsultasLoja.h"

#include <QScopeGuard>
#include <QScreen>

namespace {

// The logo never shows larger than the screen, so it is never decoded larger.
QSize TamanhoDaTela(const QWidget& controle)
{
    const QScreen* tela = controle.screen();
    return tela ? (QSizeF(tela->size()) * tela->devicePixelRatio()).toSize() : QSize();
}

void CarregarArquivo(const QString& caminho, QuadroLogotipo& logotipo, Dialogos& dialogos)
{
    if (!ArquivoExiste(caminho)) {
        dialogos.MostrarErro(
            ComDetalhe(QStringLiteral("O arquivo de logotipo não foi encontrado:"), caminho));
        return;
    }
    try {
        logotipo.DefinirImagem(CarregarImagemArquivo(caminho, TamanhoDaTela(logotipo)));
    } catch (const ErroAplicacao& erro) {
        dialogos.MostrarErro(
            ComDetalhe(QStringLiteral("Erro ao carregar o arquivo de logotipo:"), erro.Mensagem()));
    }
}

void CarregarArmazenado(QuadroLogotipo& logotipo, Consulta& qryTmp, Dialogos& dialogos)
{
    const std::optional<QByteArray> bytes = ConsultarLogotipo(qryTmp);
    if (!bytes)
        return;
    try {
        // No bytes leave the picture as it was.
        const QImage imagem = CarregarImagemBytes(*bytes, TamanhoDaTela(logotipo));
        if (!imagem.isNull())
            logotipo.DefinirImagem(imagem);
    } catch (const ErroAplicacao& erro) {
        dialogos.MostrarErro(ComDetalhe(QStringLiteral("Erro ao carregar o logotipo:"), erro.Mensagem()));
    }
}

// A password held in memory is overwritten before its storage is released.
void Esquecer(QString& texto)
{
    texto.fill(QChar(0));
    texto.clear();
}

QString PedirSenha(Dialogos& dialogos)
{
    QString digitado;
    QString senha;
    if (dialogos.PedirTexto(QStringLiteral("Configuração"), QChar(1) + QStringLiteral("Senha:"), digitado))
        senha = Aparado(digitado);
    Esquecer(digitado);
    return senha;
}

bool UsuarioPodeConfigurar(const QString& senha, Consulta& qryTmp, Dialogos& dialogos)
{
    auto fim = qScopeGuard([&qryTmp] {
        qryTmp.Fechar();
        qryTmp.LimparSql();
    });
    const std::optional<int> nivel = ConsultarNivelUsuario(qryTmp, senha);
    if (!nivel) {
        dialogos.MostrarErro(QStringLiteral("Usuário não localizado."));
        return false;
    }
    if (*nivel > 2)
        return true;
    dialogos.MostrarErro(QStringLiteral("Usuário não tem acesso para configurar."));
    return false;
}

} // namespace

void CarregarImagemLogotipo(
    const QString& caminho, QuadroLogotipo& logotipo, Consulta& qryTmp, Dialogos& dialogos)
{
    if (!caminho.isEmpty())
        CarregarArquivo(caminho, logotipo, dialogos);
    if (logotipo.ImagemVazia())
        CarregarArmazenado(logotipo, qryTmp, dialogos);
}

QString EscolherNovoLogotipo(QuadroLogotipo& logotipo, Consulta& qryTmp, Dialogos& dialogos)
{
    QString senha = PedirSenha(dialogos);
    auto esquecerSenha = qScopeGuard([&senha] { Esquecer(senha); });
    if (senha.isEmpty() || !UsuarioPodeConfigurar(senha, qryTmp, dialogos))
        return QString();
    const QString arquivo = dialogos.EscolherArquivo(FiltrosQt(TextoFiltroImagens()));
    if (arquivo.isEmpty())
        return QString();
    try {
        logotipo.DefinirImagem(CarregarImagemArquivo(arquivo, TamanhoDaTela(logotipo)));
    } catch (const ErroAplicacao& erro) {
        dialogos.MostrarErro(ComDetalhe(QStringLiteral("Erro ao carregar a imagem:"), erro.Mensagem()));
        return QString();
    }
    return arquivo;
}
