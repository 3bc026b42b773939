// Lookups through Qt's ODBC driver and FreeTDS against the SQL Server stand-in, answering at once and
// with a delay per answer (a distant server): round trips per scan and time per lookup.
#include "comum/Erro.h"
#include "store/ConexaoBanco.h"
#include "store/Consulta.h"
#include "store/ConsultasLoja.h"
#include "tests/support/tds/ServidorTds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Produtos = 1000;
constexpr int Consultas = 400;

struct Resultado {
    double IdasPorLeitura = 0;
    double P50Ms = 0;
    double P99Ms = 0;
};

// Sorts the caller's samples in place and needs at least one. With 400 samples, 0.50 picks index
// 200 and 0.99 index 396; the min keeps p = 1 inside the list. Nanoseconds become milliseconds.
double Percentil(std::vector<qint64>& amostrasNs, double p)
{
    std::sort(amostrasNs.begin(), amostrasNs.end());
    const size_t indice = std::min(amostrasNs.size() - 1, static_cast<size_t>(p * amostrasNs.size()));
    return amostrasNs[indice] / 1e6;
}

// Padded with zeros to 13 digits: 1 gives "0000000000001".
QString Codigo(int numero)
{
    return QStringLiteral("%1").arg(numero, 13, 10, QLatin1Char('0'));
}

// Every other code is not in the store.
Resultado Medir(ServidorTds& servidor, ConexaoBanco& conexao, int atrasoMs)
{
    Consulta consulta(conexao);
    // One lookup before the delay and the count are set, so that the work of a first query stays
    // out of the figures.
    ConsultarProduto(consulta, Codigo(1));
    consulta.Fechar();
    servidor.AtrasarRespostas(atrasoMs);
    servidor.PedidosDesde();
    const int antes = servidor.TotalPedidos();
    std::vector<qint64> amostras;
    QElapsedTimer relogio;
    for (int i = 0; i < Consultas; ++i) {
        relogio.start();
        // Even turns ask for a stored code and odd ones for a code past the last: i = 2 asks for
        // 3, i = 3 for 1004.
        ConsultarProduto(consulta, Codigo(i % 2 == 0 ? 1 + i % Produtos : Produtos + 1 + i));
        // Closing is timed too, since it may cost a round trip of its own.
        consulta.Fechar();
        amostras.push_back(relogio.nsecsElapsed());
    }
    Resultado resultado;
    // 800 requests over the 400 lookups would give 2.00 per lookup.
    resultado.IdasPorLeitura = double(servidor.TotalPedidos() - antes) / Consultas;
    resultado.P50Ms = Percentil(amostras, 0.50);
    resultado.P99Ms = Percentil(amostras, 0.99);
    // Leaves the server undelayed, so that the next case's first lookup is too.
    servidor.AtrasarRespostas(0);
    return resultado;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    try {
        // Declared before the connection, so the server is still there when the connection is
        // destroyed.
        ServidorTds servidor;
        TabelaSql produtos = TabelaProdutos();
        for (int i = 1; i <= Produtos; ++i)
            produtos.Linhas.append(
                { Codigo(i), QStringLiteral("PRODUTO %1 AÇÚCAR").arg(i), QStringLiteral("%1.99").arg(i) });
        // The table is in place before the connection opens.
        servidor.DefinirTabela(produtos);
        QTemporaryDir pasta;
        ConexaoBanco conexao(pasta.path());
        for (const QString& linha : servidor.LinhasConexao())
            conexao.Params().Adicionar(linha);
        conexao.Abrir();
        std::printf(
            "ConsultarProduto pelo QODBC e FreeTDS contra o servidor de teste, %d consultas por caso\n",
            Consultas);
        std::printf("%-20s %14s %10s %10s\n", "atraso por resposta", "idas/leitura", "p50 (ms)", "p99 (ms)");
        for (int atraso : { 0, 5 }) {
            const Resultado r = Medir(servidor, conexao, atraso);
            std::printf("%17d ms %14.2f %10.2f %10.2f\n", atraso, r.IdasPorLeitura, r.P50Ms, r.P99Ms);
        }
    } catch (const ErroAplicacao& erro) {
        std::fprintf(stderr, "%s\n", qPrintable(erro.Mensagem()));
        return 1;
    }
    return 0;
}
