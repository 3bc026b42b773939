#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class Consulta;

struct Produto {
    QString Texto;
    qint64 Preco = 0; // ten-thousandths
};

// The three queries of the store. Each leaves its query open; the caller closes it.
// No row: std::nullopt. Database errors throw ErroAplicacao.
std::optional<Produto> ConsultarProduto(Consulta& qryEst1, const QString& codigo);
std::optional<int> ConsultarNivelUsuario(Consulta& qryTmp, const QString& senha);
std::optional<QByteArray> ConsultarLogotipo(Consulta& qryTmp);
