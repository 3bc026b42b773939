#include "tests/support/GravadorConsultas.h"

// Where the SQLite library is not ours to hook (Windows: inside Qt's driver), nothing is recorded.
bool GravadorConsultas::Disponivel()
{
    return false;
}

GravadorConsultas::GravadorConsultas() = default;

GravadorConsultas::~GravadorConsultas() = default;

void GravadorConsultas::Registrar(const char* sql)
{
    m_Sqls.append(QString::fromUtf8(sql));
}
