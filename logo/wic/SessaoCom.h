#pragma once

#include <windows.h>

// COM on the calling thread for the length of one image's work. A thread that already has COM (the
// window's thread, which Qt initialises apartment-threaded for drag and drop) keeps it as it is: our
// request for another model is refused there with RPC_E_CHANGED_MODE, and COM stays usable.
class SessaoCom {
public:
    SessaoCom();
    ~SessaoCom();
    SessaoCom(const SessaoCom&) = delete;
    SessaoCom& operator=(const SessaoCom&) = delete;

    bool Disponivel() const { return m_Disponivel; }

private:
    bool m_Disponivel = false;
    bool m_Encerrar = false; // S_OK and S_FALSE each need their own CoUninitialize
};
