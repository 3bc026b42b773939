#pragma once

#include <QString>

// The connection text of the configuration values: the full form, the bare server, or empty.
QString TextoConexao(const QString& NomeServidor, const QString& NomeBanco, const QString& UsuarioBanco,
    const QString& SenhaBanco, bool UsaAutenticacaoWindows);
