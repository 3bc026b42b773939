#include "app/Aplicacao.h"
#include "app/DialogosQt.h"
#include "app/TfrmInicial.h"
#include "store/AvisosDriver.h"

int main(int argc, char** argv)
{
    SilenciarAvisosDoDriverSql();
    Aplicacao aplicacao(argc, argv);
    DialogosQt dialogos;
    aplicacao.DefinirDialogos(&dialogos);
    TfrmInicial janela(dialogos);
    if (!janela.ConfiguracaoEncontrada())
        return 0;
    dialogos.DefinirDono(&janela);
    if (!MostrarEAtivar(janela, dialogos))
        return 1;
    return aplicacao.exec();
}
