#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The health file vitrix.prom in its folder, replaced whole at each write (a new file beside it, then a
// rename), so the exporter never reads half of one; the file being written does not end in .prom, so
// the exporter never reads it either. A write that fails is said once on stderr, and again only after
// a write has succeeded; the station never stops for it.
class ArquivoMetricas {
public:
    using Relator = std::function<void(const QString& linha)>;

    // relator takes the failure's line; by default stderr (the kiosk's journal).
    explicit ArquivoMetricas(const QString& pasta, Relator relator = {});

    bool Gravar(const QByteArray& texto);
    const QString& Caminho() const { return m_Caminho; }

private:
    QString Falha(const QString& erro) const;

    QString m_Caminho;
    Relator m_Relator;
    bool m_Falhando = false;
};
