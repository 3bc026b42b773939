#pragma once

#include <QStringList>

// The three tables the station reads, for the tools and tests that build a store; the station itself
// never writes. Codes are indexed, not unique: the station takes the first row of a repeated code.
enum class DialetoLoja { SQLite, PostgreSQL, SqlServer };

QStringList SqlEsquemaLoja(DialetoLoja dialeto);
QStringList SqlApagarEsquemaLoja();
