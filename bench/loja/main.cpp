/*
 * Times product lookups on a large store in SQLite and then, where a server can be had, in
 * PostgreSQL. Bancada runs the same steps for each: build the table, open a connection, warm up,
 * then time codes that exist and codes that do not. Samples are taken in nanoseconds and reported
 * as the median and the 99th percentile in microseconds. An error of the application ends the run
 * with exit code 1.
 */
#include "comum/Erro.h"
#include "store/ConexaoBanco.h"
#include "store/Consulta.h"
#include "store/ConsultasLoja.h"
#include "tests/support/LojaTeste.h"
#include "tests/support/ServidorPostgres.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

// These lookups come before the timed ones and their times are dropped, so that cold caches do not
// weigh on the first case.
constexpr int AquecimentoConsultas = 200;

struct Medida {
    double P50Us = 0;
    double P99Us = 0;
};

// The store is built on the server in one statement: codes are 13 digits, 1 to the count.
QString SqlMontagem(DialetoLoja dialeto)
{
    // The recursion stops once n reaches the bound count: with 3 it yields 1, 2 and 3. Both
    // dialects take that one parameter and write the same codes and names.
    if (dialeto == DialetoLoja::SQLite) {
        return QStringLiteral("with recursive g(n) as (select 1 union all select n + 1 from g where n < ?) "
                              "insert into tabest1 (codigo, produto, precovenda) "
                              "select printf('%013d', n), 'Produto ' || n, n * 0.01 from g");
    }
    return QStringLiteral(
        "insert into tabest1 (codigo, produto, precovenda) "
        "select lpad(g::text, 13, '0'), 'Produto ' || g, g * 0.01 from generate_series(1, ?) g");
}

// The time covers recreating the tables, loading the rows and gathering the statistics.
double MontarSegundos(BancoLojaTeste& banco, int produtos)
{
    QElapsedTimer relogio;
    relogio.start();
    banco.RecriarTabelas();
    banco.Executar(SqlMontagem(banco.Dialeto()), { produtos });
    // A store's server has long since set its pages' hint bits; a freshly loaded table has not.
    banco.Executar(banco.Dialeto() == DialetoLoja::PostgreSQL ? QStringLiteral("vacuum analyze tabest1")
                                                              : QStringLiteral("analyze"));
    return relogio.nsecsElapsed() / 1e9;
}

QString Codigo(int numero)
{
    return QStringLiteral("%1").arg(numero, 13, 10, QLatin1Char('0'));
}

// Works on its own copy, so the caller's order is kept. The list must not be empty. With 2000
// samples the indexes are 1000 and 1980.
Medida Percentis(std::vector<qint64> amostrasNs)
{
    std::sort(amostrasNs.begin(), amostrasNs.end());
    const auto percentil = [&](double p) {
        const size_t indice = std::min(amostrasNs.size() - 1, static_cast<size_t>(p * amostrasNs.size()));
        return amostrasNs[indice] / 1000.0;
    };
    return { percentil(0.50), percentil(0.99) };
}

// Each lookup as the station makes it: the query, its first row read, the query closed.
Medida Medir(Consulta& qryEst1, const std::vector<QString>& codigos, bool devemExistir)
{
    std::vector<qint64> amostras;
    // Space is reserved up front so that the list does not grow between lookups.
    amostras.reserve(codigos.size());
    QElapsedTimer relogio;
    for (const QString& codigo : codigos) {
        relogio.start();
        const bool existe = ConsultarProduto(qryEst1, codigo).has_value();
        qryEst1.Fechar();
        amostras.push_back(relogio.nsecsElapsed());
        // Checked after the clock is read. A code found or missing against expectation stops the
        // run, since the case would then be timing something else.
        if (existe != devemExistir)
            throw ErroAplicacao(QStringLiteral("Resultado inesperado para ") + codigo);
    }
    return Percentis(std::move(amostras));
}

// Both bounds are included and a code may repeat. The generator is passed by reference, so each
// call continues the sequence instead of drawing the same codes again.
std::vector<QString> Codigos(int quantidade, int menor, int maior, std::mt19937& gerador)
{
    std::uniform_int_distribution<int> distribuicao(menor, maior);
    std::vector<QString> codigos;
    for (int i = 0; i < quantidade; ++i)
        codigos.push_back(Codigo(distribuicao(gerador)));
    return codigos;
}

// A negative montagem leaves its column blank, so the build time appears only on a database's
// first row.
void Linha(const char* banco, const char* caso, double montagem, const Medida& medida)
{
    if (montagem >= 0)
        std::printf("%-11s %12.2f  %-15s %10.1f %10.1f\n", banco, montagem, caso, medida.P50Us, medida.P99Us);
    else
        std::printf("%-11s %12s  %-15s %10.1f %10.1f\n", banco, "", caso, medida.P50Us, medida.P99Us);
}

void Bancada(const char* nome, BancoLojaTeste& banco, int produtos, int consultas)
{
    const double montagem = MontarSegundos(banco, produtos);
    ConexaoBanco conexao { QString() };
    // The preparation and the parameters both have to come before Abrir.
    banco.PrepararConexao(conexao);
    for (const QString& linha : banco.ParametrosConexao())
        conexao.Params().Adicionar(linha);
    conexao.Abrir();
    Consulta qryEst1(conexao);
    // A fixed seed, started afresh for each database, so that both are asked for the same codes.
    std::mt19937 gerador(20240611);
    Medir(qryEst1, Codigos(AquecimentoConsultas, 1, produtos, gerador), true);
    const Medida encontrado = Medir(qryEst1, Codigos(consultas, 1, produtos, gerador), true);
    // Codes start just past the last one stored: with 1000000 products they run from 1000001 to
    // 2000001.
    const Medida ausente = Medir(qryEst1, Codigos(consultas, produtos + 1, produtos * 2 + 1, gerador), false);
    Linha(nome, "encontrado", montagem, encontrado);
    Linha(nome, "ausente", -1, ausente);
}

// A missing argument, one that is not a number, zero and negative values all give the default:
// "abc" and "-5" count as not given.
int Argumento(int argc, char** argv, int indice, int padrao)
{
    bool numero = false;
    const int valor = indice < argc ? QString::fromLocal8Bit(argv[indice]).toInt(&numero) : 0;
    return numero && valor > 0 ? valor : padrao;
}

} // namespace

// bench_loja [produtos=1000000] [consultas por caso=2000]
int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    const int produtos = Argumento(argc, argv, 1, 1000000);
    const int consultas = Argumento(argc, argv, 2, 2000);
    std::printf("ConsultarProduto sobre %d produtos, %d consultas por caso (tempos por consulta em us)\n",
        produtos, consultas);
    std::printf("%-11s %12s  %-15s %10s %10s\n", "banco", "montagem (s)", "caso", "p50", "p99");
    try {
        LojaTeste loja;
        Bancada("SQLite", loja, produtos, consultas);
        const QString motivo = ServidorPostgres::MotivoIndisponivel();
        // Having no PostgreSQL is not a failure: the reason is printed and the SQLite rows stand,
        // with exit code 0.
        if (!motivo.isEmpty()) {
            std::printf("PostgreSQL  pulado: %s\n", qPrintable(motivo));
            return 0;
        }
        ServidorPostgres servidor;
        Bancada("PostgreSQL", servidor, produtos, consultas);
    } catch (const ErroAplicacao& erro) {
        std::fprintf(stderr, "%s\n", qPrintable(erro.Mensagem()));
        return 1;
    }
    return 0;
}
