#pragma once

#include <QString>

// What the station reads from the suite's configuration file at its first activation.
struct Configuracao {
    QString NomeServidor;
    QString NomeBanco;
    QString UsuarioBanco;
    QString SenhaBanco;
    bool UsaAutenticacaoWindows = false;
    bool AceitaQualquerCodigo = false;
    int Espera = 0;
    QString Logotipo;
    bool Voz = false; // product and price read aloud
    bool Bip = false; // a tone for each scan
    bool Reconectar = false; // a lost connection is reopened before the next query
    QString PastaMetricas; // the health file's folder; empty: no health file
};

// Reads the eight keys in their fixed order, then the sound keys, Reconectar and PastaMetricas; a missing
// file or key gives the defaults.
Configuracao LerArquivoConfiguracao(const QString& pastaConfiguracao);

// Stores the logo's path, with the system's separators, in the key the start-up reads it from.
// Throws ErroAplicacao when the file cannot be written.
void GravarLogotipo(const QString& pastaConfiguracao, const QString& caminho);
