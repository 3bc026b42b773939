#include "tests/support/ComoOutroUsuario.h"

#include <QtGlobal>

#ifdef _WIN32
// Windows has no root to step down from.
ComoOutroUsuario::ComoOutroUsuario()
    : m_Raiz(false)
{ }

ComoOutroUsuario::~ComoOutroUsuario() = default;
#else
#include <unistd.h>

// The group too: root's group would otherwise still open root:root files through their group bits.
ComoOutroUsuario::ComoOutroUsuario()
    : m_Raiz(::geteuid() == 0)
{
    if (m_Raiz && (::setegid(Ninguem) != 0 || ::seteuid(Ninguem) != 0))
        qFatal("setegid/seteuid(nobody) failed");
}

ComoOutroUsuario::~ComoOutroUsuario()
{
    if (m_Raiz && (::seteuid(0) != 0 || ::setegid(0) != 0))
        qFatal("seteuid/setegid(0) failed");
}
#endif
