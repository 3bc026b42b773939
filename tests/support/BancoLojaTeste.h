#pragma once

#include "tools/EsquemaLoja.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class ConexaoBanco;

// A store database for tests, written through a connection of its own. The same rows can go into
// SQLite (LojaTeste) and PostgreSQL (ServidorPostgres). A null QVariant writes NULL; PostgreSQL
// wants it of the column's type (QVariant(QMetaType::fromType<QByteArray>()) for imagem).
class BancoLojaTeste {
public:
    virtual ~BancoLojaTeste();

    // The lines for ConexaoBanco::Params that open this store as the station does.
    virtual QStringList ParametrosConexao() const = 0;
    virtual DialetoLoja Dialeto() const = 0;
    // Hands the connection what it needs to open this store beyond the station's own drivers, if anything.
    virtual void PrepararConexao(ConexaoBanco&) const { }

    void Executar(const QString& sql, const QVariantList& valores = {});
    void RecriarTabelas();
    // A price as decimal text, an integer, a double or null; text that is no number stays text where
    // the database keeps it (SQLite).
    void InserirProduto(const QVariant& codigo, const QVariant& produto, const QVariant& preco);
    void InserirUsuario(const QVariant& senha, const QVariant& nivel);
    void InserirArquivo(const QVariant& ident, const QVariant& imagem);
    // tabuser again with nivel of another type, to hold values the suite's integer column would not.
    void TrocarTipoNivel(const QString& tipo);

protected:
    // Name of the open QSqlDatabase connection that writes.
    virtual QString NomeConexaoEscrita() const = 0;
};
