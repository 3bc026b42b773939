// The SQL Server stand-in as a process of its own, for the end-to-end tests: it prints its port, serves
// until its standard input closes, then prints whether the password ever arrived in clear and the
// application name of the first login. Each line read prints the round trips since the line before.
// Mode "loja" serves the station's tables with one product, 7891234567895 "ARROZ TESTE 5KG" at 23.90.
// Usage: vitrix_servidor_tds <silencioso|silencioso-apos-prelogin|normal|loja> <password>
#include "tests/support/tds/ServidorTds.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr
            << "usage: vitrix_servidor_tds <silencioso|silencioso-apos-prelogin|normal|loja> <password>\n";
        return 2;
    }
    const std::string modo = argv[1];
    const QString senha = QString::fromLocal8Bit(argv[2]);
    ServidorTds servidor;
    servidor.DefinirCredenciais(QStringLiteral("vitrix"), senha);
    if (modo == "silencioso")
        servidor.SilenciarAoAceitar();
    else if (modo == "silencioso-apos-prelogin")
        servidor.SilenciarAposPreLogin();
    else if (modo == "loja") {
        TabelaSql produtos = TabelaProdutos();
        produtos.Linhas.append({ QStringLiteral("7891234567895"), QStringLiteral("ARROZ TESTE 5KG"),
            QStringLiteral("23.9000") });
        servidor.DefinirTabela(produtos);
        servidor.DefinirTabela(TabelaUsuarios());
        servidor.DefinirTabela(TabelaArquivos());
    } else if (modo != "normal") {
        std::cerr << "unknown mode: " << modo << '\n';
        return 2;
    }
    std::cout << "porta " << servidor.Porta() << std::endl;
    servidor.PedidosDesde();
    for (std::string linha; std::getline(std::cin, linha);) {
        int idas = 0;
        for (const PedidoTds& pedido : servidor.PedidosDesde())
            idas += pedido.NaMesmaMensagem ? 0 : 1;
        std::cout << "pedidos " << idas << std::endl;
    }
    const QList<RegistroConexao> conexoes = servidor.Conexoes();
    std::cout << "conexoes " << conexoes.size() << '\n'
              << "senha " << (servidor.RecebeuEmClaro(senha) ? "em-claro" : "protegida") << '\n'
              << "aplicacao "
              << (conexoes.isEmpty() || !conexoes.first().Login
                         ? std::string()
                         : conexoes.first().Login->Aplicacao.toStdString())
              << std::endl;
    return 0;
}
