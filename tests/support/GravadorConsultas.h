#pragma once

#include <QStringList>

// Records the SQL of every statement run on the SQLite connections opened while it lives, as the
// SQLite library starts each one (a statement prepared once and run again counts each time).
// Connections opened before it are not seen: a test store's own writing connection stays out.
// Windows: Qt's driver there has the SQLite library linked inside it, out of reach, so nothing is
// recorded and Disponivel() says so.
class GravadorConsultas {
public:
    static bool Disponivel();

    GravadorConsultas();
    ~GravadorConsultas();
    GravadorConsultas(const GravadorConsultas&) = delete;
    GravadorConsultas& operator=(const GravadorConsultas&) = delete;

    const QStringList& Sqls() const { return m_Sqls; }
    int Quantidade() const { return static_cast<int>(m_Sqls.size()); }

    // Called from the library; not for tests.
    void Registrar(const char* sql);

private:
    QStringList m_Sqls;
};

// Ends a test as skipped, with the reason, where nothing is recorded: the checks that need the recorder
// come after it, the rest before.
#define PULAR_SEM_GRAVADOR_CONSULTAS()                                                                       \
    do {                                                                                                     \
        if (!GravadorConsultas::Disponivel())                                                                \
            QSKIP("the statements sent are not recorded here: SQLite is linked inside Qt's driver");         \
    } while (false)
