#pragma once

// The little SQL the stand-in understands: "select <columns> from <table> [where <column> = <value>]",
// where the value is a parameter (bare or inside a cast/convert) or a literal, and selects of literals.
// Any other statement runs as a statement with no result set. Internal to the stand-in.

#include "tests/support/tds/ServidorTds.h"

#include <optional>

namespace tds {

struct ErroSql {
    int Numero = 0;
    int Classe = 16;
    int Estado = 1;
    QString Texto;
};

struct ResultadoSql {
    bool TemConjunto = false; // a select: metadata and rows follow
    QString Tabela;
    QList<ColunaSql> Colunas;
    QList<QVariantList> Linhas;
    std::optional<ErroSql> Erro;
};

// The parameters by name ("@P1"), in the order the declarations give.
struct ParametrosLigados {
    QStringList Nomes;
    QList<ParametroTds> Valores;
};

// "@P1 varchar(8000),@P2 decimal(18,4)": the names in order.
QStringList NomesDeclarados(const QString& declaracoes);
// The table a select reads, lower-case and without brackets or schema; empty for other statements.
QString TabelaDaConsulta(const QString& sql);
ResultadoSql Executar(
    const QString& sql, const ParametrosLigados& parametros, const QList<TabelaSql>& tabelas);

} // namespace tds
