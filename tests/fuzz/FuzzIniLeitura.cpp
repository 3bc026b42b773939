// Any bytes as the suite's configuration file: the station's eight keys are read from it.
#include "config/Configuracao.h"
#include "tests/fuzz/EntradaFuzz.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    QTemporaryDir& pasta = PastaDoFuzz();
    QFile arquivo(pasta.filePath(QStringLiteral("velmor.ini")));
    if (!arquivo.open(QIODevice::WriteOnly))
        std::abort();
    arquivo.write(BytesDaEntrada(dados, tamanho));
    arquivo.close();

    const Configuracao lida = LerArquivoConfiguracao(pasta.path());
    for (const QString* texto :
        { &lida.NomeServidor, &lida.NomeBanco, &lida.UsuarioBanco, &lida.SenhaBanco, &lida.Logotipo })
        FUZZ_EXIGIR(texto->size() <= 2047);
    return 0;
}
