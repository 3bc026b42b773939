#pragma once

// What the stand-in's threads share, under Trava. Internal to the stand-in.

#include "tests/support/tds/ServidorTds.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace tds {

enum class Silencio { Nenhuma, AoAceitar, AposPreLogin };

struct EstadoServidor {
    std::mutex Trava;
    std::condition_variable Mudou;

    QString Usuario = QStringLiteral("vitrix");
    QString Senha = QStringLiteral("segredo");
    QString Banco = QStringLiteral("loja");
    QList<TabelaSql> Tabelas;

    tds::Silencio Silencio = Silencio::Nenhuma;
    int EstagnarSegundos = 0;
    QString EstagnarTabela;
    QString FalhaTexto;
    QString FalhaTabela;
    int AtrasoMs = 0;
    bool Congelado = false;
    int Derrubadas = 0;

    bool Parar = false;
    bool Escutando = true; // asked for
    int Escuta = -1; // the listener, -1 while refusing

    QList<RegistroConexao> Registros;
    QList<PedidoTds> Todos;
    qsizetype Lidos = 0;
    QList<int> Soquetes;
    std::vector<std::thread> Atendentes;
};

} // namespace tds
