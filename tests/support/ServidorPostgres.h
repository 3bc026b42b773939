#pragma once

#include "tests/support/BancoLojaTeste.h"

#include <QTemporaryDir>

// A throwaway PostgreSQL 15 cluster on a free loopback port, with database "loja" holding the three
// tables, reached through QODBC and the "PostgreSQL Unicode" driver as the station reaches SQL Server
// (DriverID PG, which PrepararConexao hands to the connection: DriverPostgres).
// Started by the constructor (throws ErroAplicacao when it cannot start), stopped by the destructor.
// Run as root, the server's commands run as the postgres user, since initdb refuses root.
class ServidorPostgres : public BancoLojaTeste {
public:
    ServidorPostgres();
    ~ServidorPostgres() override;
    ServidorPostgres(const ServidorPostgres&) = delete;
    ServidorPostgres& operator=(const ServidorPostgres&) = delete;

    // Why no server can be started here (the binaries are missing), or empty.
    static QString MotivoIndisponivel();

    quint16 Porta() const { return m_Porta; }
    // The login's password, made of the characters that a connection string must carry intact.
    static QString Senha();
    // DriverID=PG with ODBCDriver=PostgreSQL Unicode, Server=127.0.0.1,<port>, Database, User_name
    // and Password.
    QStringList ParametrosConexao() const override;
    DialetoLoja Dialeto() const override { return DialetoLoja::PostgreSQL; }
    void PrepararConexao(ConexaoBanco& conexao) const override;
    // Kills the server at once, as a crash or a pulled cable would, dropping every client's connection
    // (its own writing one included). Stopping a stopped server does nothing.
    void Parar();

protected:
    QString NomeConexaoEscrita() const override { return m_NomeConexao; }

private:
    void Rodar(const QString& programa, const QStringList& argumentos);
    void Iniciar();
    void AbrirEscrita();

    QTemporaryDir m_Pasta;
    quint16 m_Porta = 0;
    QString m_NomeConexao;
    bool m_Iniciado = false;
};
