#include "store/ComandoQt.h"

#include "store/MensagemBanco.h"

#include <QSqlError>

ComandoQt::ComandoQt(const QSqlDatabase& banco, MarcaConexao marca, const QString& sql)
    : ComandoBanco(std::move(marca))
    , m_Query(banco)
{
    // Forward-only: the station reads the first row once.
    m_Query.setForwardOnly(true);
    // Decimal columns then arrive as the driver's exact text, not as a binary double.
    m_Query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!m_Query.prepare(sql))
        Falhar();
}

std::optional<QSqlRecord> ComandoQt::Executar(const QVariantList& valores)
{
    for (int i = 0; i < valores.size(); ++i)
        m_Query.bindValue(i, valores.at(i));
    if (!m_Query.exec())
        Falhar();
    std::optional<QSqlRecord> linha;
    if (m_Query.next())
        linha = m_Query.record();
    while (m_Query.next()) { }
    if (m_Query.lastError().isValid())
        Falhar();
    m_Query.finish();
    return linha;
}

void ComandoQt::Falhar()
{
    const QString mensagem = MensagemDoBanco(m_Query.lastError());
    m_Query.finish();
    throw FalhaBanco { mensagem, false };
}
