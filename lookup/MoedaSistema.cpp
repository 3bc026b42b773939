// The machine's regional settings for money, one branch per system.
#include "lookup/Moeda.h"

#ifdef _WIN32
#include <memory>
#include <string>
#include <windows.h>
#else
#include <climits>
#include <clocale>
#include <locale.h>
#endif

namespace {

#ifndef _WIN32

// The locale's texts are in its own encoding: UTF-8 on any machine set up this century, else Latin-1.
QString DoSistema(const char* texto)
{
    const QByteArray bytes(texto);
    const QString utf8 = QString::fromUtf8(bytes);
    return utf8.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(bytes) : utf8;
}

// A sign position or spacing the locale leaves unspecified (CHAR_MAX) takes the common one.
template <typename Enum> Enum Valor(char valor, Enum padrao, int maximo)
{
    return valor >= 0 && valor <= maximo ? Enum(valor) : padrao;
}

QVector<int> Agrupamento(const char* grupos)
{
    QVector<int> tamanhos;
    for (const char* grupo = grupos; *grupo; ++grupo) {
        if (*grupo == CHAR_MAX || *grupo < 0) {
            tamanhos.append(0); // no further grouping
            break;
        }
        tamanhos.append(*grupo);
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

#endif

}

#ifdef _WIN32

// "3;0" (threes repeated) is 3, "3;2;0" is 32, "3" (one group only) is 30: how the regional setting's
// grouping becomes the number the formatting call takes.
UINT GrupoWindows(QString grupos)
{
    grupos.remove(QLatin1Char(';'));
    if (grupos.endsWith(QLatin1Char('0')))
        grupos.chop(1);
    else
        grupos.append(QLatin1Char('0'));
    bool valido = false;
    const UINT valor = grupos.toUInt(&valido);
    return valido ? valor : 3;
}

std::optional<FormatoMoeda> FormatoMoedaDoSistema(const QByteArray&)
{
    return std::nullopt;
}

// The user's regional settings for money, read once: the texts the formatting call points to live here.
struct RegrasWindows {
    std::wstring Decimal, Milhar, Simbolo;
    CURRENCYFMTW Formato {};
};

std::wstring TextoRegional(LCTYPE tipo)
{
    wchar_t texto[16] = {};
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, tipo, texto, 16);
    return texto;
}

UINT NumeroRegional(LCTYPE tipo)
{
    DWORD valor = 0;
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, tipo | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&valor),
        sizeof(valor) / sizeof(wchar_t));
    return UINT(valor);
}

std::shared_ptr<const RegrasWindows> LerRegrasWindows()
{
    auto regras = std::make_shared<RegrasWindows>();
    regras->Decimal = TextoRegional(LOCALE_SMONDECIMALSEP);
    regras->Milhar = TextoRegional(LOCALE_SMONTHOUSANDSEP);
    regras->Simbolo = TextoRegional(LOCALE_SCURRENCY);
    CURRENCYFMTW& formato = regras->Formato;
    // Exactly two decimals whatever the regional setting says; the rest as the user set it.
    formato.NumDigits = 2;
    formato.LeadingZero = NumeroRegional(LOCALE_ILZERO);
    formato.Grouping = GrupoWindows(QString::fromStdWString(TextoRegional(LOCALE_SMONGROUPING)));
    formato.lpDecimalSep = regras->Decimal.data();
    formato.lpThousandSep = regras->Milhar.data();
    formato.NegativeOrder = NumeroRegional(LOCALE_INEGCURR);
    formato.PositiveOrder = NumeroRegional(LOCALE_ICURRENCY);
    formato.lpCurrencySymbol = regras->Simbolo.data();
    return regras;
}

// Windows writes the amount itself from its regional settings, given as a plain decimal number.
EscritaMoeda EscritaMoeda::DoSistema()
{
    return EscritaMoeda([regras = LerRegrasWindows()](qint64 centavos) {
        const quint64 magnitude = centavos < 0 ? quint64(0) - quint64(centavos) : quint64(centavos);
        const std::wstring numero = QStringLiteral("%1%2.%3")
                                        .arg(centavos < 0 ? QStringLiteral("-") : QString())
                                        .arg(magnitude / 100)
                                        .arg(magnitude % 100, 2, 10, QLatin1Char('0'))
                                        .toStdWString();
        wchar_t texto[128] = {};
        if (GetCurrencyFormatEx(LOCALE_NAME_USER_DEFAULT, 0, numero.c_str(), &regras->Formato, texto, 128)
            == 0)
            return TextoMoeda(centavos * 100, LocalidadeMonetaria());
        return QString::fromWCharArray(texto);
    });
}

#else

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

EscritaMoeda EscritaMoeda::DoSistema()
{
    if (const std::optional<FormatoMoeda> formato = FormatoMoedaDoSistema())
        return EscritaMoeda(*formato);
    return EscritaMoeda(LocalidadeMonetaria());
}

#endif
