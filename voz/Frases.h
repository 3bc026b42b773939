#pragma once

#include <QString>

// What the station says after a found product: its description, then its price in words.
QString FraseProduto(const QString& produto, qint64 preco);
