#pragma once

#include <QString>

// Shell special-folder identifiers that the station asks for.
constexpr int PastaDadosComuns = 35; // CSIDL_COMMON_APPDATA
constexpr int PastaDocumentos = 5; // CSIDL_PERSONAL
constexpr int CriarPasta = 0x8000; // CSIDL_FLAG_CREATE

// The path of a machine-wide folder, trimmed of characters of code 32 or less.
// Windows: the shell's known folder (ProgramData, Documents), made when `criar` asks.
// Linux: the first entry of XDG_CONFIG_DIRS that holds VELMOR/velmor.ini, else its first entry, else
// /etc/xdg, stands for the common application-data folder.
QString PastaEspecial(int pasta, bool criar);

// The suite's configuration folder and file.
QString PastaDaConfiguracao();
QString ArquivoConfiguracao(const QString& pastaConfiguracao);

// True for a regular file (following links), false for a directory or nothing.
bool ArquivoExiste(const QString& caminho);
