#pragma once

#include <QString>

class ConexaoBanco;

// The station's connection: the parameters of the connection text (or of the stored definition it
// names), then DriverID=MSSQL and MARS=Yes after them.
void DefinirConexaoEstacao(ConexaoBanco& conexao, const QString& textoConexao);

// The same, opened. Throws ErroAplicacao as ConexaoBanco::Abrir does.
void AbrirConexaoEstacao(ConexaoBanco& conexao, const QString& textoConexao);
