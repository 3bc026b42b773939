/*
 * Builds and tears down the server, connection and query a test uses; Iniciar must come before
 * Abrir, which reads the connection lines from the server.
 */
#include "tests/support/tds/EstacaoTds.h"

void EstacaoTds::Iniciar()
{
    m_Servidor = std::make_unique<ServidorTds>();
}

void EstacaoTds::Encerrar()
{
    m_Consulta.reset();
    m_Conexao.reset();
    m_Servidor.reset();
}

void EstacaoTds::Abrir(const QStringList& extras)
{
    m_Conexao = std::make_unique<ConexaoBanco>(m_Pasta.path());
    for (const QString& linha : m_Servidor->LinhasConexao() + extras)
        m_Conexao->Params().Adicionar(linha);
    m_Conexao->Abrir();
    m_Consulta = std::make_unique<Consulta>(*m_Conexao);
}

QString Repetido(const QString& letras, int tamanho)
{
    QString texto;
    // letras must not be empty; "ab" at length 5 gives "ababa".
    for (int i = 0; i < tamanho; ++i)
        texto += letras.at(i % letras.size());
    return texto;
}
