// The SQL Server stand-in as a process of its own, for the end-to-end tests: it prints its port, serves
// until its standard input closes, then prints whether the password ever arrived in clear.
// Usage: vitrix_servidor_tds <silencioso|silencioso-apos-prelogin|normal> <password>
#include "tests/support/tds/ServidorTds.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: vitrix_servidor_tds <silencioso|silencioso-apos-prelogin|normal> <password>\n";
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
    else if (modo != "normal") {
        std::cerr << "unknown mode: " << modo << '\n';
        return 2;
    }
    std::cout << "porta " << servidor.Porta() << std::endl;
    for (std::string linha; std::getline(std::cin, linha);) { }
    std::cout << "conexoes " << servidor.Conexoes().size() << '\n'
              << "senha " << (servidor.RecebeuEmClaro(senha) ? "em-claro" : "protegida") << std::endl;
    return 0;
}
