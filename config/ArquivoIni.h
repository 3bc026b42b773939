#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Reads and writes an INI file by the rules of the Windows profile routines (not QSettings, which
// mangles backslashes, cuts values at ";" and matches keys with regard to case).
class ArquivoIni {
public:
    explicit ArquivoIni(const QString& caminho);

    // Throws ErroAplicacao "Unable to read <path>: <the system's reason>" when the file exists but cannot
    // be read; the reads below would otherwise take it for empty, as the profile routines do.
    void ExigirLeitura() const;
    QString LerTexto(const QString& secao, const QString& chave, const QString& padrao) const;
    int LerInteiro(const QString& secao, const QString& chave, int padrao) const;
    bool LerBooleano(const QString& secao, const QString& chave, bool padrao) const;
    // Every key of the first section of that name as "chave=valor", in file order; nullopt without it.
    std::optional<QStringList> LerSecao(const QString& secao) const;
    // Replaces the one key (or adds it), every other line unchanged. The file keeps its owner, group and
    // mode: replaced atomically when the replacement can be given them, else written over in place.
    // Throws ErroAplicacao
    // "Unable to write to <path>" on failure.
    void EscreverTexto(const QString& secao, const QString& chave, const QString& valor);

private:
    QString m_Caminho;
};
