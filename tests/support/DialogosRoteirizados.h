#pragma once

#include "comum/Dialogos.h"

#include <QQueue>
#include <QStringList>

// Dialogs answered by the test: each prompt and file dialog takes the next scripted answer
// (none left means cancel); every box shown is recorded.
class DialogosRoteirizados : public Dialogos {
public:
    struct Resposta {
        bool Ok = false;
        QString Texto;
    };

    QStringList Erros;
    QStringList ErrosFatais;
    QStringList TitulosPedidos;
    QStringList RotulosPedidos;
    QList<QStringList> FiltrosPedidos;
    QQueue<Resposta> RespostasTexto;
    QQueue<QString> ArquivosEscolhidos;

    void MostrarErro(const QString& mensagem) override { Erros.append(mensagem); }
    void MostrarErroFatal(const QString& mensagem) override { ErrosFatais.append(mensagem); }
    bool PedirTexto(const QString& titulo, const QString& rotulo, QString& valor) override;
    QString EscolherArquivo(const QStringList& filtros) override;
};
