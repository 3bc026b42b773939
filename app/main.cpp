/*
 * Prepares the process, builds the application, the dialogs and the window, then hands control to
 * the event loop. The exit code is 0 without a configuration, 1 when start-up fails, otherwise the
 * loop's.
 */
#include "app/Aplicacao.h"
#include "app/DialogosQt.h"
#include "app/PreparoFontes.h"
#include "app/TfrmInicial.h"
#include "app/VigiaServico.h"
#include "comum/DialogosRegistrados.h"
#include "comum/Servico.h"
#include "store/AvisosDriver.h"

int main(int argc, char** argv)
{
    PreparoFontes fontes;
    ProibirDespejoDeMemoria();
    SilenciarAvisosDoDriverSql();
    Aplicacao aplicacao(argc, argv);
    fontes.Aguardar();
    DialogosQt caixas;
    DialogosRegistrados dialogos(caixas);
    aplicacao.DefinirDialogos(&dialogos);
    // Declared after the dialogs it refers to, so it is destroyed first.
    TfrmInicial janela(dialogos);
    if (!janela.ConfiguracaoEncontrada())
        return 0;
    caixas.DefinirDono(&janela);
    if (!MostrarEAtivar(janela, dialogos))
        return 1;
    VigiaServico vigia;
    // Ready once the loop runs, so the waiting screen has been painted.
    QTimer::singleShot(0, [&vigia] { vigia.Iniciar(); });
    return aplicacao.exec();
}
