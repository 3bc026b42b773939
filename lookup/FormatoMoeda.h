#pragma once

#include <QString>
#include <QVector>

// The machine's own rules for writing money, in the terms of the C library's monetary locale:
// where the symbol and the sign go and what separates the digits.
struct FormatoMoeda {
    // Where the sign goes, as the C library numbers it.
    enum PosicaoSinal {
        Parenteses = 0,
        AntesDeTudo = 1,
        DepoisDeTudo = 2,
        AntesDoSimbolo = 3,
        DepoisDoSimbolo = 4
    };
    // What a space separates, as the C library numbers it: nothing; symbol (and an adjacent sign) from
    // the amount; the sign from what is next to it.
    enum Espaco { SemEspaco = 0, EspacoNoSimbolo = 1, EspacoNoSinal = 2 };

    struct Lado {
        QString Sinal;
        bool SimboloAntes = true;
        Espaco Separacao = EspacoNoSimbolo;
        PosicaoSinal Posicao = AntesDeTudo;
    };

    QString Simbolo;
    QString SeparadorDecimal;
    QString SeparadorMilhar;
    // Sizes of the digit groups from the right; the last one repeats; empty: no grouping.
    QVector<int> Agrupamento;
    Lado Positivo;
    Lado Negativo;
};

// Ten-thousandths to whole cents: the nearest cent, an exact half going to the even cent.
qint64 CentavosArredondados(qint64 decimilesimos);

// Ten-thousandths as currency text: the nearest cent (half to even), exactly two decimals in ASCII
// digits. The spaces it adds are non-breaking, so that the symbol never parts from the amount.
QString TextoMoeda(qint64 decimilesimos, const FormatoMoeda& formato);

// Brazilian Portuguese as the C library writes it ("R$ 1.234,50", "-R$ 5,00"): the rules where the
// system has none, since the store sells in reais.
FormatoMoeda FormatoMoedaBrasileiro();
