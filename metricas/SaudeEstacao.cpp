#include "metricas/SaudeEstacao.h"

void SaudeEstacao::RegistrarLeitura(ResultadoLeitura resultado, qint64 agora)
{
    ++Leituras[std::size_t(resultado)];
    UltimaLeitura = agora;
    switch (resultado) {
    case ResultadoLeitura::Encontrado:
    case ResultadoLeitura::NaoLocalizado:
        RegistrarBanco(true, agora);
        break;
    case ResultadoLeitura::Falha:
        RegistrarBanco(false, agora);
        break;
    case ResultadoLeitura::Recusado:
        break;
    }
}

// A failure leaves the last answer's time as it was: how long the database has been silent is what counts.
void SaudeEstacao::RegistrarBanco(bool respondeu, qint64 agora)
{
    BancoRespondeu = respondeu;
    if (respondeu)
        UltimaRespostaBanco = agora;
}
