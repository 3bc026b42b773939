#pragma once

#include "store/ConexaoBanco.h"
#include "store/Consulta.h"
#include "tests/support/tds/ServidorTds.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A fresh stand-in for each test function and the station's own connection and query to it: the test
// class derives from it, calls Iniciar() in init() and Encerrar() in cleanup().
class EstacaoTds {
protected:
    void Iniciar();
    // The query first, then the connection, then the stand-in: each holds on to the one after it.
    void Encerrar();
    // Opens the station's connection with the stand-in's lines and the extras given, and its query.
    void Abrir(const QStringList& extras = {});

    QTemporaryDir m_Pasta;
    std::unique_ptr<ServidorTds> m_Servidor;
    std::unique_ptr<ConexaoBanco> m_Conexao;
    std::unique_ptr<Consulta> m_Consulta;
};

// A text of this length drawn in turn from the letters given.
QString Repetido(const QString& letras, int tamanho);
