/*
 * Builds the paths of the suite's folder and file on top of PastaEspecial, without creating
 * either, and tests whether a file exists.
 */
#include "config/PastaEspecial.h"

#include <QDir>
#include <QFileInfo>

QString PastaDaConfiguracao()
{
    return PastaEspecial(PastaDadosComuns, false) + QDir::separator() + QStringLiteral("VELMOR");
}

QString ArquivoConfiguracao(const QString& pastaConfiguracao)
{
    return pastaConfiguracao + QDir::separator() + QStringLiteral("velmor.ini");
}

bool ArquivoExiste(const QString& caminho)
{
    return !caminho.isEmpty() && QFileInfo(caminho).isFile();
}
