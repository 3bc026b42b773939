// Any text as a price's decimal text: a value, or the error that names it; never a crash.
#include "comum/Erro.h"
#include "store/NumeroBanco.h"
#include "tests/fuzz/EntradaFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QString texto = QString::fromUtf8(BytesDaEntrada(dados, tamanho));
    try {
        const qint64 valor = DecimilesimosDeTexto(texto);
        // Every digit string of the form d.dddd reads as itself.
        if (valor >= 0) {
            const QString exato
                = QStringLiteral("%1.%2").arg(valor / 10000).arg(valor % 10000, 4, 10, QLatin1Char('0'));
            FUZZ_EXIGIR(DecimilesimosDeTexto(exato) == valor);
        }
    } catch (const ErroAplicacao& erro) {
        FUZZ_EXIGIR(erro.Mensagem().startsWith(QStringLiteral("Valor decimal inválido: \""))
            || erro.Mensagem().startsWith(QStringLiteral("Valor fora do intervalo: \"")));
    }
    return 0;
}
