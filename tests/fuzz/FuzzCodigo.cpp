// Any text as a scanned code: the checks answer without a crash, and a code they accept is 8, 12, 13
// or 14 ASCII digits whose last one is the check digit of the others.
#include "lookup/CodigoBarras.h"
#include "tests/fuzz/EntradaFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    QString codigo(qsizetype(tamanho / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < codigo.size(); ++i)
        codigo[i] = QChar(char16_t(dados[2 * i] | (dados[2 * i + 1] << 8)));
    for (const QChar caractere : codigo) {
        if (EhDigito(caractere))
            FUZZ_EXIGIR(
                EhLetraOuDigito(caractere) && caractere >= QLatin1Char('0') && caractere <= QLatin1Char('9'));
    }
    if (!CodigoBarrasValido(codigo))
        return 0;
    FUZZ_EXIGIR(codigo.size() == 8 || codigo.size() == 12 || codigo.size() == 13 || codigo.size() == 14);
    FUZZ_EXIGIR(SomenteDigitos(codigo));
    // The weights 3 and 1 from the right, the check digit excluded; the sum with it ends in 0.
    int soma = 0;
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const int peso = (codigo.size() - 1 - i) % 2 == 1 ? 3 : 1;
        soma += peso * (codigo.at(i).unicode() - u'0');
    }
    FUZZ_EXIGIR(soma % 10 == 0);
    return 0;
}
