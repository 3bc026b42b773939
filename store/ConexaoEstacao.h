#pragma once

#include <QString>

class Conexao;

// The station's connection: the parameters of the connection text (or of the stored definition it
// names), then DriverID=MSSQL and MARS=Yes after them.
void DefinirConexaoEstacao(Conexao& conexao, const QString& textoConexao);

// The same, opened. Throws ErroAplicacao as Conexao::Abrir does.
void AbrirConexaoEstacao(Conexao& conexao, const QString& textoConexao);
