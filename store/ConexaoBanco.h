#pragma once

#include "store/ListaParametros.h"

#include <QSqlDatabase>
#include <QString>

// The store connection. Drivers by DriverID: MSSQL (ODBC, FreeTDS by default) and SQLite (read-only).
// Every Consulta over it must be destroyed before it: the destructor closes and removes the connection.
class ConexaoBanco {
public:
    // pastaDefinicoes holds conexoes.ini, the stored connection definitions named by a bare server.
    explicit ConexaoBanco(const QString& pastaDefinicoes);
    ~ConexaoBanco();
    ConexaoBanco(const ConexaoBanco&) = delete;
    ConexaoBanco& operator=(const ConexaoBanco&) = delete;

    ListaParametros& Params() { return m_Params; }
    // Replaces the parameter list by what the text gives (see ListaParametros).
    void DefinirTextoConexao(const QString& texto);
    // Opens once; throws ErroAplicacao with the driver's message, never with the password in it.
    void Abrir();
    bool Aberta() const;
    QSqlDatabase Banco() const;

private:
    QString ArquivoDefinicoes() const;
    QSqlDatabase NovoBanco(const QString& tipoDriver);
    void AbrirOdbc();
    void AbrirSqlite();

    QString m_PastaDefinicoes;
    ListaParametros m_Params;
    QString m_NomeConexao;
    QString m_DefinicaoAusente; // a bare server name with no section in conexoes.ini
};
