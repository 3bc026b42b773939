#include "lookup/FormatoMoeda.h"

namespace {

const QString EspacoInseparavel = QStringLiteral("\u00A0");

// The digits of a non-negative amount of whole units, separated into the format's groups.
QString Agrupado(quint64 inteiro, const FormatoMoeda& formato)
{
    const QString digitos = QString::number(inteiro);
    if (formato.Agrupamento.isEmpty() || formato.SeparadorMilhar.isEmpty())
        return digitos;
    QStringList grupos;
    int fim = digitos.size();
    int indice = 0;
    while (fim > 0) {
        const int tamanho = formato.Agrupamento.at(qMin(indice, int(formato.Agrupamento.size()) - 1));
        const int inicio = tamanho > 0 ? qMax(0, fim - tamanho) : 0;
        grupos.prepend(digitos.mid(inicio, fim - inicio));
        fim = inicio;
        ++indice;
    }
    return grupos.join(formato.SeparadorMilhar);
}

QString Quantia(qint64 centavos, const FormatoMoeda& formato)
{
    // From the unsigned magnitude, so that the most negative amount has one too.
    const quint64 magnitude = centavos < 0 ? quint64(0) - quint64(centavos) : quint64(centavos);
    const QString fracao = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return Agrupado(magnitude / 100, formato) + formato.SeparadorDecimal + fracao;
}

QString Juntar(const QString& primeiro, const QString& segundo, bool espaco)
{
    if (primeiro.isEmpty() || segundo.isEmpty() || !espaco)
        return primeiro + segundo;
    return primeiro + EspacoInseparavel + segundo;
}

// The sign and the symbol side by side, in the order the position asks, then joined to the amount.
QString ComSinalJuntoAoSimbolo(const QString& quantia, const QString& simbolo, const FormatoMoeda::Lado& lado)
{
    const bool sinalAntes = lado.Posicao == FormatoMoeda::AntesDoSimbolo
        || (lado.Posicao == FormatoMoeda::AntesDeTudo && lado.SimboloAntes);
    const bool espacoNoSinal = lado.Separacao == FormatoMoeda::EspacoNoSinal;
    const QString bloco = sinalAntes ? Juntar(lado.Sinal, simbolo, espacoNoSinal)
                                     : Juntar(simbolo, lado.Sinal, espacoNoSinal);
    const bool espacoNoSimbolo = lado.Separacao == FormatoMoeda::EspacoNoSimbolo;
    return lado.SimboloAntes ? Juntar(bloco, quantia, espacoNoSimbolo)
                             : Juntar(quantia, bloco, espacoNoSimbolo);
}

// The sign at the far end from the symbol: apart from it, next to the amount.
QString ComSinalNaQuantia(const QString& quantia, const QString& simbolo, const FormatoMoeda::Lado& lado)
{
    const bool espacoNoSinal = lado.Separacao == FormatoMoeda::EspacoNoSinal;
    const bool espacoNoSimbolo = lado.Separacao == FormatoMoeda::EspacoNoSimbolo;
    const QString comSinal = lado.SimboloAntes ? Juntar(quantia, lado.Sinal, espacoNoSinal)
                                               : Juntar(lado.Sinal, quantia, espacoNoSinal);
    return lado.SimboloAntes ? Juntar(simbolo, comSinal, espacoNoSimbolo)
                             : Juntar(comSinal, simbolo, espacoNoSimbolo);
}

}

// Division truncates toward zero, so the remainder carries the sign and no step can overflow.
qint64 CentavosArredondados(qint64 decimilesimos)
{
    qint64 centavos = decimilesimos / 100;
    const qint64 resto = decimilesimos % 100;
    const bool impar = centavos % 2 != 0;
    if (resto > 50 || (resto == 50 && impar))
        ++centavos;
    else if (resto < -50 || (resto == -50 && impar))
        --centavos;
    return centavos;
}

FormatoMoeda FormatoMoedaBrasileiro()
{
    FormatoMoeda formato;
    formato.Simbolo = QStringLiteral("R$");
    formato.SeparadorDecimal = QStringLiteral(",");
    formato.SeparadorMilhar = QStringLiteral(".");
    formato.Agrupamento = { 3 };
    formato.Negativo.Sinal = QStringLiteral("-");
    return formato;
}

QString TextoMoeda(qint64 decimilesimos, const FormatoMoeda& formato)
{
    const qint64 centavos = CentavosArredondados(decimilesimos);
    const FormatoMoeda::Lado& lado = centavos < 0 ? formato.Negativo : formato.Positivo;
    const QString quantia = Quantia(centavos, formato);
    if (lado.Posicao == FormatoMoeda::Parenteses && centavos < 0) {
        const bool espaco = lado.Separacao != FormatoMoeda::SemEspaco;
        const QString dentro = lado.SimboloAntes ? Juntar(formato.Simbolo, quantia, espaco)
                                                 : Juntar(quantia, formato.Simbolo, espaco);
        return QLatin1Char('(') + dentro + QLatin1Char(')');
    }
    // The sign sits next to the symbol unless it goes before the symbol that follows the amount, or
    // after the symbol that precedes it.
    const bool sinalNaQuantia = (lado.Posicao == FormatoMoeda::AntesDeTudo && !lado.SimboloAntes)
        || (lado.Posicao == FormatoMoeda::DepoisDeTudo && lado.SimboloAntes);
    return sinalNaQuantia ? ComSinalNaQuantia(quantia, formato.Simbolo, lado)
                          : ComSinalJuntoAoSimbolo(quantia, formato.Simbolo, lado);
}
