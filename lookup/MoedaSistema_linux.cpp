// The machine's money rules on Linux: the C library's monetary locale.
#include "lookup/MoedaSistema.h"

#include <climits>
#include <clocale>
#include <locale.h>

namespace {

// The locale's texts are in its own encoding: UTF-8 on any machine set up this century, else Latin-1.
QString DoSistema(const char* texto)
{
    const QByteArray bytes(texto);
    const QString utf8 = QString::fromUtf8(bytes);
    return utf8.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(bytes) : utf8;
}

// lconv's small numbers are plain chars: signed on x86-64, unsigned on arm64, where CHAR_MAX is 255. Read as
// signed char, a value the locale leaves unspecified (CHAR_MAX) is out of range on both.
int Numero(char valor)
{
    return static_cast<signed char>(valor);
}

// A sign position or spacing the locale leaves unspecified (CHAR_MAX) takes the common one.
template <typename Enum> Enum Valor(char valor, Enum padrao, int maximo)
{
    const int numero = Numero(valor);
    return numero >= 0 && numero <= maximo ? Enum(numero) : padrao;
}

QVector<int> Agrupamento(const char* grupos)
{
    QVector<int> tamanhos;
    for (const char* grupo = grupos; *grupo; ++grupo) {
        const int tamanho = Numero(*grupo);
        if (*grupo == CHAR_MAX || tamanho < 0) {
            tamanhos.append(0); // no further grouping
            break;
        }
        tamanhos.append(tamanho);
    }
    return tamanhos;
}

FormatoMoeda::Lado Lado(const char* sinal, char simboloAntes, char separacao, char posicao)
{
    FormatoMoeda::Lado lado;
    lado.Sinal = DoSistema(sinal);
    lado.SimboloAntes = simboloAntes != 0;
    lado.Separacao = Valor(separacao, FormatoMoeda::EspacoNoSimbolo, 2);
    lado.Posicao = Valor(posicao, FormatoMoeda::AntesDeTudo, 4);
    return lado;
}

FormatoMoeda Formato(const lconv& regras)
{
    FormatoMoeda formato;
    formato.Simbolo = DoSistema(regras.currency_symbol);
    formato.SeparadorDecimal = DoSistema(regras.mon_decimal_point);
    formato.SeparadorMilhar = DoSistema(regras.mon_thousands_sep);
    formato.Agrupamento = Agrupamento(regras.mon_grouping);
    formato.Positivo
        = Lado(regras.positive_sign, regras.p_cs_precedes, regras.p_sep_by_space, regras.p_sign_posn);
    // A locale that names no negative sign still writes one.
    formato.Negativo = Lado(*regras.negative_sign ? regras.negative_sign : "-", regras.n_cs_precedes,
        regras.n_sep_by_space, regras.n_sign_posn);
    return formato;
}

} // namespace

std::optional<FormatoMoeda> FormatoMoedaDoSistema(const QByteArray& nome)
{
    const locale_t localidade = newlocale(LC_MONETARY_MASK, nome.constData(), locale_t(nullptr));
    if (!localidade)
        return std::nullopt;
    // localeconv() reads the calling thread's locale: lend it this one for the call.
    const locale_t anterior = uselocale(localidade);
    const FormatoMoeda formato = Formato(*localeconv());
    uselocale(anterior);
    freelocale(localidade);
    // C and POSIX have no monetary rules at all: no symbol, no decimal point.
    if (formato.SeparadorDecimal.isEmpty())
        return std::nullopt;
    return formato;
}
