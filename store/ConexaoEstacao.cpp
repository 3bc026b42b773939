#include "store/ConexaoEstacao.h"

#include "store/Conexao.h"

void DefinirConexaoEstacao(Conexao& conexao, const QString& textoConexao)
{
    conexao.DefinirTextoConexao(textoConexao);
    conexao.Params().Adicionar(QStringLiteral("DriverID=MSSQL"));
    conexao.Params().Adicionar(QStringLiteral("MARS=Yes"));
}

void AbrirConexaoEstacao(Conexao& conexao, const QString& textoConexao)
{
    DefinirConexaoEstacao(conexao, textoConexao);
    conexao.Abrir();
}
