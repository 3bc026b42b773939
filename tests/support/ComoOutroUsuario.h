#pragma once

// Tests run as root, and root reads and writes any file whatever its mode. While this lives, a root
// process acts as the user and group nobody (65534), as a kiosk user without rights would; for anyone
// else it changes nothing.
class ComoOutroUsuario {
public:
    ComoOutroUsuario();
    ~ComoOutroUsuario();
    ComoOutroUsuario(const ComoOutroUsuario&) = delete;
    ComoOutroUsuario& operator=(const ComoOutroUsuario&) = delete;

    static constexpr unsigned Ninguem = 65534;

private:
    bool m_Raiz;
};
